#pragma once

#include <csignal>
#include <exception>

// SIGINT and SIGTERM while an archive is written. The handler only notes the
// signal; the write sees it and stops without leaving a temporary file, and
// the run then ends with status 128 + the signal. Outside a scope the
// signals keep their earlier handling.
class InterruptSignalScope
{
public:
	InterruptSignalScope();
	// Puts the earlier handlers back; a noted signal stays noted.
	~InterruptSignalScope();

	InterruptSignalScope(const InterruptSignalScope&) = delete;
	InterruptSignalScope& operator=(const InterruptSignalScope&) = delete;

private:
	struct sigaction previousInterrupt;
	struct sigaction previousTerminate;
};

// The signal noted while a scope was open, or 0. Safe from any thread.
int CaughtInterruptSignal();

// Ends the run after a noted signal.
class RunInterrupted : public std::exception
{
public:
	explicit RunInterrupted(int signalNumber) : signalNumber(signalNumber) {}
	const char* what() const noexcept override { return "interrupted"; }
	int ExitStatus() const { return 128 + signalNumber; }

private:
	int signalNumber;
};

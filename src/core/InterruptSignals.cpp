#include "core/InterruptSignals.h"

#include <atomic>

namespace
{
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores into it");

void NoteInterruptSignal(int signalNumber)
{
	// The first signal is the one the run ends with.
	int none = 0;
	caughtSignal.compare_exchange_strong(none, signalNumber);
}

void Install(int signalNumber, struct sigaction& previous)
{
	sigaction(signalNumber, nullptr, &previous);
	// A signal the run was started to ignore stays ignored.
	if (previous.sa_handler == SIG_IGN)
		return;
	struct sigaction action = {};
	action.sa_handler = NoteInterruptSignal;
	sigemptyset(&action.sa_mask);
	// Reads and writes the signal lands in carry on.
	action.sa_flags = SA_RESTART;
	sigaction(signalNumber, &action, nullptr);
}
}  // namespace

InterruptSignalScope::InterruptSignalScope()
{
	Install(SIGINT, previousInterrupt);
	Install(SIGTERM, previousTerminate);
}

InterruptSignalScope::~InterruptSignalScope()
{
	sigaction(SIGINT, &previousInterrupt, nullptr);
	sigaction(SIGTERM, &previousTerminate, nullptr);
}

int CaughtInterruptSignal()
{
	return caughtSignal.load();
}

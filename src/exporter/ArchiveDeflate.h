#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// How an archive entry's bytes go to libzip: deflated beforehand, so that
// closing the archive only writes them, or stored.
struct DeflatedForm
{
	enum class Kind
	{
		Plain,  // not worked on: libzip compresses the bytes itself
		Deflated,  // `stream` is the bytes' deflate stream, `crc` their CRC-32
		Stored,  // deflating does not make the bytes smaller (an empty entry too)
	};

	Kind kind = Kind::Plain;
	std::span<const uint8_t> stream;  // held by whoever made the form
	uint32_t crc = 0;
};

// The forms of a run of entries, their streams back to back in one buffer.
struct DeflatedRun
{
	std::vector<uint8_t> streams;
	std::vector<DeflatedForm> forms;
};

// Deflates at libzip's own settings for its default method (level 9), so
// that the streams are those libzip makes of the same bytes. The entries are
// split into runs that workers take, one worker per hardware thread, each
// with a deflate state of its own. Once `stop` says so, the workers take no
// further entry: the rest stay Plain, as does an entry whose deflating failed.
// The form of entry i is forms[i % kRunLength] of run i / kRunLength.
constexpr size_t kRunLength = 64;
std::vector<DeflatedRun> DeflateArchiveEntries(const std::vector<std::span<const uint8_t>>& entries,
                                               const std::function<bool()>& stop);

// Files queued for the worker stay alive until it reaches them, even once the
// run has replaced them under their path. Past this many queued bytes a file
// is left for the close instead, so that a run that writes files faster than
// one worker deflates them keeps no more of them than it holds.
constexpr size_t kQueuedBytesLimit = 32 * 1024 * 1024;

// Deflates files as they are handed in, on a worker thread beside the run, so
// that an archive written at the end finds them done. The files are shared
// and never change once handed in. They go to the worker a run at a time,
// which keeps each hand-over cheap for the caller; Finish then works off what
// is left on all cores. Used from one thread; destruction drops the runs no
// worker has started.
class DeflateAhead
{
public:
	struct Batch;

	// One file's form: wait for it with Form, once Finish has been called.
	class Ticket
	{
	public:
		Ticket() = default;
		Ticket(std::shared_ptr<Batch> batch, size_t index) : batch(std::move(batch)), index(index) {}
		bool Valid() const { return batch != nullptr; }
		// Waits until the file's run is done. Plain when it was dropped.
		const DeflatedForm& Form() const;

	private:
		std::shared_ptr<Batch> batch;
		size_t index = 0;
	};

	DeflateAhead();
	~DeflateAhead();
	DeflateAhead(const DeflateAhead&) = delete;
	DeflateAhead& operator=(const DeflateAhead&) = delete;

	using File = std::shared_ptr<const std::vector<uint8_t>>;

	// Queues the file; the same file handed in again at once shares its ticket.
	// Gives no ticket while too many bytes wait for the worker: the file is
	// then deflated with the rest when the archive closes.
	Ticket Submit(File file);
	// Hands the last, partial run to the workers and adds a worker for each
	// further hardware thread, for what is still queued.
	void Finish();

	struct Workers;

private:
	void Flush();

	std::shared_ptr<Batch> batch;
	std::unique_ptr<Workers> workers;
	File lastFile;
	Ticket lastTicket;
	// Bytes of the runs handed to the workers and not yet deflated.
	std::shared_ptr<std::atomic<size_t>> queuedBytes;
};

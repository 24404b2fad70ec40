#include "exporter/ArchiveDeflate.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <new>
#include <thread>

#include <zlib.h>

#include "core/InterruptSignals.h"
#include "driver/ThreadPool.h"

namespace
{
// libzip's settings for its default method: level 9, a raw stream with a
// 32 KiB window and the largest memory level.
constexpr int kLevel = Z_BEST_COMPRESSION;
constexpr int kWindowBits = -MAX_WBITS;
constexpr int kMemLevel = MAX_MEM_LEVEL;

// A run also goes to the workers early once it holds this many bytes.
constexpr size_t kRunBytes = 256 * 1024;

size_t HardwareThreads()
{
	return std::max<size_t>(std::thread::hardware_concurrency(), 1);
}

// One worker's deflate state, reused for every entry it takes.
class Deflater
{
public:
	Deflater() = default;
	~Deflater()
	{
		if (open)
			deflateEnd(&stream);
	}
	Deflater(const Deflater&) = delete;
	Deflater& operator=(const Deflater&) = delete;

	// The entries' forms, their streams appended to run.streams; the spans
	// are made once the run is complete, when the buffer no longer moves.
	void DeflateRun(std::span<const std::span<const uint8_t>> entries, DeflatedRun& run,
	                const std::function<bool()>& stop)
	{
		run.forms.assign(entries.size(), DeflatedForm());
		std::vector<size_t> starts(entries.size());
		for (size_t i = 0; i < entries.size() && !stop(); i++)
		{
			starts[i] = run.streams.size();
			try
			{
				run.forms[i] = DeflateOne(entries[i], run.streams);
			}
			catch (const std::bad_alloc&)
			{
				// libzip gets the bytes as they are and tries itself.
				run.streams.resize(starts[i]);
			}
		}
		// Each entry was given room for all its bytes; held until the archive
		// is written, that room would cost as much as the entries themselves.
		run.streams.shrink_to_fit();
		for (size_t i = 0; i < entries.size(); i++)
		{
			DeflatedForm& form = run.forms[i];
			if (form.kind == DeflatedForm::Kind::Deflated)
				form.stream = std::span<const uint8_t>(run.streams).subspan(starts[i], form.stream.size());
		}
	}

private:
	// The form of the bytes, its stream appended to out; the form's span
	// holds only the stream's length.
	DeflatedForm DeflateOne(std::span<const uint8_t> bytes, std::vector<uint8_t>& out)
	{
		DeflatedForm form;
		if (bytes.empty())
		{
			form.kind = DeflatedForm::Kind::Stored;
			return form;
		}
		// The state is made on first use: a worker may never get an entry.
		if (!tried)
		{
			tried = true;
			open = deflateInit2(&stream, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
		}
		// zlib counts in 32 bits; libzip takes a larger entry in pieces itself.
		if (!open || bytes.size() > UINT32_MAX || deflateReset(&stream) != Z_OK)
			return form;
		// A stream as long as the bytes is no gain: one byte less is all the
		// room it gets.
		const size_t start = out.size();
		out.resize(start + bytes.size() - 1);
		stream.next_in = const_cast<Bytef*>(bytes.data());
		stream.avail_in = static_cast<uInt>(bytes.size());
		stream.next_out = out.data() + start;
		stream.avail_out = static_cast<uInt>(bytes.size() - 1);
		const int result = deflate(&stream, Z_FINISH);
		out.resize(start + (result == Z_STREAM_END ? stream.total_out : 0));
		if (result == Z_OK || result == Z_BUF_ERROR)
		{
			// The room ran out before the stream ended.
			form.kind = DeflatedForm::Kind::Stored;
			return form;
		}
		if (result != Z_STREAM_END)
			return form;
		form.kind = DeflatedForm::Kind::Deflated;
		form.stream = std::span<const uint8_t>(out.data(), stream.total_out);
		form.crc = static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
		return form;
	}

	z_stream stream = {};
	bool tried = false;
	bool open = false;
};

bool Interrupted()
{
	return CaughtInterruptSignal() != 0;
}
}  // namespace

std::vector<DeflatedRun> DeflateArchiveEntries(const std::vector<std::span<const uint8_t>>& entries,
                                               const std::function<bool()>& stop)
{
	const size_t runCount = (entries.size() + kRunLength - 1) / kRunLength;
	std::vector<DeflatedRun> runs(runCount);
	std::atomic<size_t> next{0};
	const auto work = [&](int) {
		Deflater deflater;
		for (size_t r = next++; r < runCount && !stop(); r = next++)
		{
			const size_t first = r * kRunLength;
			const size_t count = std::min(kRunLength, entries.size() - first);
			deflater.DeflateRun(std::span(entries).subspan(first, count), runs[r], stop);
		}
	};
	if (runCount == 0)
		return runs;
	const size_t threads = std::min(HardwareThreads(), runCount);
	try
	{
		ctpl::thread_pool pool(static_cast<int>(threads));
		std::vector<std::future<void>> done;
		for (size_t t = 0; t < threads; t++)
			done.push_back(pool.push(work));
		for (std::future<void>& worker : done)
			worker.get();
	}
	catch (const std::exception&)
	{
		// No threads to be had: what the workers left undone, here.
		work(0);
	}
	// Runs no worker reached hold Plain forms.
	for (size_t r = 0; r < runCount; r++)
	{
		if (runs[r].forms.empty())
			runs[r].forms.resize(std::min(kRunLength, entries.size() - r * kRunLength));
	}
	return runs;
}

struct DeflateAhead::Batch
{
	std::vector<File> files;
	size_t bytes = 0;
	DeflatedRun run;
	std::promise<void> done;
	std::shared_future<void> ready = done.get_future().share();
	// Set when no worker ran the batch: every form is then Plain.
	bool dropped = false;

	void Drop()
	{
		dropped = true;
		done.set_value();
	}
};

namespace
{
// A batch on its way through the pool. Dropped unrun (the pool stopped, or
// the run ended first), it still answers its tickets.
struct QueuedBatch
{
	std::shared_ptr<DeflateAhead::Batch> batch;
	std::shared_ptr<std::atomic<size_t>> queuedBytes;
	bool ran = false;

	~QueuedBatch()
	{
		if (!ran)
		{
			*queuedBytes -= batch->bytes;
			batch->Drop();
		}
	}

	void Run(Deflater& deflater)
	{
		std::vector<std::span<const uint8_t>> files;
		for (const DeflateAhead::File& file : batch->files)
			files.emplace_back(*file);
		deflater.DeflateRun(files, batch->run, Interrupted);
		batch->files.clear();
		*queuedBytes -= batch->bytes;
		ran = true;
		batch->done.set_value();
	}
};
}  // namespace

struct DeflateAhead::Workers
{
	// One deflate state per worker the pool may grow to, each touched by its
	// own worker only; declared before the pool, so that the pool's workers
	// end first.
	std::vector<Deflater> deflaters;
	ctpl::thread_pool pool;

	// One worker beside the run, since more of them slow the run down by
	// more than they save; what it leaves is done on all cores at the end.
	Workers() : deflaters(HardwareThreads()), pool(1) {}
	~Workers() { pool.stop(false); }
};

const DeflatedForm& DeflateAhead::Ticket::Form() const
{
	static const DeflatedForm plain;
	batch->ready.wait();
	return batch->dropped ? plain : batch->run.forms[index];
}

DeflateAhead::DeflateAhead()
	: batch(std::make_shared<Batch>()), queuedBytes(std::make_shared<std::atomic<size_t>>(0))
{
}

DeflateAhead::~DeflateAhead()
{
	// The workers end first, dropping what they have not started.
	workers.reset();
	if (!batch->files.empty())
		batch->Drop();
}

DeflateAhead::Ticket DeflateAhead::Submit(File file)
{
	if (file == lastFile && lastTicket.Valid())
		return lastTicket;
	if (*queuedBytes + batch->bytes + file->size() > kQueuedBytesLimit)
		return Ticket();
	batch->bytes += file->size();
	batch->files.push_back(file);
	lastFile = std::move(file);
	lastTicket = Ticket(batch, batch->files.size() - 1);
	if (batch->files.size() >= kRunLength || batch->bytes >= kRunBytes)
		Flush();
	return lastTicket;
}

void DeflateAhead::Finish()
{
	Flush();
	if (workers == nullptr)
		return;
	try
	{
		workers->pool.resize(static_cast<int>(workers->deflaters.size()));
	}
	catch (const std::exception&)
	{
		// The one worker carries on alone.
	}
}

void DeflateAhead::Flush()
{
	if (batch->files.empty())
		return;
	auto queued = std::make_shared<QueuedBatch>();
	*queuedBytes += batch->bytes;
	queued->queuedBytes = queuedBytes;
	queued->batch = std::move(batch);
	batch = std::make_shared<Batch>();
	try
	{
		if (workers == nullptr)
			workers = std::make_unique<Workers>();
		workers->pool.push([queued, deflaters = &workers->deflaters](int worker) {
			queued->Run((*deflaters)[static_cast<size_t>(worker)]);
		});
	}
	catch (const std::exception&)
	{
		// No worker to be had: deflate the run here.
		Deflater deflater;
		queued->Run(deflater);
	}
}

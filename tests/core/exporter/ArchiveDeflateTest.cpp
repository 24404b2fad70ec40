#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

#include "exporter/ArchiveDeflate.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// The bytes a raw deflate stream stands for, by zlib's inflater.
Bytes Inflate(std::span<const uint8_t> stream, size_t size)
{
	Bytes out(size + 1);
	z_stream z = {};
	EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
	z.next_in = const_cast<Bytef*>(stream.data());
	z.avail_in = static_cast<uInt>(stream.size());
	z.next_out = out.data();
	z.avail_out = static_cast<uInt>(out.size());
	EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
	out.resize(z.total_out);
	inflateEnd(&z);
	return out;
}

// Entries of every kind, more than one run's worth, so that forms of later
// runs are found at their offsets in their own run's buffer.
std::vector<Bytes> Entries()
{
	std::mt19937 random(3);
	std::vector<Bytes> entries;
	for (size_t i = 0; i < 150; i++)
	{
		Bytes bytes(i * 13 % 700);
		for (size_t j = 0; j < bytes.size(); j++)
			bytes[j] = i % 3 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(j / 7 + i);
		entries.push_back(bytes);
	}
	return entries;
}

void ExpectForm(const DeflatedForm& form, const Bytes& bytes, size_t i)
{
	if (form.kind == DeflatedForm::Kind::Deflated)
	{
		EXPECT_LT(form.stream.size(), bytes.size()) << i;
		EXPECT_EQ(Inflate(form.stream, bytes.size()), bytes) << i;
		EXPECT_EQ(form.crc, crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))) << i;
		return;
	}
	// Stored only when a level-9 stream (libzip's settings) would not be shorter.
	ASSERT_EQ(form.kind, DeflatedForm::Kind::Stored) << i;
	z_stream z = {};
	ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY), Z_OK);
	Bytes stream(deflateBound(&z, static_cast<uLong>(bytes.size())));
	z.next_in = const_cast<Bytef*>(bytes.data());
	z.avail_in = static_cast<uInt>(bytes.size());
	z.next_out = stream.data();
	z.avail_out = static_cast<uInt>(stream.size());
	EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
	EXPECT_GE(z.total_out, bytes.size()) << i;
	deflateEnd(&z);
}
}  // namespace

TEST(ArchiveDeflate, EveryEntryIsDeflatedWhenThatShrinksItAndStoredOtherwise)
{
	const std::vector<Bytes> entries = Entries();
	std::vector<std::span<const uint8_t>> spans(entries.begin(), entries.end());

	// At the close: all entries at once.
	const std::vector<DeflatedRun> runs = DeflateArchiveEntries(spans, [] { return false; });
	for (size_t i = 0; i < entries.size(); i++)
		ExpectForm(runs[i / kRunLength].forms[i % kRunLength], entries[i], i);

	// Beside the run: one at a time, each file handed in twice in a row, as
	// files of shared bytes are.
	DeflateAhead ahead;
	std::vector<DeflateAhead::Ticket> tickets;
	for (const Bytes& bytes : entries)
	{
		const auto file = std::make_shared<const Bytes>(bytes);
		tickets.push_back(ahead.Submit(file));
		tickets.push_back(ahead.Submit(file));
	}
	ahead.Finish();
	for (size_t i = 0; i < entries.size(); i++)
	{
		ExpectForm(tickets[2 * i].Form(), entries[i], i);
		EXPECT_EQ(&tickets[2 * i].Form(), &tickets[2 * i + 1].Form()) << i;
	}

	// A stop before the first entry leaves them all to libzip.
	const std::vector<DeflatedRun> stopped = DeflateArchiveEntries(spans, [] { return true; });
	for (size_t i = 0; i < entries.size(); i++)
		EXPECT_EQ(stopped[i / kRunLength].forms[i % kRunLength].kind, DeflatedForm::Kind::Plain) << i;
}

TEST(ArchiveDeflate, FilesPastTheQueuedBoundAreLeftForTheClose)
{
	DeflateAhead ahead;
	EXPECT_FALSE(ahead.Submit(std::make_shared<const Bytes>(kQueuedBytesLimit + 1, 0)).Valid());
	const DeflateAhead::Ticket small = ahead.Submit(std::make_shared<const Bytes>(100, 0));
	ASSERT_TRUE(small.Valid());
	ahead.Finish();
	EXPECT_EQ(small.Form().kind, DeflatedForm::Kind::Deflated);
	// Once the worker has taken what was queued, there is room again.
	EXPECT_TRUE(ahead.Submit(std::make_shared<const Bytes>(kQueuedBytesLimit / 2, 0)).Valid());
}

TEST(ArchiveDeflate, TicketsOfRunsNoWorkerTookStillAnswer)
{
	std::vector<DeflateAhead::Ticket> tickets;
	{
		DeflateAhead ahead;
		for (size_t i = 0; i < 3 * kRunLength + 5; i++)
			tickets.push_back(ahead.Submit(std::make_shared<const Bytes>(100, 0)));
		// Finish is never called: the last, partial run never goes to the
		// worker, and the others may or may not have started when it stops.
	}
	for (const DeflateAhead::Ticket& ticket : tickets)
	{
		const DeflatedForm& form = ticket.Form();
		EXPECT_TRUE(form.kind == DeflatedForm::Kind::Plain || form.kind == DeflatedForm::Kind::Deflated);
	}
	EXPECT_EQ(tickets.back().Form().kind, DeflatedForm::Kind::Plain);
}

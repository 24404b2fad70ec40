/*
 * Checks MemoryStream and BinaryStreamWriter together. The writer holds its stream through a
 * shared_ptr and writes at the stream's position, growing the stream as needed. It writes
 * fixed-width values, floats, length-prefixed strings and raw runs in the byte order set on it,
 * little-endian unless told otherwise. MemoryStream keeps a position that seeks from the start,
 * the current place or the end move. Out-of-range seeks and reads throw StreamRangeError and leave
 * both the position and the target unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Stream.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// The stream is shared with the writer so its bytes can be read back after the writes; Written
// returns a copy.
struct WriterFixture
{
	std::shared_ptr<MemoryStream> stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer{stream};

	Bytes Written() const { return stream->CopyBuffer(); }
};
}  // namespace

// Expected layouts from Python's struct.pack("<...") and struct.pack(">...").
TEST(StreamTest, WriterLaysOutValuesInEitherByteOrder)
{
	// No SetByteOrder call is made here, so the writer is little-endian by default.
	WriterFixture little;
	little.writer.WriteU16(0xABCD);
	little.writer.WriteU32(0x11223344);
	little.writer.WriteU64(0x0102030405060708ull);
	// -2.5f and 1.0f have the IEEE-754 bit patterns 0xC0200000 and 0x3F800000.
	little.writer.WriteFloat(-2.5f);
	little.writer.WriteFloat(1.0f);
	EXPECT_EQ(little.Written(), (Bytes{0xCD, 0xAB, 0x44, 0x33, 0x22, 0x11, 0x08, 0x07, 0x06, 0x05,
	                                   0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x20, 0xC0, 0x00, 0x00,
	                                   0x80, 0x3F}));

	WriterFixture big;
	big.writer.SetByteOrder(ByteOrder::Big);
	big.writer.WriteU16(0xABCD);
	big.writer.WriteU32(0x11223344);
	big.writer.WriteU64(0x0102030405060708ull);
	big.writer.WriteFloat(-2.5f);
	big.writer.WriteFloat(1.0f);
	EXPECT_EQ(big.Written(), (Bytes{0xAB, 0xCD, 0x11, 0x22, 0x33, 0x44, 0x01, 0x02, 0x03, 0x04,
	                                0x05, 0x06, 0x07, 0x08, 0xC0, 0x20, 0x00, 0x00, 0x3F, 0x80,
	                                0x00, 0x00}));
}

TEST(StreamTest, SignedValuesStringsPairsAndByteRuns)
{
	WriterFixture w;
	// Signed values are cast into the unsigned writes, so -1, -2 and -3 come out as all-ones
	// patterns ending in FF, FE and FD.
	w.writer.WriteU8(static_cast<int8_t>(-1));
	w.writer.WriteU16(static_cast<int16_t>(-2));
	w.writer.WriteU32(static_cast<int32_t>(-3));
	// A string is written as a 32-bit length in the writer's byte order, then its bytes with no
	// terminator; the empty string writes only four zeros.
	w.writer.WriteString("abc");
	w.writer.WriteString("");
	w.writer.WriteU32Pair(1, 2);
	const uint8_t run[] = {9, 8};
	w.writer.WriteBytes(run, sizeof(run));
	w.writer.WriteBytes(Bytes{7});
	EXPECT_EQ(w.Written(), (Bytes{0xFF, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'a', 'b',
	                              'c', 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 9, 8, 7}));
	// 1 + 2 + 4 + 7 + 4 + 8 + 2 + 1 = 29 bytes.
	EXPECT_EQ(w.writer.GetPosition(), 29u);
	EXPECT_EQ(w.stream->GetLength(), 29u);

	WriterFixture big;
	big.writer.SetByteOrder(ByteOrder::Big);
	big.writer.WriteString("abc");
	EXPECT_EQ(big.Written(), (Bytes{0, 0, 0, 3, 'a', 'b', 'c'}));
}

TEST(StreamTest, GrowsWithWritesAndKeepsLengthWhenOverwriting)
{
	WriterFixture w;
	EXPECT_EQ(w.stream->GetLength(), 0u);
	w.writer.WriteU32(1);
	EXPECT_EQ(w.Written(), (Bytes{1, 0, 0, 0}));
	EXPECT_EQ(w.writer.GetPosition(), 4u);

	// Patch a value written earlier.
	w.writer.Seek(0, SeekFrom::Start);
	w.writer.WriteU16(0xABCD);
	EXPECT_EQ(w.Written(), (Bytes{0xCD, 0xAB, 0, 0}));
	EXPECT_EQ(w.stream->GetLength(), 4u);

	// Moving back two from position 2 lands on 0.
	w.writer.Seek(-2, SeekFrom::Current);
	EXPECT_EQ(w.writer.GetPosition(), 0u);

	MemoryStream bytes;
	for (uint8_t i = 0; i < 3; i++)
		bytes.WriteByte(i);
	EXPECT_EQ(bytes.GetLength(), 3u);

	// A seek past the end leaves zero bytes behind the next write.
	WriterFixture gap;
	// Seeking past the end does not grow the stream; the next write fills the gap with zeros.
	gap.writer.Seek(8, SeekFrom::Start);
	EXPECT_EQ(gap.stream->GetLength(), 0u);
	gap.writer.WriteU8(1);
	EXPECT_EQ(gap.Written(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1}));

	// Padding to a multiple of 8, as exporters do.
	w.writer.Seek(4, SeekFrom::Start);
	// Starting from 4, four zero bytes bring the position to 8.
	while (w.writer.GetPosition() % 8 != 0)
		w.writer.WriteU8(0);
	EXPECT_EQ(w.stream->GetLength(), 8u);
}

TEST(StreamTest, SeekOrigins)
{
	MemoryStream stream(Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
	// End counts back from the last byte: on ten bytes, 0 gives 9 and 3 gives 6.
	stream.Seek(0, SeekFrom::End);
	EXPECT_EQ(stream.position, 9u);  // on the last byte, not behind it
	EXPECT_EQ(stream.ReadByte(), 9);
	stream.Seek(3, SeekFrom::End);
	EXPECT_EQ(stream.ReadByte(), 6);
	// ReadByte left the position at 7, so -4 gives 3.
	stream.Seek(-4, SeekFrom::Current);
	EXPECT_EQ(stream.position, 3u);
	stream.Seek(2, SeekFrom::Start);
	EXPECT_EQ(stream.ReadByte(), 2);
	stream.Seek(5, static_cast<SeekFrom>(7));  // unknown origin: no change
	EXPECT_EQ(stream.position, 3u);
}

TEST(StreamTest, ReadsReturnTheBytesAndAdvance)
{
	MemoryStream stream(Bytes{10, 11, 12, 13, 14});
	uint8_t two[2] = {};
	stream.ReadInto(two, 2);
	EXPECT_EQ(two[0], 10);
	EXPECT_EQ(two[1], 11);
	const auto three = stream.ReadBytes(3);
	EXPECT_EQ(three[0], 12);
	EXPECT_EQ(three[2], 14);
	EXPECT_EQ(stream.position, 5u);
	EXPECT_NO_THROW(stream.ReadBytes(0));  // at the end, nothing asked

	// Close and Flush change nothing.
	stream.Close();
	stream.Flush();
	// A write at the end, after the reads, appends.
	stream.WriteByte(15);
	EXPECT_EQ(stream.CopyBuffer(), (Bytes{10, 11, 12, 13, 14, 15}));
}

TEST(StreamTest, OutOfRangeSeeksAndReadsFailWithoutMoving)
{
	MemoryStream stream(Bytes{1, 2, 3, 4});
	stream.Seek(2, SeekFrom::Start);
	EXPECT_THROW(stream.Seek(-1, SeekFrom::Start), StreamRangeError);
	EXPECT_THROW(stream.Seek(-3, SeekFrom::Current), StreamRangeError);
	// Counting 4 back from the last of four bytes would give -1.
	EXPECT_THROW(stream.Seek(4, SeekFrom::End), StreamRangeError);
	EXPECT_EQ(stream.position, 2u);

	uint8_t out[3] = {7, 7, 7};
	EXPECT_THROW(stream.ReadInto(out, 3), StreamRangeError);
	EXPECT_EQ(out[0], 7);
	EXPECT_THROW(stream.ReadBytes(3), StreamRangeError);
	EXPECT_EQ(stream.position, 2u);
	// Seeking past the end is allowed; only the read there fails.
	stream.Seek(10, SeekFrom::Start);
	EXPECT_THROW(stream.ReadByte(), StreamRangeError);
	EXPECT_EQ(stream.position, 10u);

	MemoryStream empty;
	// An empty stream has no last byte, so any seek from the End fails.
	EXPECT_THROW(empty.Seek(0, SeekFrom::End), StreamRangeError);
	EXPECT_THROW(empty.ReadByte(), StreamRangeError);
	EXPECT_EQ(empty.position, 0u);
}

TEST(StreamTest, StreamOutlivesTheWriterThatOwnedIt)
{
	std::shared_ptr<Stream> kept;
	{
		// The writer takes ownership of a raw stream pointer. GetStream shares that stream, so it
		// outlives the writer.
		BinaryStreamWriter writer(new MemoryStream());
		writer.WriteU16(0x0102);
		kept = writer.GetStream();
	}
	auto* memory = dynamic_cast<MemoryStream*>(kept.get());
	ASSERT_NE(memory, nullptr);
	EXPECT_EQ(memory->CopyBuffer(), (Bytes{0x02, 0x01}));
}

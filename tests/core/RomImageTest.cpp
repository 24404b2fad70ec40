/*
 * Builds small ROM images on disk, loads them through RomImage and checks the bytes and file map
 * it keeps. MakeImage writes a leading word, an identification word at 0x10 and, at the given
 * offset, a table of four big-endian words per entry: virtual start and end, stored start and end.
 * It appends each entry's data behind the table and writes the name list beside the image. Load
 * saves the image as rom.z64 in the test's folder and builds a RomImage from it. Errors arrive as
 * FatalError and warnings on stderr, which the tests capture and search.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/RomImage.h"
#include "core/WarningHandler.h"

namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<uint8_t>;

// Identification words as read from offset 0x10 of an image; the list file and table offset each
// one selects are noted beside it.
constexpr uint32_t kNtsc10 = 0xEC7011B7;  // list "ntsc_kav.txt", table at 0x7430
constexpr uint32_t kVqUs = 0x5354631C;  // list "vq.txt", table at 0x1A500

// Writes the most significant byte first and grows the vector when the word lies past its end;
// 0x1000 at offset 4 gives bytes 00 00 10 00 at 4..7.
void PutWord(Bytes& b, size_t at, uint32_t v)
{
	if (b.size() < at + 4)
		b.resize(at + 4);
	b[at] = uint8_t(v >> 24);
	b[at + 1] = uint8_t(v >> 16);
	b[at + 2] = uint8_t(v >> 8);
	b[at + 3] = uint8_t(v);
}

// Yaz0 with literals only: what any decoder must turn back into the data.
Bytes LiteralYaz0(const Bytes& data)
{
	// The 16-byte header is the magic, the decoded size as a big-endian word at 4, then zero
	// padding.
	Bytes s = {'Y', 'a', 'z', '0'};
	PutWord(s, 4, uint32_t(data.size()));
	s.resize(16);
	// Each group of up to eight data bytes follows a 0xFF code byte that marks all eight items as
	// literals. Nine bytes give 16 + 1 + 8 + 1 + 1 = 27 bytes; the last group is short because the
	// size in the header ends the data.
	for (size_t i = 0; i < data.size(); i += 8)
	{
		s.push_back(0xFF);
		for (size_t j = i; j < i + 8 && j < data.size(); j++)
			s.push_back(data[j]);
	}
	return s;
}

// One table entry as the fixture lays it out; its name is also its line in the list file.
struct Entry
{
	std::string name;
	Bytes data;  // decompressed content
	// Plain stores the data as is with stored end 0, and Compressed stores LiteralYaz0(data) and
	// sets the stored end. Absent still appends its data and advances the virtual address, then
	// overwrites both stored words with 0xFFFFFFFF.
	enum Kind
	{
		Plain,
		Compressed,
		Absent,
		Raw,  // the four words below are written as given
	} kind = Plain;
	// Used only when kind is Raw, in table order: virtual start, virtual end, stored start, stored
	// end.
	uint32_t words[4] = {};
};

class RomImageTest : public ::testing::Test
{
protected:
	// A per-test folder under the temp directory, named after the test so that tests never share
	// an image or a list file.
	fs::path dir;

	void SetUp() override
	{
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
		dir = fs::temp_directory_path() /
		      ("vorpex_rom_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		// Cleared first so that files left by an earlier interrupted run cannot feed into this
		// one.
		fs::remove_all(dir);
		fs::create_directories(dir);
	}
	void TearDown() override { fs::remove_all(dir); }

	void WriteFile(const fs::path& p, const std::string& text)
	{
		std::ofstream(p, std::ios::binary) << text;
	}
	void WriteBytes(const fs::path& p, const Bytes& b)
	{
		std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
	}

	// A big-endian image: header word, the table at `tableOffset`, and the
	// files' data behind the table; the list file written with `lineEnd`.
	Bytes MakeImage(uint32_t word, size_t tableOffset, const std::vector<Entry>& entries, const std::string& listName,
	                const std::string& lineEnd = "\n")
	{
		// The table gets 16 bytes per entry plus one more all-zero entry behind it, which the
		// trailing-line-break test reads; two entries at 0x7430 make 0x7460 bytes before any data.
		Bytes image(tableOffset + 16 * entries.size() + 16, 0);
		// These four bytes are the leading word that NormaliseRomByteOrder recognises, as the
		// RomByteOrder test shows, written here in big-endian order.
		image[0] = 0x80;
		image[1] = 0x37;
		image[2] = 0x12;
		image[3] = 0x40;
		PutWord(image, 0x10, word);
		// Virtual addresses start at 0x1000 and run on by each entry's decoded size.
		uint32_t vrom = 0x1000;
		std::string list;
		for (size_t i = 0; i < entries.size(); i++)
		{
			const Entry& e = entries[i];
			const size_t at = tableOffset + 16 * i;
			// Names are joined with lineEnd and get no break after the last one, because a
			// trailing break names one more entry.
			list += e.name + (i + 1 < entries.size() ? lineEnd : "");
			uint32_t w[4];
			if (e.kind == Entry::Raw)
			{
				std::copy(e.words, e.words + 4, w);
			}
			else
			{
				const Bytes stored = e.kind == Entry::Compressed ? LiteralYaz0(e.data) : e.data;
				// Data is appended where the image currently ends, so each entry's stored start is
				// the image size before its bytes go in.
				const uint32_t romStart = uint32_t(image.size());
				image.insert(image.end(), stored.begin(), stored.end());
				w[0] = vrom;
				w[1] = vrom + uint32_t(e.data.size());
				w[2] = romStart;
				// A stored end of 0 marks the entry as not compressed.
				w[3] = e.kind == Entry::Compressed ? uint32_t(image.size()) : 0;
				if (e.kind == Entry::Absent)
					w[2] = w[3] = 0xFFFFFFFF;
				vrom += uint32_t(e.data.size());
			}
			for (int k = 0; k < 4; k++)
				PutWord(image, at + 4 * k, w[k]);
		}
		WriteFile(dir / listName, list);
		return image;
	}

	// Each call overwrites rom.z64 in the same folder. Passing false for multiBlock selects the
	// reader that keeps uncompressed files exactly as stored.
	RomImage Load(const Bytes& image, bool multiBlock = true)
	{
		WriteBytes(dir / "rom.z64", image);
		return RomImage(dir / "rom.z64", dir, multiBlock);
	}
};

// Swaps every byte pair; an odd trailing byte stays where it is.
Bytes Swapped16(Bytes b)
{
	for (size_t i = 0; i + 1 < b.size(); i += 2)
		std::swap(b[i], b[i + 1]);
	return b;
}

// Reverses every 4-byte word, so 80 37 12 40 becomes 40 12 37 80; one to three trailing bytes stay
// as they are.
Bytes Reversed32(Bytes b)
{
	for (size_t i = 0; i + 3 < b.size(); i += 4)
	{
		std::swap(b[i], b[i + 3]);
		std::swap(b[i + 1], b[i + 2]);
	}
	return b;
}
}  // namespace

TEST_F(RomImageTest, ByteOrdersGiveTheSameImageAndFiles)
{
	const Bytes alpha = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
	const Bytes beta(40, 0x5A);
	Bytes image = MakeImage(kNtsc10, 0x7430,
	                        {{"alpha", alpha}, {"beta", beta, Entry::Compressed}, {"gone", {1, 2}, Entry::Absent}},
	                        "ntsc_kav.txt");
	// Rounds the size up to a multiple of 4 so that Reversed32 reaches every byte; a partial last
	// word would stay unreversed and romBytes would differ from image.
	image.resize((image.size() + 3) & ~size_t(3));
	const RomImage reference = Load(image);
	for (const Bytes& stored : {image, Swapped16(image), Reversed32(image)})
	{
		const RomImage rom = Load(stored);
		// Whatever the stored order, the bytes kept are the big-endian image.
		EXPECT_EQ(rom.romBytes, image);
		EXPECT_EQ(rom.GetIdentificationWord(), kNtsc10);
		EXPECT_STREQ(rom.GetEdition().name, "N64 NTSC 1.0");
		EXPECT_EQ(rom.GetFile("alpha"), alpha);
		EXPECT_EQ(rom.GetFile("beta"), beta);
		// The Absent entry is left out of files, and GetFile gives empty data for it, just as for
		// a name that was never listed.
		EXPECT_TRUE(rom.GetFile("gone").empty());
		EXPECT_EQ(rom.files.count("gone"), 0u);
		EXPECT_TRUE(rom.GetFile("never listed").empty());
		EXPECT_EQ(rom.files, reference.files);
	}
}

// Only whole pairs or words are reordered: {37 80 AA} becomes {80 37 AA} with the lone 0xAA
// untouched. A null pointer with length 0 is accepted.
TEST(RomByteOrder, TrailingBytesStayAndEmptyInputIsFine)
{
	Bytes pairs = {0x37, 0x80, 0xAA};
	NormaliseRomByteOrder(pairs.data(), pairs.size());
	EXPECT_EQ(pairs, (Bytes {0x80, 0x37, 0xAA}));
	Bytes words = {0x40, 0x12, 0x37, 0x80, 0xAA, 0xBB};
	NormaliseRomByteOrder(words.data(), words.size());
	EXPECT_EQ(words, (Bytes {0x80, 0x37, 0x12, 0x40, 0xAA, 0xBB}));
	NormaliseRomByteOrder(nullptr, 0);
}

TEST_F(RomImageTest, ListLineEndsAndTheEmptyLastName)
{
	const std::vector<Entry> entries = {{"first", {1, 2, 3}}, {"second", {4, 5}}};
	// With CRLF line ends the names still match, and no extra entry appears.
	const RomImage crlf = Load(MakeImage(kNtsc10, 0x7430, entries, "ntsc_kav.txt", "\r\n"));
	EXPECT_EQ(crlf.GetFile("first"), (Bytes {1, 2, 3}));
	EXPECT_EQ(crlf.GetFile("second"), (Bytes {4, 5}));
	EXPECT_EQ(crlf.files.size(), 2u);

	// A final "\n" names one more entry: the zero entry behind the table is
	// stored, empty, under the empty name.
	Bytes image = MakeImage(kNtsc10, 0x7430, entries, "ntsc_kav.txt");
	// The list is rewritten with a break after the last name, so its third line is empty and reads
	// the all-zero entry that MakeImage leaves behind the table. That entry's start and end are
	// both 0, so it holds no bytes.
	WriteFile(dir / "ntsc_kav.txt", "first\nsecond\n");
	const RomImage trailing = Load(image);
	EXPECT_EQ(trailing.files.size(), 3u);
	EXPECT_EQ(trailing.files.count(""), 1u);
	EXPECT_TRUE(trailing.GetFile("").empty());
}

TEST_F(RomImageTest, MultiBlockArchivesAtTheirPositionsOnly)
{
	// Two blocks, "AB" and "CDE"; the second's offset counts from the table.
	const Bytes block0 = LiteralYaz0({'A', 'B'});
	const Bytes block1 = LiteralYaz0({'C', 'D', 'E'});
	// The archive header holds two big-endian words, 8 and block0's size, and both literal-only
	// blocks follow back to back.
	Bytes archive = {0, 0, 0, 8, 0, 0, 0, uint8_t(block0.size())};
	archive.insert(archive.end(), block0.begin(), block0.end());
	archive.insert(archive.end(), block1.begin(), block1.end());

	std::vector<Entry> entries;
	// Builds 23 entries; only 14, 15, 21 and 22 carry the archive, and the rest are empty.
	for (int i = 0; i < 23; i++)
		entries.push_back({"file" + std::to_string(i), (i == 14 || i == 15 || i == 21 || i == 22) ? archive : Bytes {}});
	const Bytes image = MakeImage(kVqUs, 0x1A500, entries, "vq.txt");

	const RomImage rom = Load(image, true);
	Bytes expected(RomImage::kMultiBlockBufferSize, 0);
	std::copy_n("ABCDE", 5, expected.begin());
	// Entries 15 and 22 are decoded into a buffer of kMultiBlockBufferSize, with ABCDE first and
	// zeros after. Entries 14 and 21 hold the same bytes but stay as stored, so position, not
	// content, picks which entries are decoded.
	EXPECT_EQ(rom.GetFile("file15"), expected);
	EXPECT_EQ(rom.GetFile("file22"), expected);
	EXPECT_EQ(rom.GetFile("file14"), archive);
	EXPECT_EQ(rom.GetFile("file21"), archive);
	// The empty entry at 16 still gets the full buffer.
	EXPECT_EQ(rom.GetFile("file16").size(), RomImage::kMultiBlockBufferSize);

	// The title-A reader stores every uncompressed file as it lies.
	const RomImage titleA = Load(image, false);
	EXPECT_EQ(titleA.GetFile("file15"), archive);
	// With multiBlock false, the empty entry stays empty.
	EXPECT_TRUE(titleA.GetFile("file16").empty());
}

TEST_F(RomImageTest, UlvaneEditions)
{
	// Of the three identification words only the first is reported by IsUlvaneRom; each image uses
	// the table offset and list name its word selects.
	EXPECT_TRUE(IsUlvaneRom(Load(MakeImage(0x1D4136F3, 0x7170, {{"a", {1}}}, "gamecube_pal.txt"))));
	EXPECT_FALSE(IsUlvaneRom(Load(MakeImage(0xF611F4BA, 0x7170, {{"a", {1}}}, "gamecube.txt"))));
	EXPECT_FALSE(IsUlvaneRom(Load(MakeImage(kNtsc10, 0x7430, {{"a", {1}}}, "ntsc_kav.txt"))));
}

TEST_F(RomImageTest, ImagesWithoutAKnownVersionEndTheRun)
{
	struct Case
	{
		const char* what;
		Bytes image;
		std::string expected;
	};
	// A 32-byte image with 0x80 first and an identification word that matches no edition.
	Bytes unknown(0x20, 0);
	unknown[0] = 0x80;
	PutWord(unknown, 0x10, 0x12345678);
	// A 19-byte image ends before the 4-byte word at 0x10 is whole, since that word needs 20
	// bytes. Each message must give the size or the word, and also the image path.
	const std::vector<Case> cases = {
		{"short", Bytes(0x13, 0x80), "holds 19 bytes"},
		{"empty", Bytes {}, "holds 0 bytes"},
		{"unknown word", unknown, "unknown identification word 0x12345678"},
	};
	for (const Case& c : cases)
	{
		WriteBytes(dir / "rom.z64", c.image);
		try
		{
			RomImage rom(dir / "rom.z64", dir, true);
			// Reached only when the constructor returns instead of throwing.
			ADD_FAILURE() << c.what << ": no error";
		}
		catch (const FatalError& e)
		{
			EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
			EXPECT_NE(std::string(e.what()).find((dir / "rom.z64").string()), std::string::npos) << c.what;
		}
	}

	// A missing image and a missing list file are named in the error.
	try
	{
		RomImage rom(dir / "nothing.z64", dir, true);
		ADD_FAILURE() << "no error for a missing image";
	}
	catch (const FatalError& e)
	{
		EXPECT_NE(std::string(e.what()).find("cannot read the ROM image '" + (dir / "nothing.z64").string() + "'"),
		          std::string::npos)
			<< e.what();
	}

	// A valid image whose list file is then removed; the error must name the list's path.
	Bytes image = MakeImage(kNtsc10, 0x7430, {{"a", {1}}}, "ntsc_kav.txt");
	fs::remove(dir / "ntsc_kav.txt");
	WriteBytes(dir / "rom.z64", image);
	try
	{
		RomImage rom(dir / "rom.z64", dir, true);
		ADD_FAILURE() << "no error for a missing list";
	}
	catch (const FatalError& e)
	{
		EXPECT_NE(std::string(e.what()).find((dir / "ntsc_kav.txt").string()), std::string::npos) << e.what();
	}
}

TEST_F(RomImageTest, DamagedEntriesAreSkippedWithAWarning)
{
	// Lies far beyond the image's end and serves as the stored start of the "outside" entry.
	const uint32_t far = 0x00FFFFF0;
	// Nine bytes encode to 27. Cutting 3 drops the eighth literal, the second code byte and the
	// ninth literal, so decoding runs out of input.
	Bytes badStream = LiteralYaz0({1, 2, 3, 4, 5, 6, 7, 8, 9});
	badStream.resize(badStream.size() - 3);  // coded data ends early
	// Each Raw entry breaks one rule. They hold, in turn, a stored start past the end, a virtual
	// end before its start, a stored end before its stored start, and a decoded size one byte over
	// the 0x04000000 the cap test accepts. The last is a compressed range at 0, where the image
	// starts with its header word rather than the Yaz0 magic.
	std::vector<Entry> entries = {
		{"good", {1, 2, 3}},
		{"outside", {}, Entry::Raw, {0, 16, far, 0}},
		{"backwards", {}, Entry::Raw, {0x200, 0x100, 0x40, 0}},
		{"compressedBackwards", {}, Entry::Raw, {0, 16, 0x80, 0x40}},
		{"huge", {}, Entry::Raw, {0, 0x04000001, 0x40, 0x50}},
		{"noMagic", {}, Entry::Raw, {0, 8, 0x00, 0x10}},
	};
	Bytes image = MakeImage(kNtsc10, 0x7430, entries, "ntsc_kav.txt");
	// A compressed entry whose stream is cut short, stored at the image's end.
	const uint32_t at = uint32_t(image.size());
	image.insert(image.end(), badStream.begin(), badStream.end());
	// The seventh entry is added to the vector so that tableEnd counts it.
	entries.push_back({"truncated", {}, Entry::Raw, {0, 9, at, at + uint32_t(badStream.size())}});
	const size_t tableEnd = 0x7430 + 16 * entries.size();
	image.resize(std::max(image.size(), tableEnd + 16));
	// Its words go into the zero slot MakeImage left behind the six entries; the appended data
	// already lies beyond that slot.
	PutWord(image, 0x7430 + 16 * 6, 0);
	PutWord(image, 0x7430 + 16 * 6 + 4, 9);
	PutWord(image, 0x7430 + 16 * 6 + 8, at);
	PutWord(image, 0x7430 + 16 * 6 + 12, at + uint32_t(badStream.size()));
	// The list is rewritten to hold the seventh name.
	WriteFile(dir / "ntsc_kav.txt", "good\noutside\nbackwards\ncompressedBackwards\nhuge\nnoMagic\ntruncated");

	::testing::internal::CaptureStderr();
	// stderr is captured around the load so that each entry's warning can be searched for.
	const RomImage rom = Load(image);
	const std::string err = ::testing::internal::GetCapturedStderr();

	EXPECT_EQ(rom.GetFile("good"), (Bytes {1, 2, 3}));
	for (const char* name : {"outside", "backwards", "compressedBackwards", "huge", "truncated"})
	{
		EXPECT_EQ(rom.files.count(name), 0u) << name;
		EXPECT_NE(err.find(std::string("('") + name + "')"), std::string::npos) << name;
	}
	// A message gives the entry's index and its four words as eight-digit hex.
	EXPECT_NE(err.find("file table entry 1 ('outside')"), std::string::npos) << err;
	EXPECT_NE(err.find("vromStart 0x00000000, vromEnd 0x00000010, romStart 0x00FFFFF0, romEnd 0x00000000"),
	          std::string::npos)
		<< err;
	// Compressed data without the magic decodes to its size in zeros, said once.
	EXPECT_EQ(rom.GetFile("noMagic"), Bytes(8, 0));
	EXPECT_NE(err.find("file table entry 5 ('noMagic') is marked compressed but has no Yaz0 header; stored as 8 "
	                   "zero bytes"),
	          std::string::npos)
		<< err;

	// A list longer than the table's room in the image stops at the image's end.
	WriteFile(dir / "ntsc_kav.txt", "good\n" + std::string(5000, '\n'));
	::testing::internal::CaptureStderr();
	// One name and 5000 breaks make 5001 entries, and 5001 * 16 bytes from 0x7430 run past the
	// image. Loading stops there with a warning but still keeps good.
	const RomImage longList = Load(image);
	const std::string err2 = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(longList.GetFile("good"), (Bytes {1, 2, 3}));
	EXPECT_NE(err2.find("lies past the end of the ROM image"), std::string::npos) << err2;
}

TEST_F(RomImageTest, EntriesSharingTheirDataCannotStoreMoreThanTheWholeRom)
{
	// One small stream of a literal and distance-1 copies of 0x111 bytes
	// (code 00 00 FF) that decodes to 1 MiB of 0xAB.
	constexpr uint32_t kMiB = 1u << 20;
	Bytes run = {'Y', 'a', 'z', '0'};
	PutWord(run, 4, kMiB);
	run.resize(16);
	// One literal plus enough 0x111-byte copies to reach 1 MiB gives 1 + ceil((0x100000 - 1) /
	// 0x111) = 3842 items. The last copy runs 18 bytes past the size in the header, yet exactly 1
	// MiB is expected back.
	const size_t items = 1 + (kMiB - 1 + 0x110) / 0x111;
	for (size_t item = 0; item < items; item++)
	{
		// A code byte leads every eight items: 0x80 marks only the first item of the first group
		// as a literal, and 0x00 marks all the copies.
		if (item % 8 == 0)
			run.push_back(item == 0 ? 0x80 : 0x00);
		if (item == 0)
			run.push_back(0xAB);
		else
			run.insert(run.end(), {0x00, 0x00, 0xFF});
	}

	// Starts with no entries and an empty list, then sizes the image to hold the twelve-entry
	// table written below.
	Bytes image = MakeImage(kNtsc10, 0x7430, {}, "ntsc_kav.txt");
	image.resize(0x7430 + 16 * 12);  // room for the table below
	const uint32_t at = uint32_t(image.size());
	image.insert(image.end(), run.begin(), run.end());
	const uint32_t end = uint32_t(image.size());
	// 64 MiB of zeros from data without the magic, then seven 1 MiB files
	// reach the bound exactly; every later entry, however small, passes it.
	std::vector<std::array<uint32_t, 4>> table = {{0, 0x04000000, 0, 0x10}};
	// Ten entries each decode the one shared stream to 1 MiB. Before them, f0 is a compressed
	// range at 0 without the magic, stored as 0x04000000 zeros; after them, f11 is one
	// uncompressed byte.
	for (int i = 0; i < 10; i++)
		table.push_back({0, kMiB, at, end});
	table.push_back({0, 1, at, 0});  // uncompressed
	std::string list;
	for (size_t i = 0; i < table.size(); i++)
	{
		list += "f" + std::to_string(i) + (i + 1 < table.size() ? "\n" : "");
		for (int k = 0; k < 4; k++)
			PutWord(image, 0x7430 + 16 * i + 4 * k, table[i][k]);
	}
	WriteFile(dir / "ntsc_kav.txt", list);

	::testing::internal::CaptureStderr();
	const RomImage rom = Load(image);
	const std::string err = ::testing::internal::GetCapturedStderr();

	EXPECT_EQ(rom.GetFile("f0").size(), size_t(64) << 20);
	for (int i = 1; i <= 7; i++)
	{
		const Bytes file = rom.GetFile("f" + std::to_string(i));
		EXPECT_EQ(file, Bytes(kMiB, 0xAB)) << i;
	}
	// Sizes count even when entries share stored data. The cap allows 64 + 7 = 71 MiB, so f8 would
	// make 72 and even f11's single byte would pass 71; all four are skipped.
	for (int i = 8; i <= 11; i++)
	{
		const std::string name = "f" + std::to_string(i);
		EXPECT_EQ(rom.files.count(name), 0u) << name;
		EXPECT_NE(err.find("file table entry " + std::to_string(i) + " ('" + name + "') skipped: with the files "
		                                                                          "before it, the stored total "
		                                                                          "passes 71 MiB"),
		          std::string::npos)
			<< err;
	}
}

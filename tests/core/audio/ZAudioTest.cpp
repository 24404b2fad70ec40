/*
 * Tests ZAudio's reading of the sound font, sequence, sample bank and sequence-font tables from
 * hand-built code, Audiobank, Audiotable and sequence buffers. Parse wraps the children in an
 * Audio element that gives the four table offsets, runs ParseXML for the labels and then
 * ParseAudioData on the fixture's buffers, so each test lays out its bytes first and parses last.
 * The helpers write big-endian and grow the buffers as needed, and pointers stored inside a font
 * are relative to the font's start. Failures arrive as a FatalError, which ErrorOf turns into its
 * message.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "resources/ZAudio.h"

namespace
{
// The sequence-font table differs from the other three: it holds 16-bit offsets from its own
// start, one per sequence.
constexpr uint32_t kFontTable = 0x10, kSeqTable = 0x100, kBankTable = 0x200, kSeqFontTable = 0x300;

// Grows the buffer with zeros, so a test may write past its end; the high byte goes first.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
	if (bytes.size() < at + 4)
		bytes.resize(at + 4);
	for (int i = 0; i < 4; i++)
		bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
	if (bytes.size() < at + 2)
		bytes.resize(at + 2);
	bytes[at] = uint8_t(value >> 8);
	bytes[at + 1] = uint8_t(value);
}

struct TableEntry
{
	uint32_t ptr, size;
	uint8_t medium, cachePolicy;
	uint16_t data1, data2, data3;
};

// Four audio files built by hand; each test lays out only what it needs.
class AudioDataTest : public ::testing::Test
{
public:
	Globals globals;
	tinyxml2::XMLDocument doc;
	std::vector<uint8_t> code = std::vector<uint8_t>(0x400);
	std::vector<uint8_t> bank, table, seq;

	void SetUp() override
	{
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
	}

	// The count sits at `at` and the entries start at at + 16, 16 bytes each; the second font
	// entry, for example, lies at 0x10 + 16 + 16 = 0x30.
	void SetTable(uint32_t at, const std::vector<TableEntry>& entries)
	{
		PutU16(code, at, uint16_t(entries.size()));
		for (size_t i = 0; i < entries.size(); i++)
		{
			const TableEntry& e = entries[i];
			const size_t entry = at + 16 + 16 * i;
			PutU32(code, entry, e.ptr);
			PutU32(code, entry + 4, e.size);
			code[entry + 8] = e.medium;
			code[entry + 9] = e.cachePolicy;
			PutU16(code, entry + 10, e.data1);
			PutU16(code, entry + 12, e.data2);
			PutU16(code, entry + 14, e.data3);
		}
	}

	// A sample header at `at` (relative to the soundfont at `font`) with its
	// loop (count 0) and book (order 0) behind it.
	void PutSampleHeader(uint32_t font, uint32_t at, uint32_t flags, uint32_t offsetInBank)
	{
		PutU32(bank, font + at, flags);
		PutU32(bank, font + at + 4, offsetInBank);
		// Loop and book pointers are relative to the font: a header at 0x40 points to 0x50 and
		// 0x60.
		PutU32(bank, font + at + 8, at + 16);
		PutU32(bank, font + at + 12, at + 32);
		PutU32(bank, font + at + 16 + 12, 0);
		PutU32(bank, font + at + 32 + 4, 0);
	}

	// A soundfont at `font` whose only content is `count` sound effects with
	// the given sample header pointers (tuning 1.0).
	void PutEffectsFont(uint32_t font, const std::vector<uint32_t>& headers)
	{
		// The effect list pointer sits at font + 4, and each effect is a sample header pointer
		// plus a tuning, 8 bytes in all.
		PutU32(bank, font + 4, 0x10);
		for (size_t k = 0; k < headers.size(); k++)
		{
			PutU32(bank, font + 0x10 + 8 * k, headers[k]);
			PutU32(bank, font + 0x14 + 8 * k, std::bit_cast<uint32_t>(1.0f));
		}
	}

	std::unique_ptr<ZAudio> Parse(const std::string& children = "")
	{
		const std::string xml =
			"<Audio Name=\"gAudio\" SoundFontTableOffset=\"0x10\" SequenceTableOffset=\"0x100\" "
			"SampleBankTableOffset=\"0x200\" SequenceFontTableOffset=\"0x300\">" +
			children + "</Audio>";
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
		auto audio = std::make_unique<ZAudio>(nullptr);
		audio->ParseXML(doc.FirstChildElement());
		audio->ParseAudioData(code, bank, table, seq);
		return audio;
	}

	// The message of the FatalError the parse throws, or an empty string when it succeeds.
	std::string ErrorOf(const std::string& children = "")
	{
		try
		{
			Parse(children);
		}
		catch (const FatalError& error)
		{
			return error.what();
		}
		return "";
	}
};

TEST_F(AudioDataTest, FlagWordGivesSizeCodecMediumAndTheTwoBitsAsTheyLie)
{
	struct Case
	{
		uint32_t flags;
		uint32_t size;
		uint8_t codec, medium, bit26, relocated;
	};
	// Bits 22 and 21 count in the size as well.
	const Case cases[] = {
		{0xB2612345, 0x612345, 11, 2, 1, 1},
		{0xB2412345, 0x412345, 11, 2, 1, 0},
		{0x03000010, 0x10, 0, 3, 0, 0},
	};
	// For 0xB2612345 the top nibble B gives codec 11, the nibble below gives medium 2, bits 22 and
	// 21 give bit26 and relocated, and the low 24 bits give size 0x612345; 0xB2412345 clears only
	// relocated.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.flags);
		code.assign(0x400, 0);
		bank.clear();
		// One font with one effect (data3 = 1) on bank 0, whose Audiotable start is 0x10.
		SetTable(kFontTable, {{0, 0x80, 0, 0, 0x0000, 0x0000, 1}});
		SetTable(kBankTable, {{0x10, 0, 0, 0, 0, 0, 0}});
		PutEffectsFont(0, {0x40});
		PutSampleHeader(0, 0x40, c.flags, 0);
		// The bank start plus the size, so the sample's data just fits.
		table.assign(0x10 + c.size, 0x5A);
		auto audio = Parse();
		ASSERT_EQ(audio->sampleCache.size(), 1u);
		// The cache is keyed by Audiotable address: bank start 0x10 plus the header's offset 0.
		const AudioSample& sample = *audio->sampleCache.at(0x10);
		EXPECT_EQ(sample.data.size(), c.size);
		EXPECT_EQ(sample.codec, c.codec);
		EXPECT_EQ(sample.medium, c.medium);
		EXPECT_EQ(sample.bit26, c.bit26);
		EXPECT_EQ(sample.relocated, c.relocated);
		EXPECT_TRUE(sample.loop.states.empty());
		EXPECT_TRUE(sample.book.book.empty());
	}
}

TEST_F(AudioDataTest, SampleReachedThroughTwoBanksIsReadOnceUnderTheFirst)
{
	// Bank 1 starts 0x20 after bank 0, so offsets 0x30 and 0x10 meet.
	SetTable(kFontTable, {{0x00, 0x60, 0, 0, 0x0000, 0, 1}, {0x60, 0x60, 0, 0, 0x0100, 0, 1}});
	SetTable(kBankTable, {{0x00, 0, 0, 0, 0, 0, 0}, {0x20, 0, 0, 0, 0, 0, 0}});
	PutEffectsFont(0x00, {0x20});
	PutSampleHeader(0x00, 0x20, 0x00000008, 0x30);
	PutEffectsFont(0x60, {0x20});
	PutSampleHeader(0x60, 0x20, 0x00000004, 0x10);
	table.assign(0x40, 1);

	// Offsets 0x30 and 48 name the same place; "Second" labels bank 1's offset 0x30, address 0x50,
	// not the bank-1 offset 0x10 this sample is reached by.
	auto audio = Parse("<Samples Bank=\"1\"><Sample Name=\"Second\" Offset=\"0x30\"/></Samples>"
	                   "<Samples><Sample Name=\"Early\" Offset=\"0x30\"/><Sample Name=\"First\" Offset=\"48\"/></Samples>");
	ASSERT_EQ(audio->sampleCache.size(), 1u);
	const AudioSample* shared = audio->sampleCache.at(0x30).get();
	// Font 0 reaches the sample first, so it is filed under bank 0 and font 1 points to that same
	// record.
	EXPECT_EQ(shared->bankIndex, 0);
	// Without "Bank" the labels file under bank 0; the later label wins.
	EXPECT_EQ(shared->name, "First");
	EXPECT_EQ(shared->data.size(), 8u);  // the second header's size is never read
	EXPECT_EQ(audio->fontTable[0].soundEffects[0]->sample, shared);
	EXPECT_EQ(audio->fontTable[1].soundEffects[0]->sample, shared);
}

TEST_F(AudioDataTest, DrumsAndInstrumentsWithEmptySlots)
{
	// One drum slot (empty), three instruments: none, one with every sound
	// and the top note in range, one with no low sound.
	SetTable(kFontTable, {{0, 0x200, 0, 0, 0x0000, 0x0301, 0}});
	// The drum list pointer is at +0, the effect list at +4 and the instrument pointers from +8;
	// data2 0x0301 gives three instruments in its high byte and one drum in its low byte.
	SetTable(kBankTable, {{0, 0, 0, 0, 0, 0, 0}});
	PutU32(bank, 0, 0x20);  // drum list
	PutU32(bank, 0x20, 0);
	PutU32(bank, 8, 0);
	PutU32(bank, 12, 0x40);
	PutU32(bank, 16, 0x80);
	PutU32(bank, 0x30, 0xFFFF0000);  // an envelope of one point: delay -1
	PutSampleHeader(0, 0x100, 4, 0);
	for (uint32_t at : {0x40u, 0x80u})
	{
		// Each instrument points to the envelope at 0x30 and gives low, normal and high sounds of
		// 8 bytes each, all on the header at 0x100, with tunings 0.5, 1.0 and 1.5.
		PutU32(bank, at + 4, 0x30);
		for (uint32_t sound = 0; sound < 3; sound++)
		{
			PutU32(bank, at + 8 + 8 * sound, 0x100);
			PutU32(bank, at + 12 + 8 * sound, std::bit_cast<uint32_t>(0.5f * float(sound + 1)));
		}
	}
	bank[0x40] = 1;
	bank[0x42] = 127;  // normalRangeHi: no high notes
	bank[0x82] = 100;
	PutU32(bank, 0x80 + 8, 0);  // no low sound
	table.assign(4, 0);

	auto audio = Parse();
	const AudioTableRecord& font = audio->fontTable.at(0);
	ASSERT_EQ(font.drums.size(), 1u);
	EXPECT_EQ(font.drums[0].sample, nullptr);
	EXPECT_TRUE(font.drums[0].envelope.empty());

	ASSERT_EQ(font.instruments.size(), 3u);
	const InstrumentRecord& none = font.instruments[0];
	EXPECT_FALSE(none.isValid);
	EXPECT_EQ(none.normalRangeHi, 0);
	EXPECT_FALSE(none.lowNotesSound || none.normalNotesSound || none.highNotesSound);

	const InstrumentRecord& top = font.instruments[1];
	EXPECT_TRUE(top.isValid);
	ASSERT_EQ(top.envelope.size(), 1u);
	EXPECT_EQ(top.envelope[0].delay, -1);
	ASSERT_TRUE(top.lowNotesSound && top.normalNotesSound);
	EXPECT_FLOAT_EQ(top.normalNotesSound->tuning, 1.0f);
	// A range top of 127 drops the high sound although its pointer is set.
	EXPECT_FALSE(top.highNotesSound.has_value());

	const InstrumentRecord& noLow = font.instruments[2];
	EXPECT_FALSE(noLow.lowNotesSound.has_value());
	ASSERT_TRUE(noLow.highNotesSound.has_value());
	EXPECT_FLOAT_EQ(noLow.highNotesSound->tuning, 1.5f);
	// All the sounds use the one header at 0x100, so only one sample is cached.
	EXPECT_EQ(audio->sampleCache.size(), 1u);
}

TEST_F(AudioDataTest, SequenceOfSizeZeroCopiesTheOneItNamesAndKeepsItsOwnFields)
{
	// Sequence 1 has size 0, so its pointer 0 names sequence 0 and it takes that sequence's 3
	// bytes, while its medium 3 stays its own.
	SetTable(kSeqTable, {{0, 3, 1, 2, 0, 0, 0}, {0, 0, 3, 0, 0, 0, 0}});
	SetTable(kBankTable, {});
	SetTable(kFontTable, {});
	// Sequence 0's font list at +4 is a count of 1 then font 7; sequence 1's at +6 is a count of
	// 0.
	PutU16(code, kSeqFontTable, 4);
	PutU16(code, kSeqFontTable + 2, 6);
	code[kSeqFontTable + 4] = 1;
	code[kSeqFontTable + 5] = 7;
	code[kSeqFontTable + 6] = 0;
	seq = {9, 8, 7, 6};

	auto audio = Parse("<Sequences><Sequence Name=\"a\"/><Sequence/></Sequences>");
	ASSERT_EQ(audio->seqData.size(), 2u);
	EXPECT_EQ(std::vector<uint8_t>(audio->seqData[1].begin(), audio->seqData[1].end()), (std::vector<uint8_t>{9, 8, 7}));
	EXPECT_EQ(audio->seqTable[1].medium, 3);
	EXPECT_EQ(audio->seqFontIds[0], (std::vector<uint32_t>{7}));
	EXPECT_TRUE(audio->seqFontIds[1].empty());
	// A "Sequence" without a name keeps its place with an empty label.
	EXPECT_EQ(audio->seqLabels, (std::vector<std::string>{"a", ""}));
	// An index past the labels gives an empty string.
	EXPECT_EQ(audio->SequenceLabel(5), "");
}

TEST_F(AudioDataTest, NegativeTableCountMeansNoEntries)
{
	// 0xFFFF is read as the signed count -1, which yields no entries instead of 65535.
	PutU16(code, kFontTable, 0xFFFF);
	SetTable(kSeqTable, {});
	SetTable(kBankTable, {});
	auto audio = Parse();
	EXPECT_TRUE(audio->fontTable.empty());
}

TEST_F(AudioDataTest, DamagedDataEndsTheRunNamingTheFile)
{
	struct Case
	{
		const char* what;
		void (*damage)(AudioDataTest&);
		const char* expected;
	};
	// An envelope at 0x70 meets only zero delays until 0xC0; 0x40 instruments from +8 overrun the
	// bank; data1's high byte picks bank 1 of a single bank; offset 0x3FF lands past code's 0x400
	// bytes; and an empty Audiotable holds no sample data.
	const Case cases[] = {
		{"envelope without a negative delay", [](AudioDataTest& t) { PutU32(t.bank, 0x44, 0x70); },
		 "outside the file 'Audiobank'"},
		{"instrument list past the file", [](AudioDataTest& t) { PutU16(t.code, kFontTable + 16 + 12, 0x4000); },
		 "outside the file 'Audiobank'"},
		{"bank index past its table", [](AudioDataTest& t) { PutU16(t.code, kFontTable + 16 + 10, 0x0100); },
		 "index 1 lies outside the sample bank table"},
		{"sequence font list past code", [](AudioDataTest& t) { PutU16(t.code, kSeqFontTable, 0x3FF); },
		 "outside the file 'code'"},
		{"missing sample data file", [](AudioDataTest& t) { t.table.clear(); }, "outside the file 'Audiotable'"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Only code and bank are reset here; table is refilled below, which undoes the previous
		// case's clear.
		code.assign(0x400, 0);
		bank.clear();
		// One instrument whose envelope at 0x70 ends at once, with one sound.
		SetTable(kFontTable, {{0, 0x100, 0, 0, 0x0000, 0x0100, 0}});
		SetTable(kBankTable, {{0, 4, 0, 0, 0, 0, 0}});
		SetTable(kSeqTable, {{0, 0, 0, 0, 0, 0, 0}});
		PutU16(code, kSeqFontTable, 2);
		PutU32(bank, 8, 0x40);
		PutU32(bank, 0x44, 0x60);
		PutU32(bank, 0x60, 0xFFFF0000);
		PutU32(bank, 0x48, 0x80);
		PutSampleHeader(0, 0x80, 4, 0);
		// Cutting the bank at 0xC0 makes that the end the damaged cases cross.
		bank.resize(0xC0);
		table.assign(4, 0);
		// The undamaged layout must parse cleanly, so each error comes from its case's one change
		// alone.
		EXPECT_EQ(ErrorOf(), "");
		c.damage(*this);
		const std::string error = ErrorOf();
		EXPECT_NE(error.find(c.expected), std::string::npos) << error;
		EXPECT_NE(error.find("[invalid-extracted-data]"), std::string::npos) << error;
	}
}
TEST_F(AudioDataTest, EntriesPointingAtOneRunShareItsBytes)
{
	// Fifteen sequences on the whole file, or on the first through size 0, and
	// a font of three instruments on one envelope: nothing is copied per entry.
	std::vector<TableEntry> sequences(15, TableEntry{0, 0x1000, 0, 0, 0, 0, 0});
	// Size 0 makes sequence 7 take sequence 0, named by its pointer, yet it still shares the same
	// run.
	sequences[7] = {0, 0, 0, 0, 0, 0, 0};
	SetTable(kSeqTable, sequences);
	SetTable(kBankTable, {{0, 0, 0, 0, 0, 0, 0}});
	SetTable(kFontTable, {{0, 0x100, 0, 0, 0x0000, 0x0300, 0}});
	seq.assign(0x1000, 0x33);
	for (uint32_t k = 0; k < 3; k++)
		PutU32(bank, 8 + 4 * k, 0x40);
	PutU32(bank, 0x44, 0x30);
	// Two points: delay 1 with arg -1, then delay -1, which ends the envelope and is kept as a
	// point.
	PutU32(bank, 0x30, 0x0001FFFF);
	PutU32(bank, 0x34, 0xFFFF0000);
	bank.resize(0x100);

	auto audio = Parse();
	ASSERT_EQ(audio->seqData.size(), 15u);
	for (const auto& bytes : audio->seqData)
	{
		EXPECT_EQ(bytes.data(), audio->audioSeqBytes.data());
		EXPECT_EQ(bytes.size(), 0x1000u);
	}
	const auto& instruments = audio->fontTable.at(0).instruments;
	ASSERT_EQ(instruments.size(), 3u);
	ASSERT_EQ(instruments[0].envelope.size(), 2u);
	EXPECT_EQ(instruments[0].envelope[0].delay, 1);
	EXPECT_EQ(instruments[0].envelope[0].arg, -1);
	// All three instruments point to 0x40 and share one cached envelope, as their equal data
	// pointers show.
	EXPECT_EQ(instruments[2].envelope.data(), instruments[0].envelope.data());
	EXPECT_EQ(audio->envelopeCache.size(), 1u);
}

TEST_F(AudioDataTest, EnvelopesOverlappingPastAFewTimesTheFileEndTheRun)
{
	// 255 instruments whose envelopes start 16 bytes apart in one run of 4096
	// points: each reads to its end, some 3.6 MiB from a 28 KiB file.
	SetTable(kSeqTable, {});
	SetTable(kBankTable, {{0, 0, 0, 0, 0, 0, 0}});
	SetTable(kFontTable, {{0, 0x7000, 0, 0, 0x0000, 0xFF00, 0}});
	// Instrument k at 0x1000 + 32k starts its envelope 16k bytes (four points) further into the
	// run, so it reads 4096 - 4k points; instrument 0 alone reads 16 KiB.
	for (uint32_t k = 0; k < 255; k++)
	{
		PutU32(bank, 8 + 4 * k, 0x1000 + 32 * k);
		PutU32(bank, 0x1000 + 32 * k + 4, 0x3000 + 16 * k);
	}
	// Every point but the last has delay 1, so only the final 0xFFFF0000 ends each envelope.
	for (uint32_t n = 0; n < 0x1000; n++)
		PutU32(bank, 0x3000 + 4 * n, n + 1 < 0x1000 ? 0x00010000 : 0xFFFF0000);

	const std::string error = ErrorOf();
	EXPECT_NE(error.find("repeat past any valid data"), std::string::npos) << error;
	EXPECT_NE(error.find("[invalid-extracted-data]"), std::string::npos) << error;
}
}  // namespace

/*
 * Tests reading message tables from a "code" file and message bytes from the extracted file, as
 * ZText (title A, 8-bit or 16-bit text) and ZTextVQ (title B, layout chosen by the file name).
 * Each test writes its own table into a per-test base folder as 8-byte big-endian entries: id,
 * text-box byte, an unused byte, segmented address. It then extracts from a new ZFile and checks
 * each record's bytes, id and box fields. Damaged tables and messages end the run with a
 * FatalError tagged invalid-extracted-data, unless that warning is lowered with
 * -Wno-error=invalid-extracted-data; then reading goes on and stops at the end of the data.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "resources/ZText.h"
#include "resources/ZTextVQ.h"

namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<uint8_t>;

// Joins the parts in order; an empty list gives an empty vector.
Bytes Concat(std::initializer_list<Bytes> parts)
{
	Bytes out;
	for (const Bytes& part : parts)
		out.insert(out.end(), part.begin(), part.end());
	return out;
}

// One 8-byte table entry: id, text-box byte, unused byte, address.
Bytes Entry(uint16_t id, uint8_t box, uint32_t address)
{
	// Both the id and the address are big-endian, and the fourth byte is always zero.
	return {uint8_t(id >> 8), uint8_t(id), box, 0,
	        uint8_t(address >> 24), uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address)};
}

Bytes Word(uint32_t address)
{
	// A lone big-endian 32-bit address, used to build the separate address table that LangOffset
	// points at.
	return {uint8_t(address >> 24), uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address)};
}

// "code" is read from the base folder outside mode "ed": each test gets its
// own folder and writes the table there.
class MessageTableTest : public ::testing::Test
{
protected:
	// Set up in SetUp to extract-XML mode with the per-test folder as base path, before any ZFile
	// is built.
	Globals globals;
	fs::path dir;
	std::unique_ptr<ZFile> file;
	tinyxml2::XMLDocument doc;

	void SetUp() override
	{
		SetWarningWords({});
		const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
		// The process id and the test name keep parallel runs and separate tests from sharing one
		// "code" file.
		dir = fs::temp_directory_path() /
		      ("vorpex-text-" + std::to_string(::getpid()) + "-" + info->name());
		fs::create_directories(dir);
		globals.runMode = ZFileMode::ExtractXml;
		// The separator is added here, and the table file is expected directly under this folder
		// as "code".
		globals.baseromPath = dir.string() + "/";
	}

	void TearDown() override { fs::remove_all(dir); }

	// Taken by value so the program name can be put in front, since Init reads its arguments like
	// a command line.
	static void SetWarningWords(std::vector<const char*> words)
	{
		words.insert(words.begin(), "vorpex");
		WarningHandler::Init(int(words.size()), words.data());
	}

	void WriteCode(const Bytes& code)
	{
		// trunc rewrites the whole file each time, so a loop can swap tables between cases without
		// leftover bytes.
		std::ofstream out(dir / "code", std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char*>(code.data()), std::streamsize(code.size()));
	}

	template <typename T>
	T* Extract(const std::string& fileName, const Bytes& data, const std::string& xml)
	{
		// The file name matters to ZTextVQ, which chooses its layout from it.
		file = std::make_unique<ZFile>(ZFileMode::ExtractXml, fileName, data);
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		auto owned = std::make_unique<T>(file.get());
		T* resource = owned.get();
		// Extraction reads the table from "code" at once, so WriteCode must come before this call.
		resource->ExtractWithXML(doc.FirstChildElement(), 0);
		file->AddResource(std::move(owned));
		return resource;
	}

	// The text of the run-ending report, or "" when the extraction went through.
	template <typename T>
	std::string ErrorOf(const std::string& fileName, const Bytes& data, const std::string& xml)
	{
		try
		{
			Extract<T>(fileName, data, xml);
		}
		catch (const FatalError& error)
		{
			// A FatalError that escapes extraction is turned into its text here; any other
			// exception still fails the test.
			return error.what();
		}
		return "";
	}
};

// A one-message table: the message at offset 0, then the terminator entry
// pointing at a lone end code behind it.
struct OneMessageCase
{
	const char* what;
	Bytes text;
	Bytes expected;
};

TEST_F(MessageTableTest, TitleA8BitControlCodesKeepTheirArguments)
{
	const OneMessageCase cases[] = {
		{"plain text ends with 0x02", {0x48, 0x69, 0x02}, {0x48, 0x69, 0x02}},
		{"a zero byte ends and is dropped", {0x48, 0x00, 0x02}, {0x48}},
		{"a colour argument of zero is kept", {0x05, 0x00, 0x41, 0x02}, {0x05, 0x00, 0x41, 0x02}},
		{"0x07 ends after its two arguments", {0x07, 0x12, 0x34, 0x41}, {0x07, 0x12, 0x34}},
		{"0x07 arguments may be zero", {0x07, 0x00, 0x00, 0x41}, {0x07, 0x00, 0x00}},
		{"an argument equal to the end code", {0x06, 0x02, 0x41, 0x02}, {0x06, 0x02, 0x41, 0x02}},
		{"0x11 takes two", {0x11, 0x00, 0x02, 0x42, 0x02}, {0x11, 0x00, 0x02, 0x42, 0x02}},
		{"0x15 takes three", {0x15, 0x02, 0x00, 0x02, 0x43, 0x00}, {0x15, 0x02, 0x00, 0x02, 0x43}},
		{"0x0C and 0x1E take one", {0x0C, 0x00, 0x1E, 0x02, 0x02}, {0x0C, 0x00, 0x1E, 0x02, 0x02}},
	};
	for (const OneMessageCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		const Bytes data = Concat({c.text, {0x02}});
		// The terminator entry points just past the message text, at the lone end code 0x02
		// appended by Concat, so it becomes a one-byte second record.
		WriteCode(Concat({Entry(0x0001, 0x23, 0x07000000), Entry(0xFFFF, 0, 0x07000000 + uint32_t(c.text.size()))}));
		ZText* text = Extract<ZText>("msg", data, R"(<Text Name="t" CodeOffset="0"/>)");
		ASSERT_EQ(text->messages.size(), 2u);
		EXPECT_EQ(text->messages[0].msg, c.expected);
		EXPECT_EQ(text->messages[0].id, 0x0001);
		// The box byte 0x23 splits into nibbles: the high one (2) is the text-box type and the low
		// one (3) the y position.
		EXPECT_EQ(text->messages[0].textboxType, 2);
		EXPECT_EQ(text->messages[0].textboxYPos, 3);
		// Taken from the address's top byte 0x07.
		EXPECT_EQ(text->messages[0].segmentId, 7u);
		EXPECT_EQ(text->messages[1].msg, Bytes{0x02});
		EXPECT_EQ(text->messages[1].id, 0xFFFF);
	}
}

TEST_F(MessageTableTest, TitleA16BitCharactersAreStoredLowByteFirst)
{
	const OneMessageCase cases[] = {
		{"a character and the end code", {0x82, 0xA0, 0x81, 0x70}, {0xA0, 0x82, 0x70, 0x81}},
		{"0x81CB ends after its argument", {0x81, 0xCB, 0x00, 0x01, 0x82, 0xA0, 0x81, 0x70},
		 {0xCB, 0x81, 0x01, 0x00}},
		{"a zero character does not end", {0x00, 0x00, 0x81, 0x70}, {0x00, 0x00, 0x70, 0x81}},
		{"0x86B3 takes two words, end codes included",
		 {0x86, 0xB3, 0x81, 0x70, 0x81, 0x70, 0x81, 0x70},
		 {0xB3, 0x86, 0x70, 0x81, 0x70, 0x81, 0x70, 0x81}},
		{"0x000B takes one", {0x00, 0x0B, 0x81, 0x70, 0x81, 0x70}, {0x0B, 0x00, 0x70, 0x81, 0x70, 0x81}},
	};
	for (const OneMessageCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The 16-bit end code 0x8170 follows the text, so the terminator record is that one
		// character, stored low byte first as 70 81.
		const Bytes data = Concat({c.text, {0x81, 0x70}});
		// The terminator here has id 0xFFFC, which also ends the table.
		WriteCode(Concat({Entry(0x0002, 0x00, 0x08000000), Entry(0xFFFC, 0, 0x08000000 + uint32_t(c.text.size()))}));
		ZText* text = Extract<ZText>("msg", data, R"(<Text Name="t" CodeOffset="0" Language="Japanese"/>)");
		ASSERT_EQ(text->messages.size(), 2u);
		EXPECT_EQ(text->messages[0].msg, c.expected);
		EXPECT_EQ(text->messages[1].msg, (Bytes{0x70, 0x81}));
	}
}

TEST_F(MessageTableTest, OnlyTheExactWordJapaneseSelects16BitText)
{
	WriteCode(Entry(0xFFFF, 0, 0));
	// The lowercase form and the one with a trailing space are not the exact word, so they stay
	// 8-bit.
	for (const char* language : {"English", "German", "japanese", "Japanese "})
	{
		SCOPED_TRACE(language);
		// As 16-bit text this would be one character 0x4102 and run on.
		ZText* text = Extract<ZText>(
			"msg", {0x41, 0x02, 0x00},
			std::string(R"(<Text Name="t" CodeOffset="0" Language=")") + language + R"("/>)");
		// A table that starts with its terminator still makes one record, holding the text at
		// address 0.
		ASSERT_EQ(text->messages.size(), 1u);
		// Read 8-bit, the message ends at 0x02 and the trailing zero byte is never reached.
		EXPECT_EQ(text->messages[0].msg, (Bytes{0x41, 0x02}));
	}
}

TEST_F(MessageTableTest, AddressesComeFromTheEntryOrFromTheSeparateTable)
{
	// Two messages; the entries' own addresses point at the second text and
	// the separate table at 0x20 swaps them back.
	const Bytes data = {0x41, 0x02, 0x42, 0x02};
	// Both entries point at 0x07000002, the second text.
	Bytes code = Concat({Entry(0x0010, 0x00, 0x07000002), Entry(0xFFFF, 0x00, 0x07000002)});
	code.resize(0x20);
	// The separate table starts at 0x20 and holds 0x07000000 then 0x07000002, one word per entry.
	code = Concat({code, Word(0x07000000), Word(0x07000002)});
	WriteCode(code);
	struct Case
	{
		const char* langOffset;
		Bytes first;
	};
	// LangOffset is read as hex: "0", "0x0" and "0x00" all equal CodeOffset and keep the entries'
	// own addresses, while "20" means 0x20 and uses the separate table.
	for (const Case& c : {Case{"0", {0x42, 0x02}}, Case{"0x0", {0x42, 0x02}}, Case{"0x00", {0x42, 0x02}},
	                      Case{"20", {0x41, 0x02}}})
	{
		SCOPED_TRACE(c.langOffset);
		ZText* text = Extract<ZText>(
			"msg", data, std::string(R"(<Text Name="t" CodeOffset="0" LangOffset=")") + c.langOffset + R"("/>)");
		ASSERT_EQ(text->messages.size(), 2u);
		EXPECT_EQ(text->messages[0].msg, c.first);
		EXPECT_EQ(text->messages[1].msg, (Bytes{0x42, 0x02}));
	}

	// "LangOffset" equal to "CodeOffset" reads the entries' own words too.
	Bytes shifted(0x10);
	// The table now starts at 0x10, and the terminator's own address points at the first text.
	shifted = Concat({shifted, Entry(0x0010, 0x00, 0x07000002), Entry(0xFFFF, 0x00, 0x07000000)});
	WriteCode(shifted);
	// Both offsets are 0x10. With them equal, the terminator's own word 0x07000000 is used, so the
	// second record is 41 02.
	ZText* text = Extract<ZText>("msg", data, R"(<Text Name="t" CodeOffset="10" LangOffset="10"/>)");
	ASSERT_EQ(text->messages.size(), 2u);
	EXPECT_EQ(text->messages[0].msg, (Bytes{0x42, 0x02}));
	EXPECT_EQ(text->messages[1].msg, (Bytes{0x41, 0x02}));
}

TEST_F(MessageTableTest, ATableThatStartsWithItsTerminatorHasOneRecord)
{
	for (uint16_t id : {uint16_t(0xFFFF), uint16_t(0xFFFC)})
	{
		// Ids 0xFFFF and 0xFFFC both end the table at once, so the entry after them is never read.
		WriteCode(Concat({Entry(id, 0x5A, 0x07000001), Entry(0x0001, 0, 0)}));
		ZText* text = Extract<ZText>("msg", {0x00, 0x43, 0x02}, R"(<Text Name="t" CodeOffset="0"/>)");
		ASSERT_EQ(text->messages.size(), 1u);
		EXPECT_EQ(text->messages[0].id, id);
		EXPECT_EQ(text->messages[0].textboxType, 5);
		// Box byte 0x5A gives type 5 and y position 10.
		EXPECT_EQ(text->messages[0].textboxYPos, 10);
		// msgOffset is the low part of the address 0x07000001, so the text starts at byte 1 and
		// the leading zero byte is skipped.
		EXPECT_EQ(text->messages[0].msgOffset, 1u);
		EXPECT_EQ(text->messages[0].msg, (Bytes{0x43, 0x02}));
	}
}

TEST_F(MessageTableTest, TitleBLayoutsFollowTheFileName)
{
	// The staff roll: no header, the y position from the table, 0x07 with
	// two arguments that go on, zero bytes kept.
	WriteCode(Concat({Entry(0x0500, 0x37, 0x07000000), Entry(0xFFFF, 0x00, 0x07000006)}));
	// The first message is 07 00 02 00 41 02. The 0x02 inside is an argument of 0x07 rather than
	// the end, and the zero bytes stay in. It ends at offset 5. The terminator's address
	// 0x07000006 is the second message.
	ZTextVQ* staff = Extract<ZTextVQ>("staff_message_data_static",
	                                  {0x07, 0x00, 0x02, 0x00, 0x41, 0x02, 0x15, 0x02, 0x02, 0x02, 0x02},
	                                  R"(<TextVQ Name="t" CodeOffset="0"/>)");
	ASSERT_EQ(staff->messages.size(), 2u);
	EXPECT_EQ(staff->messages[0].msg, (Bytes{0x07, 0x00, 0x02, 0x00, 0x41, 0x02}));
	EXPECT_EQ(staff->messages[0].textboxType, 0);
	// For this file the box byte 0x37 gives y position 7, and the type stays 0.
	EXPECT_EQ(staff->messages[0].textboxYPos, 7);
	EXPECT_EQ(staff->messages[0].icon, 0);
	// In this layout 0x15 takes three arguments (02 02 02), and the fourth 0x02 ends the message.
	EXPECT_EQ(staff->messages[1].msg, (Bytes{0x15, 0x02, 0x02, 0x02, 0x02}));

	// An ordinary file: the 11-byte header, then 8-bit text where the
	// argument of 0x14 may equal the end code.
	WriteCode(Concat({Entry(0x1234, 0xFF, 0x08000000), Entry(0xFFFF, 0x00, 0x08000000)}));
	// Header bytes in order: type 06, y position 00, icon FE, then three big-endian 16-bit fields,
	// all FFFF, and two bytes 99 99 that are not checked. The text starts at byte 11, ends with
	// the last 0xBF, and leaves out the 0x42 after it.
	ZTextVQ* ordinary = Extract<ZTextVQ>(
		"message_data_static",
		{0x06, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x99, 0x99, 0x41, 0x14, 0xBF, 0x1B, 0xBF, 0xBF,
		 0x00, 0xBF, 0x42},
		R"(<TextVQ Name="t" CodeOffset="0"/>)");
	ASSERT_EQ(ordinary->messages.size(), 2u);
	const TextMessageRecordVQ& m = ordinary->messages[0];
	EXPECT_EQ(m.textboxType, 6);
	EXPECT_EQ(m.textboxYPos, 0);
	EXPECT_EQ(m.icon, 254);
	EXPECT_EQ(m.nextMessageId, 0xFFFF);
	EXPECT_EQ(m.firstPrice, 0xFFFF);
	EXPECT_EQ(m.secondPrice, 0xFFFF);
	EXPECT_EQ(m.msg, (Bytes{0x41, 0x14, 0xBF, 0x1B, 0xBF, 0xBF, 0x00, 0xBF}));

	// The Japanese file: the 12-byte header of 16-bit fields, then 16-bit
	// text stored low byte first; an argument word may equal the end code.
	WriteCode(Concat({Entry(0x0001, 0x00, 0x08000000), Entry(0xFFFF, 0x00, 0x08000000)}));
	// The header words 0102, 0003, 0004, 0105, FFFE and 7777 give type 1 and y position 2 from the
	// first word's two bytes, then icon 3, next id 4 and the two prices. 0x7777 is not checked.
	// The text starts at byte 12 and leaves out the final 0x4141.
	ZTextVQ* jp = Extract<ZTextVQ>(
		"message_data_static_jp",
		{0x01, 0x02, 0x00, 0x03, 0x00, 0x04, 0x01, 0x05, 0xFF, 0xFE, 0x77, 0x77, 0x82, 0xA0, 0x00, 0x1F, 0x05,
		 0x00, 0x01, 0x28, 0x00, 0x00, 0x05, 0x00, 0x41, 0x41},
		R"(<TextVQ Name="t" CodeOffset="0"/>)");
	ASSERT_EQ(jp->messages.size(), 2u);
	const TextMessageRecordVQ& j = jp->messages[0];
	EXPECT_EQ(j.textboxType, 1);
	EXPECT_EQ(j.textboxYPos, 2);
	EXPECT_EQ(j.icon, 3);
	EXPECT_EQ(j.nextMessageId, 4);
	EXPECT_EQ(j.firstPrice, 0x0105);
	EXPECT_EQ(j.secondPrice, 0xFFFE);
	EXPECT_EQ(j.msg, (Bytes{0xA0, 0x82, 0x1F, 0x00, 0x00, 0x05, 0x28, 0x01, 0x00, 0x00, 0x00, 0x05}));
}

TEST_F(MessageTableTest, DamagedTablesAndMessagesAreErrorsByDefault)
{
	struct Case
	{
		const char* what;
		Bytes code;
		const char* fileName;
		Bytes data;
		const char* language;
		const char* expected;
	};
	// A null language selects ZTextVQ. The last case's code is only two bytes, too short to hold
	// even one 8-byte entry.
	const Case cases[] = {
		{"table without terminator", Concat({Entry(1, 0, 0x07000000), Entry(2, 0, 0x07000000)}), "msg",
		 {0x41, 0x02}, "English", "has no terminating entry"},
		{"message without end code", Entry(0xFFFF, 0, 0x07000000), "msg", {0x41, 0x42}, "English",
		 "has no end code"},
		{"arguments cut by the end", Entry(0xFFFF, 0, 0x07000001), "msg", {0x41, 0x15, 0x00}, "English",
		 "has no end code"},
		{"16-bit text with an odd last byte", Entry(0xFFFF, 0, 0x07000000), "msg", {0x82, 0xA0, 0x81},
		 "Japanese", "has no end code"},
		{"message past the end of the file", Entry(0xFFFF, 0, 0x07000100), "msg", {0x02}, "English",
		 "has no end code"},
		{"title-B header past the end", Entry(0xFFFF, 0, 0x07000000), "message_data_static",
		 {0x06, 0x00, 0xFE}, nullptr, "has no end code"},
		{"table outside code", {0x00, 0x01}, "msg", {0x02}, "English", "lies outside 'code'"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		WriteCode(c.code);
		const std::string error =
			c.language != nullptr
				? ErrorOf<ZText>(c.fileName, c.data,
		                         std::string(R"(<Text Name="t" CodeOffset="0" Language=")") + c.language + R"("/>)")
				: ErrorOf<ZTextVQ>(c.fileName, c.data, R"(<TextVQ Name="t" CodeOffset="0"/>)");
		EXPECT_NE(error.find(c.expected), std::string::npos) << error;
		// Every damaged case is reported under the invalid-extracted-data category, which is what
		// makes it lowerable.
		EXPECT_NE(error.find("invalid-extracted-data"), std::string::npos) << error;
	}
}

TEST_F(MessageTableTest, LoweredToAWarningDamagedDataStopsAtTheEnd)
{
	SetWarningWords({"-Wno-error=invalid-extracted-data"});

	// The table runs out after two entries; the second message has no end.
	WriteCode(Concat({Entry(1, 0x10, 0x07000000), Entry(2, 0x20, 0x07000002), {0x00, 0x03, 0x30}}));
	ZText* text = Extract<ZText>("msg", {0x41, 0x02, 0x05, 0x00, 0x42}, R"(<Text Name="t" CodeOffset="0"/>)");
	ASSERT_EQ(text->messages.size(), 2u);
	EXPECT_EQ(text->messages[0].msg, (Bytes{0x41, 0x02}));
	// The second message (0x05 with argument 00, then 0x42) has no end code and is kept up to the
	// end of the data.
	EXPECT_EQ(text->messages[1].msg, (Bytes{0x05, 0x00, 0x42}));

	// A cut argument is kept as far as the data goes; a 16-bit text keeps
	// whole characters only.
	WriteCode(Entry(0xFFFF, 0, 0x07000000));
	// 0x15 wants three arguments but only 01 and 02 follow; both are kept, and the 0x02 counts as
	// an argument, not as the end.
	text = Extract<ZText>("msg", {0x15, 0x01, 0x02}, R"(<Text Name="t" CodeOffset="0"/>)");
	EXPECT_EQ(text->messages.at(0).msg, (Bytes{0x15, 0x01, 0x02}));
	// 0x86B3 wants two words but only 0x0001 and one lone byte follow; the odd byte is dropped.
	text = Extract<ZText>("msg", {0x86, 0xB3, 0x00, 0x01, 0x00}, R"(<Text Name="t" CodeOffset="0" Language="Japanese"/>)");
	EXPECT_EQ(text->messages.at(0).msg, (Bytes{0xB3, 0x86, 0x01, 0x00}));

	// A separate address table that ends before the message table does.
	WriteCode(Concat({Entry(1, 0, 0), Entry(2, 0, 0), Entry(0xFFFF, 0, 0), Word(0x07000000), Word(0x07000000)}));
	text = Extract<ZText>("msg", {0x41, 0x02}, R"(<Text Name="t" CodeOffset="0" LangOffset="18"/>)");
	EXPECT_EQ(text->messages.size(), 2u);

	// A title-B message whose header is cut keeps zero fields and no text.
	WriteCode(Entry(0xFFFF, 0, 0x07000001));
	// From offset 1 only three bytes remain, fewer than the 11-byte header, so the record keeps
	// zero fields and no text.
	ZTextVQ* vq = Extract<ZTextVQ>("message_data_static", {0x06, 0x01, 0xFE, 0xFF}, R"(<TextVQ Name="t" CodeOffset="0"/>)");
	ASSERT_EQ(vq->messages.size(), 1u);
	EXPECT_EQ(vq->messages[0].textboxType, 0);
	EXPECT_TRUE(vq->messages[0].msg.empty());

	// A table that does not start inside "code" stays an error.
	WriteCode({0x00});
	EXPECT_NE(ErrorOf<ZText>("msg", {0x02}, R"(<Text Name="t" CodeOffset="0"/>)").find("lies outside 'code'"),
	          std::string::npos);
	// With no "code" file the report says it holds 0x0 bytes, and the error still ends the run
	// while warnings are lowered.
	fs::remove(dir / "code");
	EXPECT_NE(ErrorOf<ZText>("msg", {0x02}, R"(<Text Name="t" CodeOffset="0"/>)").find("'code' holds 0x0 bytes"),
	          std::string::npos);
}
TEST_F(MessageTableTest, EntriesSharingOneLongTextEndTheRunPastAFewTimesTheFile)
{
	// Lowered, so that a text without end code is cut and read on.
	SetWarningWords({"-Wno-error=invalid-extracted-data"});
	// Makes the given number of entries plus a terminator, all pointing at the same text at offset
	// 0.
	auto tableOf = [](int entries) {
		Bytes table;
		for (int i = 0; i < entries; i++)
			table = Concat({table, Entry(uint16_t(i + 1), 0, 0x07000000)});
		return Concat({table, Entry(0xFFFF, 0, 0x07000000)});
	};
	const Bytes letters(0x1000, 0x41);

	struct Case
	{
		const char* what;
		const char* fileName;
		Bytes data;
	};
	const Case cases[] = {
		{"8-bit text without end code", "msg", letters},
		{"8-bit text with its end code", "msg", Concat({letters, {0x02}})},
		{"title-B text after its header", "message_data_static", Concat({Bytes(11, 0), letters, {0xBF}})},
		{"staff roll text", "staff_message_data_static", Concat({letters, {0x02}})},
	};
	// A hundred entries sharing a 4 KiB text: if each were read in full, the total would pass the
	// file many times over, so every layout ends the run with a "repeat past" report even while
	// lowered.
	WriteCode(tableOf(100));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string error =
			std::string(c.fileName) == "msg"
				? ErrorOf<ZText>(c.fileName, c.data, R"(<Text Name="t" CodeOffset="0"/>)")
				: ErrorOf<ZTextVQ>(c.fileName, c.data, R"(<TextVQ Name="t" CodeOffset="0"/>)");
		EXPECT_NE(error.find("repeat past"), std::string::npos) << error;
		EXPECT_NE(error.find("invalid-extracted-data"), std::string::npos) << error;
	}

	// A few entries sharing the text, the terminator among them, read as before.
	WriteCode(tableOf(3));
	// With three entries and the terminator, all four records each hold the whole 4 KiB text with
	// its end code.
	ZText* text = Extract<ZText>("msg", Concat({letters, {0x02}}), R"(<Text Name="t" CodeOffset="0"/>)");
	ASSERT_EQ(text->messages.size(), 4u);
	for (const auto& message : text->messages)
		EXPECT_EQ(message.msg, Concat({letters, {0x02}}));
}
}  // namespace

/*
 * Checks the binary export of rooms. A room is extracted and run through the late passes as in the
 * other room tests, then written into memory by BRXExporter_Room. The bytes after the 64-byte
 * header are compared with an expected body built with Body. The source data is big-endian while
 * the written body is little-endian, and linked data is written by name under the room's parent
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "core/room/RoomFixture.h"
#include "exporter/ArchivePaths.h"
#include "exporter/RoomExporter.h"

namespace
{
// Little-endian pieces of an expected room body.
struct Body
{
	std::vector<uint8_t> bytes;

	Body& U8(uint32_t v)
	{
		bytes.push_back(uint8_t(v));
		return *this;
	}
	Body& U16(uint32_t v)
	{
		// Low byte first: U16(0x1234) appends 0x34 then 0x12, and U32 appends its low half first.
		return U8(v & 0xFF).U8((v >> 8) & 0xFF);
	}
	Body& U32(uint32_t v)
	{
		return U16(v & 0xFFFF).U16(v >> 16);
	}
	Body& Str(const std::string& text)
	{
		// A string is its length as a 32-bit value followed by its characters, with no terminator.
		// An empty string is just four zero bytes.
		U32(uint32_t(text.size()));
		bytes.insert(bytes.end(), text.begin(), text.end());
		return *this;
	}
};

void PutHalves(std::vector<uint8_t>& data, uint32_t offset, std::initializer_list<int> values)
{
	for (int v : values)
	{
		// High byte first, as the extracted file stores them. A negative value keeps its low 16
		// bits, so -6 becomes 0xFFFA.
		data[offset++] = uint8_t((v >> 8) & 0xFF);
		data[offset++] = uint8_t(v & 0xFF);
	}
}

// The room's file without its 64-byte header.
std::vector<uint8_t> ExportBody(ZRoom* room)
{
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	BRXExporter_Room().WriteResource(room, "", &writer);
	std::vector<uint8_t> bytes = stream->CopyBuffer();
	EXPECT_GE(bytes.size(), 64u);
	return std::vector<uint8_t>(bytes.begin() + 64, bytes.end());
}
}  // namespace

TEST_F(RoomTest, CameraPointsAreFoundFromTheFirstRecordsPointer)
{
	// Three records: one point, none (a null pointer), two points that
	// follow the first record's.
	std::vector<uint8_t> data(0x98);
	PutCommand(data, 0, 0x02, 3, 0x02000040);
	PutCommand(data, 8, 0x14, 0, 0);
	// Each record is four halves: a value, a point count, and a pointer split into two halves. The
	// counts 1, 0 and 2 give three 6-byte points read as one run from 0x80, the first record's
	// pointer. The third record's pointer, 0x86, is the second of those points.
	PutHalves(data, 0x40, {1, 1, 0x0200, 0x0080, 2, 0, 0, 0, 3, 2, 0x0200, 0x0086});
	PutHalves(data, 0x80, {1, 2, 3, 4, 5, -6, 7, 8, 9});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();

	Body want;
	want.U32(2).U32(0x02).U32(3);
	want.U16(1).U16(1).U16(1).U16(2).U16(3);
	want.U16(2).U16(0);
	// These are the third record's two points, with -6 written as 0xFFFA.
	want.U16(3).U16(2).U16(4).U16(5).U16(0xFFFA).U16(7).U16(8).U16(9);
	want.U32(0x14);
	EXPECT_EQ(ExportBody(room), want.bytes);
}

TEST_F(RoomTest, CameraPointNeverReadEndsTheRun)
{
	// A negative count shortens the run of points read, so the last
	// record's second point lies past it.
	std::vector<uint8_t> data(0x98);
	PutCommand(data, 0, 0x02, 3, 0x02000040);
	PutCommand(data, 8, 0x14, 0, 0);
	// Counts 1, -1 and 2 sum to two, so the run read from 0x80 holds only points 0 and 1. The
	// third record starts at point 1 (0x86) and needs point 2 as well.
	PutHalves(data, 0x40, {1, 1, 0x0200, 0x0080, 2, -1, 0, 0, 3, 2, 0x0200, 0x0086});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();

	const std::string error = ErrorOf([&] { ExportBody(room); });
	EXPECT_NE(error.find("camera point 2 of a cutscene camera list was never read"), std::string::npos) << error;
}

TEST_F(RoomTest, RoomListNamesFollowTitleAndListKind)
{
	struct Case
	{
		GameTitle title;
		const char* element;
		const char* room;
	};
	// Title B names the rooms of an alternate header after its file.
	const Case cases[] = {
		{GameTitle::VQ, R"(<AltHeader Name="ydan_sceneAlt" Offset="0x0"/>)", "ydan_file_room_01"},
		{GameTitle::VQ, R"(<Scene Name="ydan_sceneMain" Offset="0x0"/>)", "ydan_room_01"},
		{GameTitle::Kav, R"(<AltHeader Name="ydan_sceneAlt" Offset="0x0"/>)", "ydan_room_1"},
		{GameTitle::KavSW97, R"(<Scene Name="gNoSuffix" Offset="0x0"/>)", "gNoSuffix_room_1"},
	};
	for (const Case& c : cases)
	{
		globals.gameTitle = c.title;
		std::vector<uint8_t> data(0x30);
		PutCommand(data, 0, 0x04, 2, 0x02000010);
		PutCommand(data, 8, 0x14, 0, 0);
		// Two room entries, with start and end words 0x10/0x20 and 0x30/0x40.
		PutHalves(data, 0x10, {0, 0x10, 0, 0x20, 0, 0x30, 0, 0x40});
		MakeFile(data, "ydan_file");
		ZRoom* room = Extract(c.element);
		RunPasses();

		const std::string folder = GetParentFolderName(room) + "/";
		// The expected first room name is the second's with its last character turned into 0.
		// ydan_room_01 becomes ydan_room_00, and gNoSuffix_room_1 becomes gNoSuffix_room_0.
		const std::string first = std::string(c.room).substr(0, std::string(c.room).size() - 1) + "0";
		Body want;
		want.U32(2).U32(0x04).U32(2);
		want.Str(folder + first).U32(0x10).U32(0x20);
		want.Str(folder + c.room).U32(0x30).U32(0x40);
		want.U32(0x14);
		EXPECT_EQ(ExportBody(room), want.bytes) << c.element;
	}
}

TEST_F(RoomTest, SingleImageShapeWritesOneBackgroundWithZeroedFirstFields)
{
	// Header type 1, format 1, its display-list entry at 0x30 naming no
	// lists, and a single image without a source.
	std::vector<uint8_t> data(0x40);
	PutCommand(data, 0, 0x0A, 0, 0x02000010);
	PutCommand(data, 8, 0x14, 0, 0);
	// Header type 1, format 1, with the display-list entry pointer 0x02000030. The entry there is
	// all zero, so both of its list names are written as empty strings.
	PutBytes(data, 0x10, {1, 1, 0, 0, 0x02, 0, 0, 0x30});
	PutBytes(data, 0x18, {0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x01, 0x40, 0x00, 0xF0,
	                      0x05, 0x06, 0x12, 0x34, 0x56, 0x78});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	Body want;
	want.U32(2).U32(0x0A).U8(0).U8(1).U8(1).Str("").Str("");
	// One background. Its first two fields are written as 0 and its zero source word as an empty
	// string. The remaining values follow the header bytes from 0x1C on.
	want.U32(1).U16(0).U8(0).Str("").U32(0x11223344).U32(0x55667788).U16(0x0140).U16(0x00F0).U8(5).U8(6);
	want.U16(0x1234).U16(0x5678);
	// The shape ends with a byte 1 and the entry's two list names again, both empty here.
	want.U8(1).Str("").Str("");
	want.U32(0x14);
	EXPECT_EQ(ExportBody(room), want.bytes);
}

TEST_F(RoomTest, ImageShapeListNamesItsDisplayListAndTheImageHoldingEachSource)
{
	// Header type 1, format 2: a display-list entry at 0x60 naming the list
	// at 0x80, and one background entry at 0xB0 whose source is the JPEG
	// at 0x180.
	std::vector<uint8_t> data(0x200);
	PutCommand(data, 0, 0x0A, 0, 0x02000010);
	PutCommand(data, 8, 0x14, 0, 0);
	PutCommand(data, 0x80, 0xDF, 0, 0);
	PutBytes(data, 0x10, {1, 2, 0, 0, 0x02, 0, 0, 0x60, 1, 0, 0, 0, 0x02, 0, 0, 0xB0});
	PutBytes(data, 0x60, {0x02, 0, 0, 0x80, 0, 0, 0, 0});
	PutBytes(data, 0xB0, {0x01, 0x07, 9, 0, 0x02, 0, 0x01, 0x80, 0xA0, 0, 0, 1, 0xB0, 0, 0, 2, 0x01, 0x40, 0, 0xF0,
	                      2, 3, 0x80, 0, 0xFF, 0xFF});
	PutBytes(data, 0x180, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1,
	                       0, 1, 0, 0, 0xFF, 0xDB, 0x12, 0x34, 0xFF, 0xD9});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	const DeclarationRecord* list = file->FindDeclaration(0x80);
	const DeclarationRecord* image = file->FindDeclaration(0x180);
	ASSERT_NE(list, nullptr);
	ASSERT_NE(image, nullptr);
	const std::string folder = GetParentFolderName(room) + "/";
	Body want;
	// The entry at 0x60 names the list at 0x80 first and no second list, so only the first string
	// carries a path.
	want.U32(2).U32(0x0A).U8(0).U8(1).U8(2).Str(folder + list->name).Str("");
	// The source pointer 0x02000180 resolves to the image declared there, written by name under
	// the room's folder.
	want.U32(1).U16(0x0107).U8(9).Str(folder + image->name).U32(0xA0000001).U32(0xB0000002);
	want.U16(0x0140).U16(0x00F0).U8(2).U8(3).U16(0x8000).U16(0xFFFF);
	want.U8(1).Str(folder + list->name).Str("");
	want.U32(0x14);
	EXPECT_EQ(ExportBody(room), want.bytes);
}

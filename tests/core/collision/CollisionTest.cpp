/*
 * Tests how collision headers and standalone collision records are extracted from big-endian data
 * built in memory, which declarations they add to the file, and the little-endian body the
 * collision exporter writes. Each test builds bytes with Data and PutHeader and passes them to
 * Extract. Extract creates the resource through the file's element factory, extracts it and then
 * declares its references. The test then checks the read fields, the declarations found by offset,
 * and the exporter output after its 64-byte prefix. SetUp gives every test fresh Globals with the
 * VQ title, and the fixture keeps the ZFile alive so resources and declarations can still be read
 * after Extract returns.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/TestSupport.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZFileInternal.h"
#include "exporter/CollisionExporter.h"
#include "scenes/CollisionElements.h"
#include "scenes/ZCollisionHeader.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Bytes appended in a chosen byte order: big-endian for game data,
// little-endian for what the exporter must write.
struct Data
{
	// The accumulated buffer; little picks the byte order that U16 and U32 use.
	Bytes bytes;
	bool little = false;

	Data& U8(uint32_t value)
	{
		bytes.push_back(uint8_t(value));
		return *this;
	}
	// Only the low byte of each shifted value is kept, so bits above 16 are dropped: big-endian
	// U16(0x12345) writes 0x23, 0x45.
	Data& U16(uint32_t value) { return little ? U8(value).U8(value >> 8) : U8(value >> 8).U8(value); }
	Data& U32(uint32_t value)
	{
		// The two halves are ordered by the same flag, so little-endian U32(0x11223344) writes 44
		// 33 22 11.
		return little ? U16(value & 0xFFFF).U16(value >> 16) : U16(value >> 16).U16(value & 0xFFFF);
	}
	Data& Fill(size_t count)
	{
		bytes.insert(bytes.end(), count, 0);
		return *this;
	}
	Data& To(size_t offset)
	{
		// Pads with zeros up to an absolute offset. The check fails if earlier writes already
		// passed that offset, because resize would then cut them off.
		EXPECT_LE(bytes.size(), offset);
		bytes.resize(offset, 0);
		return *this;
	}
};

// A writer for the bytes the exporter is expected to produce.
Data LE()
{
	Data d;
	d.little = true;
	return d;
}

// Header fields as stored in the data. Pointers carry 0x02 in their top byte, and the tests find
// what they point to at the offset in the low bits, so 0x02000030 is looked up at 0x30.
struct HeaderFields
{
	std::vector<int16_t> bounds {0, 0, 0, 0, 0, 0};
	uint16_t numVertices = 0;
	uint32_t vertices = 0;
	uint16_t numPolygons = 0;
	uint32_t polygons = 0;
	uint32_t surfaceTypes = 0;
	uint32_t cameraData = 0;
	uint16_t numWaterBoxes = 0;
	uint32_t waterBoxes = 0;
};

// Writes 44 bytes: six bounds (12), then three groups of count, pad and pointer (8 each), then the
// surface-type and camera pointers (8). This is the size the header's declaration reports.
void PutHeader(Data& d, const HeaderFields& h)
{
	for (int16_t b : h.bounds)
		d.U16(uint16_t(b));
	// Each 16-bit count is followed by a zero pad, so the pointer after it sits on a 4-byte
	// boundary.
	d.U16(h.numVertices).U16(0).U32(h.vertices);
	d.U16(h.numPolygons).U16(0).U32(h.polygons);
	d.U32(h.surfaceTypes).U32(h.cameraData);
	d.U16(h.numWaterBoxes).U16(0).U32(h.waterBoxes);
}

class CollisionTest : public testing::Test
{
protected:
	std::unique_ptr<Globals> globals;
	std::unique_ptr<ZFile> file;
	// Kept as a member because the element passed to the resource points into this document.
	tinyxml2::XMLDocument doc;

	void SetUp() override
	{
		globals = std::make_unique<Globals>();
		const char* argv[] = {"vorpex"};
		// Warnings need the handler set up; it gets only a program name.
		WarningHandler::Init(1, argv);
		// Every test starts as VQ; the early-title test switches before extracting.
		globals->gameTitle = GameTitle::VQ;
	}

	// Makes the resource of an element the way a file's parser does, then
	// runs its declaration step.
	ZResource* Extract(const Bytes& data, const std::string& xml, uint32_t offset = 0)
	{
		// The file is rebuilt on every call, which destroys the previous file and the resources it
		// owns. A pointer from an earlier call must not be used after the next one.
		file = std::make_unique<ZFile>(ZFileMode::ExtractXml, "scene_file", data, 2);
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = doc.FirstChildElement();
		// The factory is chosen by the element's tag name; at() throws for a tag with no factory.
		std::unique_ptr<ZResource> owned = ZFile::ElementFactories().at(element->Name())(file.get());
		ZResource* resource = file->AddResource(std::move(owned));
		GuardDataReads(file.get(), resource, [&] { resource->ExtractWithXML(element, offset); });
		// Declaration runs only after extraction, because the declared bodies and counts come from
		// the fields that extraction read.
		GuardDataReads(file.get(), resource, [&] { resource->DeclareReferences(file->GetInputFileName()); });
		return resource;
	}

	ZCollisionHeader* Header(const Bytes& data, uint32_t offset = 0)
	{
		// Every header test uses the name gCol, which is where the default array names such as
		// gColVertices come from.
		auto* header = dynamic_cast<ZCollisionHeader*>(Extract(data, "<Collision Name=\"gCol\"/>", offset));
		EXPECT_NE(header, nullptr);
		return header;
	}

	const DeclarationRecord& Decl(uint32_t offset) const
	{
		// Throws instead of returning null, so a missing declaration fails the test with its
		// offset named rather than crashing.
		const DeclarationRecord* record = file->FindDeclaration(offset);
		if (record == nullptr)
			throw std::runtime_error("no declaration at " + std::to_string(offset));
		return *record;
	}

	bool HasDeclarationOfType(const std::string& typeName) const
	{
		for (const auto& [offset, record] : file->GetDeclarations())
		{
			if (record->typeName == typeName)
				return true;
		}
		return false;
	}

	static Bytes Body(ZResource* res)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		// The exporter writes into a memory stream. The first 64 bytes come before the resource's
		// body and are dropped, so tests compare only the body.
		BRXExporter_Collision().WriteResource(res, "", &writer);
		Bytes bytes = stream->CopyBuffer();
		return Bytes(bytes.begin() + 64, bytes.end());
	}
};

// Header, three vertices, two polygons naming surface types 0 and 2, three
// surface types, two water boxes; no camera data.
Bytes FullHeaderData()
{
	// Layout: header 0x00–0x2B, three 6-byte vertices at 0x30, two 16-byte polygons at 0x48, three
	// 8-byte surface types at 0x68, two 16-byte water boxes at 0x80.
	Data d;
	HeaderFields h;
	h.bounds = {-100, 0, -200, 300, 50, 400};
	h.numVertices = 3;
	h.vertices = 0x02000030;
	h.numPolygons = 2;
	h.polygons = 0x02000048;
	h.surfaceTypes = 0x02000068;
	h.numWaterBoxes = 2;
	h.waterBoxes = 0x02000080;
	PutHeader(d, h);
	// 0xFFFE reads as -2. The second vertex, 0x7FFF, 0x8000, 0, renders as 32767, -32768, 0.
	d.To(0x30).U16(1).U16(0xFFFE).U16(3).U16(0x7FFF).U16(0x8000).U16(0).U16(10).U16(20).U16(30);
	d.To(0x48);
	for (uint32_t w : {0, 1, 2, 3, 4, 5, 6, 7})
		d.U16(w);
	// The second polygon's first word is 2 and the first polygon's is 0. Surface types 0 through 2
	// are therefore read, three in all.
	for (uint32_t w : {2, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0xFFFF})
		d.U16(w);
	d.U32(0x00000001).U32(0x000007C0).U32(0x20000000).U32(0x00000002).U32(0xDEADBEEF).U32(0x12345678);
	// 0xFF00 reads as coordinate -256. A zero pad precedes the 32-bit properties word.
	d.U16(0xFF00).U16(-20 & 0xFFFF).U16(30).U16(40).U16(50).U16(0).U32(0x00000108);
	d.U16(1).U16(2).U16(3).U16(4).U16(5).U16(0).U32(0x8000FFFF);
	return d.bytes;
}
}  // namespace

TEST_F(CollisionTest, HeaderReadsEveryArrayAndDeclaresEach)
{
	ZCollisionHeader* col = Header(FullHeaderData());
	EXPECT_EQ(col->bounds[0], -100);
	EXPECT_EQ(col->bounds[5], 400);
	ASSERT_EQ(col->vertices.size(), 3u);
	EXPECT_EQ(col->vertices[1].RenderBody(), " 32767, -32768,      0");
	ASSERT_EQ(col->polygons.size(), 2u);
	EXPECT_EQ(col->polygons[1].words[7], 0xFFFF);
	// The highest surface index is 2, so three are read.
	ASSERT_EQ(col->surfaceTypes.size(), 3u);
	EXPECT_EQ(col->surfaceTypes[2].words[0], 0xDEADBEEF);
	ASSERT_EQ(col->waterBoxes.size(), 2u);
	EXPECT_EQ(col->waterBoxes[0].coords[0], -256);
	EXPECT_EQ(col->waterBoxes[1].properties, int32_t(0x8000FFFF));
	EXPECT_EQ(col->cameraData, nullptr);

	EXPECT_EQ(Decl(0).typeName, "CollisionHeader");
	// Matches the 44 bytes PutHeader writes.
	EXPECT_EQ(Decl(0).size, 44u);
	struct Expected
	{
		uint32_t offset;
		const char* name;
		const char* type;
		uint64_t size;
		uint64_t count;
	};
	// Each size is the item count times the item size: 3×6=18, 2×16=32, 3×8=24, 2×16=32.
	for (const Expected& e : {Expected {0x30, "gColVertices", "Vec3s", 18, 3},
	                          Expected {0x48, "gColPolygons", "CollisionPoly", 32, 2},
	                          Expected {0x68, "gColSurfaceType", "SurfaceType", 24, 3},
	                          Expected {0x80, "gColWaterBoxes", "WaterBox", 32, 2}})
	{
		SCOPED_TRACE(e.name);
		const DeclarationRecord& record = Decl(e.offset);
		EXPECT_EQ(record.name, e.name);
		EXPECT_EQ(record.typeName, e.type);
		EXPECT_EQ(record.size, e.size);
		EXPECT_EQ(record.arrayItemCount, e.count);
		EXPECT_TRUE(record.isArray);
	}
	EXPECT_EQ(Decl(0x68).body, "\t{0x00000001, 0x000007C0},\t{0x20000000, 0x00000002},\t{0xDEADBEEF, 0x12345678},");
	// The camera pointer is 0, so no camera list is read or declared.
	EXPECT_FALSE(HasDeclarationOfType("BgCamInfo"));

	// The file's header names the resource by its archive path.
	EXPECT_TRUE(col->HasArchivePathDefine());
}

TEST_F(CollisionTest, ExportWritesEveryListInOrderWithSurfaceWordsSwapped)
{
	ZCollisionHeader* col = Header(FullHeaderData());
	// Expected body: each list becomes a 32-bit count followed by its items, with the bounds first
	// and no header pointers.
	Data e = LE();
	for (int16_t b : {-100, 0, -200, 300, 50, 400})
		e.U16(uint16_t(b));
	e.U32(3).U16(1).U16(0xFFFE).U16(3).U16(0x7FFF).U16(0x8000).U16(0).U16(10).U16(20).U16(30);
	e.U32(2);
	for (uint32_t w : {0, 1, 2, 3, 4, 5, 6, 7, 2, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0xFFFF})
		e.U16(w);
	// Each surface type's two words are written in swapped order, so 0x7C0 comes before 1.
	e.U32(3).U32(0x000007C0).U32(0x00000001).U32(0x00000002).U32(0x20000000).U32(0x12345678).U32(0xDEADBEEF);
	e.U32(0).U32(0);  // no camera entries, no positions
	// Water boxes lose their 16-bit pad: five coordinates, then the properties word.
	e.U32(2).U16(0xFF00).U16(0xFFEC).U16(30).U16(40).U16(50).U32(0x108);
	e.U16(1).U16(2).U16(3).U16(4).U16(5).U32(0x8000FFFF);
	EXPECT_EQ(Body(col), e.bytes);
}

TEST_F(CollisionTest, HeaderWithoutPolygonsReadsAndWritesOneSurfaceType)
{
	Data d;
	HeaderFields h;
	h.surfaceTypes = 0x02000030;
	PutHeader(d, h);
	// With no polygons the highest surface index counts as 0, so exactly one surface type is read.
	d.To(0x30).U32(0xAAAA0001).U32(0xBBBB0002);
	ZCollisionHeader* col = Header(d.bytes);
	ASSERT_EQ(col->surfaceTypes.size(), 1u);
	EXPECT_EQ(Decl(0x30).arrayItemCount, 1u);
	EXPECT_EQ(Decl(0x30).body, "\t{0xAAAA0001, 0xBBBB0002},");

	Data e = LE();
	// Zero bounds, zero vertices, zero polygons, one surface type with its words swapped, then
	// zero camera entries, zero positions and zero water boxes.
	e.Fill(12).U32(0).U32(0).U32(1).U32(0xBBBB0002).U32(0xAAAA0001).U32(0).U32(0).U32(0);
	EXPECT_EQ(Body(col), e.bytes);
}

// Camera entries and positions: where the list ends and where its positions
// lie follow from the other arrays and from the entries' pointers.
TEST_F(CollisionTest, CameraListAfterEveryArrayEndsWhereEntriesStopLookingLikeEntries)
{
	// Entries pointing below the list: positions from the lowest pointer up
	// to the list.
	Data d;
	HeaderFields h;
	h.surfaceTypes = 0x02000030;
	h.cameraData = 0x02000048;
	PutHeader(d, h);
	// Surface type at 0x30, two 6-byte positions at 0x38–0x43, four pad bytes, then the camera
	// list at 0x48.
	d.To(0x30).U32(1).U32(2);
	d.U16(10).U16(20).U16(30).U16(-1 & 0xFFFF).U16(-2 & 0xFFFF).U16(-3 & 0xFFFF).Fill(4);
	// Each entry holds a type, a count and a pointer into the positions; 0x3E is the second
	// position, 6 bytes after 0x38.
	d.U16(0).U16(1).U32(0x02000038);
	d.U16(0x0002).U16(1).U32(0x0200003E);
	d.U16(0x0005).U16(0).U32(0x06000000);  // the fifth byte is not 2
	ZCollisionHeader* col = Header(d.bytes);

	ASSERT_NE(col->cameraData, nullptr);
	ASSERT_EQ(col->cameraData->entries.size(), 2u);
	ASSERT_EQ(col->cameraData->positions.size(), 2u);
	EXPECT_EQ(col->cameraData->positions[1].z, -3);
	EXPECT_EQ(Decl(0x48).typeName, "BgCamInfo");
	EXPECT_EQ(Decl(0x48).name, "gColCamDataList");
	// Two 8-byte entries.
	EXPECT_EQ(Decl(0x48).size, 16u);
	EXPECT_EQ(Decl(0x48).body,
	          "    { 0x0000, 1, &gColCamPosData[0] },\n    { 0x0002, 1, &gColCamPosData[1] },");
	EXPECT_EQ(Decl(0x38).typeName, "Vec3s");
	EXPECT_EQ(Decl(0x38).name, "gColCamPosData");
	EXPECT_EQ(Decl(0x38).body, "\t{     10,     20,     30 },\n\t{     -1,     -2,     -3 },");

	Data e = LE();
	// Zero bounds, no vertices or polygons, one surface type with its words swapped (2, then 1).
	e.Fill(12).U32(0).U32(0).U32(1).U32(2).U32(1);
	// Exported entries replace their pointer with a position index: 0x38 becomes 0 and 0x3E
	// becomes 1.
	e.U32(2).U16(0).U16(1).U32(0).U16(2).U16(1).U32(1);
	e.U32(2).U16(10).U16(20).U16(30).U16(0xFFFF).U16(0xFFFE).U16(0xFFFD);
	e.U32(0);
	EXPECT_EQ(Body(col), e.bytes);
}

TEST_F(CollisionTest, CameraEntriesPointingPastTheListTakePositionsThroughTheHighestOne)
{
	Data d;
	HeaderFields h;
	h.surfaceTypes = 0x02000030;
	h.cameraData = 0x02000038;
	PutHeader(d, h);
	d.To(0x30).U32(1).U32(2);
	// The list runs 0x38–0x47, so positions start at 0x48. The second entry's 0x4E is position
	// index 1.
	d.U16(0x0003).U16(2).U32(0x02000048);
	d.U16(0x0001).U16(1).U32(0x0200004E);
	// Four positions: the first byte of the first is not 0, which ends the
	// walk.
	for (int v : {1000, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
		d.U16(v);
	ZCollisionHeader* col = Header(d.bytes);

	ASSERT_NE(col->cameraData, nullptr);
	ASSERT_EQ(col->cameraData->entries.size(), 2u);
	// From the end of the list through the three components at 0x4E.
	ASSERT_EQ(col->cameraData->positions.size(), 4u);
	EXPECT_EQ(col->cameraData->positions[3].x, 10);
	EXPECT_EQ(Decl(0x38).body, "    { 0x0003, 2, &gColCamPosData[0] },\n    { 0x0001, 1, &gColCamPosData[1] },");
	// Four positions of 6 bytes each make 24.
	EXPECT_EQ(Decl(0x48).arrayItemCount, 4u);
	EXPECT_EQ(Decl(0x48).size, 24u);
}

TEST_F(CollisionTest, CameraEdgesOfTheData)
{
	// The walk stops at the end of the data; positions below the list.
	{
		Data d;
		HeaderFields h;
		h.surfaceTypes = 0x02000030;
		h.cameraData = 0x0200003E;
		PutHeader(d, h);
		// Surface type at 0x30, one position at 0x38, then the list at 0x3E.
		d.To(0x30).U32(1).U32(2).U16(7).U16(8).U16(9);
		d.U16(0).U16(1).U32(0x02000038);
		d.U16(0).U16(1);  // half an entry at the end
		ZCollisionHeader* col = Header(d.bytes);
		ASSERT_NE(col->cameraData, nullptr);
		EXPECT_EQ(col->cameraData->entries.size(), 1u);
		EXPECT_EQ(col->cameraData->positions.size(), 1u);
	}
	// A list cut short at a pointer out of segment 2 after a pointer below it:
	// the positions' span is negative, so there are none.
	{
		Data d;
		HeaderFields h;
		h.surfaceTypes = 0x02000060;
		h.cameraData = 0x02000030;
		PutHeader(d, h);
		d.To(0x30).U16(0).U16(1).U32(0x02000010).U16(0).U16(1).U32(0x06000000);
		// Pads to 0x68 so that the surface type at 0x60 lies inside the data.
		d.To(0x68);
		ZCollisionHeader* col = Header(d.bytes);
		ASSERT_NE(col->cameraData, nullptr);
		EXPECT_EQ(col->cameraData->entries.size(), 1u);
		EXPECT_TRUE(col->cameraData->positions.empty());
		EXPECT_FALSE(HasDeclarationOfType("Vec3s"));
	}
	// A list bounded by the header that follows it, so it is not walked; a
	// type from 0x8000 prints as a negative value and a null pointer as NULL.
	{
		Data d;
		// The list sits at 0x30 and the header follows at 0x40, which bounds the list at two
		// 8-byte entries.
		d.To(0x30).U16(0x8000).U16(2).U32(0x02000010).U16(0x0001).U16(1).U32(0);
		HeaderFields h;
		h.cameraData = 0x02000030;
		PutHeader(d, h);
		ZCollisionHeader* col = Header(d.bytes, 0x40);
		ASSERT_NE(col->cameraData, nullptr);
		EXPECT_EQ(Decl(0x30).body, "    { 0xFFFF8000, 2, &gColCamPosData[0] },\n    { 0x0001, 1, NULL },");
		// Positions run from 0x10 up to the list at 0x30: 32 bytes / 6 = 5 whole positions.
		EXPECT_EQ(Decl(0x10).arrayItemCount, 5u);
		const Bytes body = Body(col);
		Data e = LE();
		e.U32(2).U16(0x8000).U16(2).U32(0).U16(1).U16(1).U32(0).U32(5);
		// Skips the 32 bytes of lists that come before the camera list; the position count 5
		// follows the two entries.
		EXPECT_EQ(Bytes(body.begin() + 32, body.begin() + 32 + long(e.bytes.size())), e.bytes);
	}
}

TEST_F(CollisionTest, EarlyTitleAPacksWaterBoxesAndSignExtendsTheirProperties)
{
	// Under this title each water box takes 12 bytes, with the properties in its sixth 16-bit
	// word.
	globals->gameTitle = GameTitle::KavSW97;
	Data d;
	HeaderFields h;
	h.surfaceTypes = 0x02000030;
	h.numWaterBoxes = 2;
	h.waterBoxes = 0x02000038;
	PutHeader(d, h);
	d.To(0x30).U32(0).U32(0);
	d.U16(1).U16(2).U16(3).U16(4).U16(5).U16(0x8001);
	d.U16(6).U16(7).U16(8).U16(9).U16(10).U16(0x7FFF);
	ZCollisionHeader* col = Header(d.bytes);
	ASSERT_EQ(col->waterBoxes.size(), 2u);
	// 0x8001 is sign-extended to 0xFFFF8001; 0x7FFF stays positive.
	EXPECT_EQ(col->waterBoxes[0].properties, int32_t(0xFFFF8001));
	EXPECT_EQ(col->waterBoxes[1].coords[0], 6);
	EXPECT_EQ(col->waterBoxes[1].properties, 0x7FFF);
	EXPECT_EQ(col->waterBoxes[0].RenderBody(), "1, 2, 3, 4, 5, 0xFFFF8001");
	// The declaration keeps 16 bytes a box.
	EXPECT_EQ(Decl(0x38).size, 32u);

	const Bytes body = Body(col);
	Data e = LE();
	// The export writes the same layout as other titles: five coordinates and a 32-bit properties
	// word.
	e.U32(2).U16(1).U16(2).U16(3).U16(4).U16(5).U32(0xFFFF8001).U16(6).U16(7).U16(8).U16(9).U16(10).U32(0x7FFF);
	ASSERT_GE(body.size(), e.bytes.size());
	EXPECT_EQ(Bytes(body.end() - long(e.bytes.size()), body.end()), e.bytes);
}

// Counts from the data are checked against the data before anything is
// read or allocated.
TEST_F(CollisionTest, CountsReachingPastTheDataEndTheRun)
{
	struct Case
	{
		const char* what;
		std::function<void(HeaderFields&)> change;
		const char* message;
	};
	// Each case makes one count or pointer reach past the 0x40 bytes of data. For example, 0xFFFF
	// vertices at 6 bytes each, or 3 polygons of 16 bytes from 0x30. The camera case sets no
	// count. Instead, its list is bounded only by the polygon pointer 80000 bytes further on,
	// which is room for 10000 eight-byte entries.
	const std::vector<Case> cases = {
		{"vertices", [](HeaderFields& h) { h.numVertices = 0xFFFF, h.vertices = 0x02000030; },
	     "collision vertices lie outside the file's data"},
		{"polygons", [](HeaderFields& h) { h.numPolygons = 3, h.polygons = 0x02000030; },
	     "collision polygons lie outside the file's data"},
		{"water boxes", [](HeaderFields& h) { h.numWaterBoxes = 0xFFFF, h.waterBoxes = 0x02000030; },
	     "collision water boxes lie outside the file's data"},
		{"surface types", [](HeaderFields& h) { h.surfaceTypes = 0x02FFFFF8; },
	     "collision surface types lie outside the file's data"},
		{"camera data", [](HeaderFields& h) { h.cameraData = 0x02000030, h.polygons = 0x02000000 + 0x30 + 80000; },
	     "collision camera data holds too many entries"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Data d;
		HeaderFields h;
		c.change(h);
		PutHeader(d, h);
		d.To(0x40);
		// The error text is checked separately; stderr carries the line that names the resource.
		testing::internal::CaptureStderr();
		const std::string text = ErrorOf([&] { Header(d.bytes); });
		const std::string context = testing::internal::GetCapturedStderr();
		EXPECT_NE(text.find(c.message), std::string::npos) << text;
		EXPECT_NE(text.find("invalid-extracted-data"), std::string::npos) << text;
		EXPECT_NE(context.find("resource 'gCol'"), std::string::npos) << context;
	}

	// A polygon naming a far surface type asks for that many.
	Data d;
	HeaderFields h;
	h.numPolygons = 1;
	h.polygons = 0x02000030;
	h.surfaceTypes = 0x02000040;
	PutHeader(d, h);
	// The polygon's first word, 0xFFFF, asks for 65536 surface types of 8 bytes from 0x40, but the
	// data ends at 0x48.
	d.To(0x30).U16(0xFFFF).Fill(14).Fill(8);
	const std::string text = ErrorOf([&] { Header(d.bytes); });
	EXPECT_NE(text.find("collision surface types lie outside"), std::string::npos) << text;

	// A header cut by the end of the data.
	const std::string cut = ErrorOf([&] { Header(Bytes(0x20)); });
	EXPECT_NE(cut.find("invalid-extracted-data"), std::string::npos) << cut;
}

TEST_F(CollisionTest, RecordsStandingAloneDeclareThemselvesWithTheirLine)
{
	Data d;
	// Eight 16-bit words at 0x10, read differently by each record type.
	d.Fill(0x10).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).U16(7).U16(0xABCD);
	const Bytes data = d.bytes;
	struct Case
	{
		const char* xml;
		const char* type;
		uint64_t size;
		const char* body;
		const char* defaultName;
	};
	for (const Case& c :
	     {Case {"<CollisionPoly Name=\"gPoly\"/>", "CollisionPoly", 16,
	            "{0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0xABCD}", "preCollisionPoly_000010"},
	      Case {"<SurfaceType Name=\"gPoly\"/>", "SurfaceType", 8, "{0x00010002, 0x00030004}", "preSurfaceType_000010"},
	      Case {"<Waterbox Name=\"gPoly\"/>", "WaterBox", 16, "1, 2, 3, 4, 5, 0x0007ABCD", "preWaterBoxes_000010"}})
	{
		SCOPED_TRACE(c.type);
		ZResource* record = Extract(data, c.xml, 0x10);
		EXPECT_EQ(Decl(0x10).name, "gPoly");
		EXPECT_EQ(Decl(0x10).typeName, c.type);
		EXPECT_EQ(Decl(0x10).size, c.size);
		EXPECT_EQ(Decl(0x10).body, c.body);
		EXPECT_FALSE(record->HasArchivePathDefine());

		// Without a name the default names the declaration only.
		record->SetName("");
		// The default name is the prefix, the type and the six-digit hex offset.
		record->DeclareReferences("pre");
		EXPECT_EQ(Decl(0x10).name, c.defaultName);
		EXPECT_EQ(record->GetName(), "");
	}
}

TEST_F(CollisionTest, ArraysHoldCollisionRecords)
{
	Data d;
	for (int i = 0; i < 2; i++)
		d.U32(0x10 + i).U32(0x20 + i);
	// An Array element with Count 2 and a SurfaceType child declares one array of that record
	// type.
	ZResource* array = Extract(d.bytes, "<Array Name=\"gSurfaces\" Count=\"2\"><SurfaceType/></Array>");
	EXPECT_EQ(Decl(0).typeName, "SurfaceType");
	EXPECT_EQ(Decl(0).arrayItemCount, 2u);
	// Items are joined with ",\n" and no trailing comma, unlike the header's arrays, where each
	// item ends with a comma.
	EXPECT_EQ(array->RenderBody(), "\t{0x00000010, 0x00000020},\n\t{0x00000011, 0x00000021}");
}

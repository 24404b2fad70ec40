/*
 * Tests for limb, limb-table and skeleton resources. Each test writes big-endian words into a byte
 * buffer for segment 6 and builds a ZFile over it. It then extracts resources from one-element XML
 * snippets at chosen offsets and calls DeclareAllReferences. Finally it checks declaration names,
 * the order resources were added, rendered bodies, header enum text, exported bytes or the error
 * thrown. Each test fills the bytes before MakeFile and calls MakeFile again after changing them,
 * so every extraction reads a file built from the bytes it needs.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Stream.h"
#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/SkeletonExporters.h"
#include "models/ZLimb.h"
#include "models/ZLimbTable.h"
#include "models/ZSkeleton.h"

namespace
{
constexpr uint32_t kSegment = 6;

// Puts the segment number in the top byte of an offset, giving the segment address the file's
// pointers use.
uint32_t Seg(uint32_t offset)
{
	// Example: Seg(0x180) is (6 << 24) | 0x180 = 0x06000180.
	return (kSegment << 24) | offset;
}

// A file of segment 6 filled by the test with big-endian values, and
// resources made from XML snippets the way the file's own parser makes them.
class LimbSkeletonTest : public ::testing::Test
{
protected:
	Globals globals;
	// Zero-filled, so any field a test leaves alone reads as 0 or a null pointer. Put8 writes
	// through at(), so an offset past the end throws std::out_of_range instead of writing out of
	// bounds.
	std::vector<uint8_t> bytes = std::vector<uint8_t>(0x600);
	std::unique_ptr<ZFile> file;
	std::vector<std::unique_ptr<tinyxml2::XMLDocument>> docs;

	void SetUp() override
	{
		const char* argv[] = {"vorpex"};
		// Initialised before each test with a one-entry argument list that holds only a program
		// name.
		WarningHandler::Init(1, argv);
	}

	void Put8(uint32_t offset, uint8_t value) { bytes.at(offset) = value; }
	void Put16(uint32_t offset, uint16_t value)
	{
		// High byte first, so Put16(0x10, 0x1234) writes 0x12 then 0x34.
		Put8(offset, value >> 8);
		Put8(offset + 1, value & 0xFF);
	}
	void Put32(uint32_t offset, uint32_t value)
	{
		Put16(offset, value >> 16);
		Put16(offset + 2, value & 0xFFFF);
	}
	void PutFloat(uint32_t offset, float value)
	{
		uint32_t bits;
		// Copies the IEEE-754 bits; 1.5f is 0x3FC00000, stored as 3F C0 00 00.
		std::memcpy(&bits, &value, 4);
		Put32(offset, bits);
	}
	// The end-of-list command: a list of one command.
	void PutEndDList(uint32_t offset) { Put32(offset, 0xDF000000); }

	// Replaces any earlier file, and with it every resource that file owned.
	void MakeFile() { file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, "obj", bytes, kSegment); }

	ZResource* Extract(const std::string& xml, uint32_t offset)
	{
		// Each parsed document stays in docs for the whole test, so the element handed to
		// ExtractWithXML stays valid.
		docs.push_back(std::make_unique<tinyxml2::XMLDocument>());
		EXPECT_EQ(docs.back()->Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = docs.back()->FirstChildElement();
		// The factory is looked up by element name; at() throws std::out_of_range for a name with
		// no factory.
		std::unique_ptr<ZResource> owned = ZFile::ElementFactories().at(element->Name())(file.get());
		ZResource* resource = owned.get();
		// Extraction runs before the file takes ownership, so a throw here destroys the resource
		// without adding it.
		resource->ExtractWithXML(element, offset);
		file->AddResource(std::move(owned));
		// The pointer stays usable because the file now owns the resource.
		return resource;
	}

	// Builds a fresh file each time, so cases do not see each other's resources. Returns the
	// FatalError text, or "" when the element is accepted. Other exception types propagate to the
	// test.
	std::string ErrorOf(const std::string& xml)
	{
		MakeFile();
		try
		{
			Extract(xml, 0);
		}
		catch (const FatalError& error)
		{
			return error.what();
		}
		return "";
	}

	std::string DeclName(uint32_t offset) const
	{
		const DeclarationRecord* record = file->FindDeclaration(offset);
		return record != nullptr ? record->name : "<none>";
	}

	// Lists names in the file's order, which the tests use to check the order resources were
	// handed to the file.
	std::vector<std::string> ResourceNames() const
	{
		std::vector<std::string> names;
		for (const auto& res : file->GetResources())
			names.push_back(res->GetName());
		return names;
	}
};
}  // namespace

TEST_F(LimbSkeletonTest, DisplayListsAreNamedAfterTheirLimbAndSkippedWhenTheyCannotBeFollowed)
{
	// LOD limb: near list at 0x180, far list at 0x100.
	Put32(0x008, Seg(0x180));
	// LOD limb fields are at +0x08 (near) and +0x0C (far).
	Put32(0x00C, Seg(0x100));
	// Curve limb: first list at 0x200, second at 0x210.
	Put32(0x024, Seg(0x200));
	// The curve limb starts at 0x20, so its two list pointers sit at +0x04 and +0x08.
	Put32(0x028, Seg(0x210));
	// Standard limbs: another segment, null, a list the XML names, and a list
	// inside a declared array of commands.
	Put32(0x038, 0x04000300);
	// Standard limbs start at 0x30, 0x40, 0x50 and 0x60, each with its list pointer at +0x08. The
	// 0x04000300 value lies in segment 4 and is not followed.
	Put32(0x048, 0);
	Put32(0x058, Seg(0x280));
	Put32(0x068, Seg(0x308));
	for (uint32_t offset : {0x100u, 0x180u, 0x200u, 0x210u, 0x280u, 0x300u, 0x308u})
		PutEndDList(offset);
	MakeFile();

	Extract(R"(<Limb Name="gArmLimb" LimbType="LOD"/>)", 0x000);
	Extract(R"(<Limb Name="gTailLimb" LimbType="Curve"/>)", 0x020);
	Extract(R"(<Limb Name="gOtherSegLimb" LimbType="Standard"/>)", 0x030);
	Extract(R"(<Limb Name="gNullLimb" LimbType="Standard"/>)", 0x040);
	Extract(R"(<Limb Name="gKeptLimb" LimbType="Standard"/>)", 0x050);
	Extract(R"(<Limb Name="gInArrayLimb" LimbType="Standard"/>)", 0x060);
	Extract(R"(<DList Name="gKeptDL"/>)", 0x280);
	// Two 8-byte Gfx commands at 0x300 and 0x308, so 0x308 falls inside this array and gets no
	// declaration of its own.
	file->AddArrayDeclaration(0x300, DeclAlign::Default, 16, "Gfx", "gCommands", 2, "");
	file->DeclareAllReferences();

	// A made list is named after its limb, plus a suffix and the offset in six hex digits.
	EXPECT_EQ(DeclName(0x100), "gArmLimbFarDL_000100");
	EXPECT_EQ(DeclName(0x180), "gArmLimbDL_000180");
	EXPECT_EQ(DeclName(0x210), "gTailLimbCurve2DL_000210");
	EXPECT_EQ(DeclName(0x200), "gTailLimbCurveDL_000200");
	EXPECT_EQ(DeclName(0x280), "gKeptDL");
	EXPECT_EQ(DeclName(0x308), "<none>");
	// The far list is made before the near one, the second curve list before the first.
	const std::vector<std::string> expected = {
		"gArmLimb", "gTailLimb", "gOtherSegLimb", "gNullLimb", "gKeptLimb", "gInArrayLimb", "gKeptDL",
		"gArmLimbFarDL_000100", "gArmLimbDL_000180", "gTailLimbCurve2DL_000210", "gTailLimbCurveDL_000200"};
	EXPECT_EQ(ResourceNames(), expected);
}

TEST_F(LimbSkeletonTest, LegacyChainIsNamedAlongTheChainAndStopsAtDeclaredLimbs)
{
	// Root at 0: child 0x40. 0x40: child 0x60, sibling back to the root.
	// 0x60: sibling back to 0x40.
	PutFloat(0x004, 1.5f);
	// A legacy limb is 0x20 bytes. Its float at +0x04 and its 16-bit value at +0x10 land in
	// legTransX and rotX. The child pointer is at +0x18 and the sibling pointer at +0x1C.
	Put16(0x010, 0x1234);
	Put32(0x018, Seg(0x40));
	Put32(0x058, Seg(0x60));
	// 0x40's sibling points back to the root and 0x60's sibling points back to 0x40. The walk ends
	// on these already declared limbs instead of looping.
	Put32(0x05C, Seg(0x00));
	Put32(0x07C, Seg(0x40));
	MakeFile();

	auto* root = dynamic_cast<ZLimb*>(Extract(R"(<Limb Name="gBodyLimb" LimbType="Legacy"/>)", 0));
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->legTransX, 1.5f);
	EXPECT_EQ(root->rotX, 0x1234);
	file->DeclareAllReferences();

	EXPECT_EQ(DeclName(0x40), "gBodyLimbLimb_000040");
	// Each made limb's name extends its parent's name, so the chain shows in the name.
	EXPECT_EQ(DeclName(0x60), "gBodyLimbLimb_000040Limb_000060");
	// The deepest limb is handed to the file first.
	const std::vector<std::string> expected = {"gBodyLimb", "gBodyLimbLimb_000040Limb_000060",
	                                           "gBodyLimbLimb_000040"};
	EXPECT_EQ(ResourceNames(), expected);
}

TEST_F(LimbSkeletonTest, SkinDataDeclaresItsArraysAndReadsSignedNormals)
{
	// Skin limb -> data at 0x100 -> one modification at 0x200 -> 3 vertices
	// at 0x500 and 2 transformations at 0x520.
	Put32(0x008, 4);
	// Skin limb: the value 4 at +0x08, and the pointer to its animated data at +0x0C.
	Put32(0x00C, Seg(0x100));
	Put16(0x100, 5);
	// Data at 0x100: 5 at +0, one modification at +2, the modification array pointer at +4, and a
	// null pointer at +8, which renders as NULL.
	Put16(0x102, 1);
	Put32(0x104, Seg(0x200));
	Put16(0x200, 3);
	// Modification at 0x200: 3 vertices, 2 transformations, 7, then the vertex pointer at +8 and
	// the transformation pointer at +C.
	Put16(0x202, 2);
	Put16(0x204, 7);
	Put32(0x208, Seg(0x500));
	Put32(0x20C, Seg(0x520));
	// A vertex byte of 0xFF at 0x506 is read signed and renders as -1. The byte 0xAB at 0x509
	// renders in hex.
	Put8(0x506, 0xFF);
	Put8(0x509, 0xAB);
	Put8(0x520, 0x02);
	// 0xFFFE in a transformation's 16-bit field is read signed and renders as -2.
	Put16(0x522, 0xFFFE);
	MakeFile();

	// Type="Skin" is used here instead of LimbType; it is accepted when LimbType is absent.
	auto* limb = dynamic_cast<ZLimb*>(Extract(R"(<Limb Name="gSkinLimb" Type="Skin"/>)", 0));
	ASSERT_NE(limb, nullptr);
	EXPECT_EQ(limb->type, ZLimbType::Skin);
	file->DeclareAllReferences();

	const DeclarationRecord* vertices = file->FindDeclaration(0x500);
	ASSERT_NE(vertices, nullptr);
	EXPECT_EQ(vertices->name, "gSkinLimbSkinVertex_000500");
	// 30 bytes for 3 vertices and 20 bytes for 2 transformations: 10 bytes per item in each array.
	EXPECT_EQ(vertices->size, 30u);
	EXPECT_EQ(vertices->arrayItemCount, 3u);
	EXPECT_EQ(vertices->body.substr(0, vertices->body.find('\n')), "\t{ 0x00, 0, 0, -1, 0, 0, 0xAB },");

	const DeclarationRecord* transforms = file->FindDeclaration(0x520);
	ASSERT_NE(transforms, nullptr);
	EXPECT_EQ(transforms->name, "gSkinLimbSkinTransformation_000520");
	EXPECT_EQ(transforms->size, 20u);
	EXPECT_EQ(transforms->arrayItemCount, 2u);
	EXPECT_EQ(transforms->body.substr(0, transforms->body.find('\n')), "\t{ 0x02, -2, 0, 0, 0x00 },");

	EXPECT_EQ(DeclName(0x200), "gSkinLimbSkinLimbModif_000200");
	const DeclarationRecord* data = file->FindDeclaration(0x100);
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(data->name, "gSkinLimbSkinAnimatedLimbData_000100");
	EXPECT_EQ(data->body,
	          "\n\t5, ARRAY_COUNTU(gSkinLimbSkinLimbModif_000200),\n\tgSkinLimbSkinLimbModif_000200, NULL\n");
}

TEST_F(LimbSkeletonTest, TransformationsAreReadWithoutVerticesAndDamagedCountsStopAtTheData)
{
	Put32(0x008, 4);
	Put32(0x00C, Seg(0x100));
	Put16(0x102, 1);
	Put32(0x104, Seg(0x200));
	Put16(0x200, 3);
	Put16(0x202, 2);
	// The vertex pointer at 0x208 stays null while the transformation pointer is set, so only
	// transformations are read.
	Put32(0x20C, Seg(0x520));
	MakeFile();
	auto* limb = dynamic_cast<ZLimb*>(Extract(R"(<Limb Name="gSkinLimb" LimbType="Skin"/>)", 0));
	ASSERT_EQ(limb->skinAnimatedLimbData.limbModifications.size(), 1u);
	EXPECT_TRUE(limb->skinAnimatedLimbData.limbModifications[0].skinVertices.empty());
	EXPECT_EQ(limb->skinAnimatedLimbData.limbModifications[0].limbTransformations.size(), 2u);

	// 0xFFFF modifications of 16 bytes cannot lie in 0x600 bytes.
	Put16(0x102, 0xFFFF);
	MakeFile();
	// 0xFFFF modifications at 16 bytes each need 0xFFFF0 bytes, far past the 0x600-byte file, so
	// extraction throws instead of reading past the data.
	EXPECT_THROW(Extract(R"(<Limb Name="gSkinLimb" LimbType="Skin"/>)", 0), DataRangeError);
}

TEST_F(LimbSkeletonTest, SkeletonMakesItsTableAndLimbsAndTheTableWritesTheLimbEnum)
{
	// Skeleton at 0: table at 0x10, two limbs (0x20 from the XML, 0x30 made).
	Put32(0x000, Seg(0x10));
	// Skeleton: table pointer at +0, limb count byte at +4.
	Put8(0x004, 2);
	Put32(0x010, Seg(0x20));
	Put32(0x014, Seg(0x30));
	MakeFile();

	auto* skeleton = dynamic_cast<ZSkeleton*>(Extract(
		R"(<Skeleton Name="gHorseSkel" Type="Normal" LimbType="Standard" EnumName="HorseLimb" LimbNone="HORSE_LIMB_NONE" LimbMax="HORSE_LIMB_MAX"/>)",
		0));
	Extract(R"(<Limb Name="gHeadLimb" LimbType="Standard" EnumName="HEAD"/>)", 0x20);
	file->DeclareAllReferences();

	ASSERT_NE(skeleton->limbsTable, nullptr);
	EXPECT_EQ(skeleton->limbsTable->GetName(), "gHorseSkelLimbs");
	// The limb at 0x30 has no XML entry, so it is made and named after the table.
	EXPECT_EQ(DeclName(0x30), "gHorseSkelLimbsLimb_000030");
	EXPECT_EQ(skeleton->limbsTable->limbs.size(), 2u);

	file->DeclareUndeclaredResources();
	EXPECT_EQ(skeleton->RenderBody(), "\n\tgHorseSkelLimbs, ARRAY_COUNT(gHorseSkelLimbs)\n");

	// A made limb has no enum name: the enum cannot be written.
	try
	{
		file->BuildHeaderText();
		FAIL() << "no error for a limb without an enum name";
	}
	catch (const FatalError& error)
	{
		// Limbs are numbered from 01 in the enum, after the LimbNone entry at 00, so the second
		// table entry is limb 02.
		EXPECT_NE(std::string(error.what()).find("When processing limb 02, named 'gHorseSkelLimbsLimb_000030' at offset '0x30'"),
		          std::string::npos)
			<< error.what();
	}

	dynamic_cast<ZLimb*>(file->FindResource(0x30))->enumName = "BODY";
	const std::string header = file->BuildHeaderText();
	// LimbNone takes 0x00 and LimbMax takes limb count + 1, here 0x03.
	EXPECT_NE(header.find("\ntypedef enum HorseLimb {\n"
	                      "    /* 0x00 */ HORSE_LIMB_NONE,\n"
	                      "    /* 0x01 */ HEAD,\n"
	                      "    /* 0x02 */ BODY,\n"
	                      "    /* 0x03 */ HORSE_LIMB_MAX\n"
	                      "} HorseLimb;\n"),
	          std::string::npos)
		<< header;
}

TEST_F(LimbSkeletonTest, TableKeepsItsOwnEnumAttributesAndReadsItsCountInDecimal)
{
	Put32(0x000, Seg(0x10));
	Put8(0x004, 3);
	// Flex skeleton: limb count 3 at +4, display-list count 9 at +8, for a raw size of 12 bytes.
	Put8(0x008, 9);
	MakeFile();
	auto* skeleton = dynamic_cast<ZSkeleton*>(Extract(
		R"(<Skeleton Name="gSkel" Type="Flex" LimbType="LOD" EnumName="SkelLimb" LimbNone="NONE" LimbMax="MAX"/>)", 0));
	auto* table = dynamic_cast<ZLimbTable*>(Extract(
		R"(<LimbTable Name="gTable" LimbType="Curve" Count="0x10" EnumName="OwnLimb" LimbNone="OWN_NONE" LimbMax="OWN_MAX"/>)",
		0x10));
	file->DeclareAllReferences();

	EXPECT_EQ(skeleton->limbsTable, table);
	// Count is read in decimal, so "0x10" gives 0 here.
	EXPECT_EQ(table->count, 0u);
	EXPECT_EQ(table->enumName, "OwnLimb");
	EXPECT_EQ(table->limbNoneName, "OWN_NONE");
	// The table's own LimbType (Curve) sets its element type, not the skeleton's LOD.
	EXPECT_EQ(table->GetSourceTypeName(), "SkelCurveLimb*");
	EXPECT_EQ(skeleton->dListCount, 9);
	EXPECT_EQ(skeleton->RawSize(), 12u);
	// The counts differ (3 against 0): the number stands.
	EXPECT_EQ(skeleton->RenderBody(), "\n\t{ gTable, 3 }, 9\n");
	// With a count of 0 the enum holds only the table's own LimbNone and LimbMax.
	EXPECT_EQ(file->BuildHeaderText().find("typedef enum OwnLimb {\n    /* 0x00 */ OWN_NONE,\n    /* 0x01 */ OWN_MAX\n} OwnLimb;\n") != std::string::npos, true);
}

TEST_F(LimbSkeletonTest, SkeletonWithoutTableAndTableEntriesThatAreNoLimbs)
{
	// The table pointer lies in segment 4, so no table is made and the skeleton stays the file's
	// only resource.
	Put32(0x000, 0x04000010);
	Put8(0x004, 1);
	MakeFile();
	auto* skeleton = dynamic_cast<ZSkeleton*>(
		Extract(R"(<Skeleton Name="gSkel" Type="Normal" LimbType="Standard" EnumName="E" LimbNone="N" LimbMax="M"/>)", 0));
	file->DeclareAllReferences();
	EXPECT_EQ(skeleton->limbsTable, nullptr);
	EXPECT_EQ(file->GetResourceCount(), 1u);

	// A table entry at a declared offset that holds something else.
	Put32(0x000, Seg(0x10));
	Put32(0x010, Seg(0x40));
	Put32(0x014, 0);
	MakeFile();
	Extract(R"(<Skeleton Name="gSkel" Type="Normal" LimbType="Standard"/>)", 0);
	Extract(R"(<Blob Name="gBlob" Size="4"/>)", 0x40);
	// The table entry points at 0x40, where a Blob is declared, so the walk throws instead of
	// treating it as a limb.
	EXPECT_THROW(file->DeclareAllReferences(), FatalError);
}

TEST_F(LimbSkeletonTest, EmptyEntryDoesNotShiftTheEnumOfTheLimbsAfterIt)
{
	// A null first entry renders as NULL but adds no limb, so only the second entry is kept.
	Put32(0x010, 0);
	Put32(0x014, Seg(0x20));
	MakeFile();
	auto* table = dynamic_cast<ZLimbTable*>(Extract(
		R"(<LimbTable Name="gTable" LimbType="Standard" Count="2" EnumName="E" LimbNone="N" LimbMax="M"/>)", 0x10));
	Extract(R"(<Limb Name="gLimb" LimbType="Standard" EnumName="ONLY"/>)", 0x20);
	file->DeclareAllReferences();
	EXPECT_EQ(table->limbs.size(), 1u);
	EXPECT_EQ(table->RenderBody(), "\tNULL,\n\t&gLimb, /* ONLY */");
	// The header is expected to fail while the table has an entry with no limb.
	EXPECT_THROW(file->BuildHeaderText(), FatalError);
}

TEST_F(LimbSkeletonTest, AttributeErrors)
{
	const struct
	{
		const char* xml;
		const char* message;  // "" when the element is accepted
	} cases[] = {
		{R"(<Limb Name="a"/>)", "missing 'LimbType' attribute in <Limb>"},
		{R"(<Limb Name="a" LimbType="" Type=""/>)", "missing 'LimbType' attribute in <Limb>"},
		{R"(<Limb Name="a" LimbType="standard"/>)", "invalid value found for 'LimbType' attribute"},
		{R"(<Limb Name="a" LimbType="" Type="Skin"/>)", ""},
		{R"(<Skeleton Name="a" Type="Sparse" LimbType="Standard"/>)", "invalid value found for 'Type' attribute"},
		{R"(<Skeleton Name="a" Type="Normal" LimbType="Bone"/>)", "invalid value 'Bone' found for 'LimbType' attribute"},
		{R"(<Skeleton Name="a" Type="Normal" LimbType="Standard" EnumName="E" LimbNone="N"/>)",
		 "'EnumName' attribute was used but either 'LimbNone' or 'LimbMax' attribute is missing"},
		{R"(<Skeleton Name="a" Type="Normal" LimbType="Standard" LimbNone="N"/>)",
		 "'LimbNone' attribute was used but 'LimbMax' attribute is missing"},
		{R"(<Skeleton Name="a" Type="Normal" LimbType="Standard" LimbMax="M"/>)",
		 "'LimbMax' attribute was used but 'LimbNone' attribute is missing"},
		{R"(<LimbTable Name="a" LimbType="Standard" Count="1" EnumName="E" LimbMax="M"/>)",
		 "'EnumName' attribute was used but 'LimbNone'/'LimbMax' attributes is missing"},
		// A table's unknown limb kind is a warning at the error level by default.
		{R"(<LimbTable Name="a" LimbType="Bone" Count="1"/>)", "invalid value found for 'LimbType' attribute."},
	};
	for (const auto& c : cases)
	{
		const std::string error = ErrorOf(c.xml);
		if (c.message[0] == '\0')
			EXPECT_EQ(error, "") << c.xml;
		else
			EXPECT_NE(error.find(c.message), std::string::npos) << c.xml << "\n" << error;
	}
}

namespace
{
// Drops the first 64 bytes of the written stream, so the test compares only what follows them.
std::vector<uint8_t> ExportBody(BRXExporter& exporter, ZResource* res)
{
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	exporter.WriteResource(res, "out", &writer);
	std::vector<uint8_t> bytes = stream->CopyBuffer();
	return std::vector<uint8_t>(bytes.begin() + 64, bytes.end());
}

void AppendString(std::vector<uint8_t>& bytes, const std::string& text)
{
	const uint32_t length = static_cast<uint32_t>(text.size());
	for (int i = 0; i < 4; i++)
		bytes.push_back(static_cast<uint8_t>(length >> (8 * i)));
	bytes.insert(bytes.end(), text.begin(), text.end());
}
}  // namespace

TEST_F(LimbSkeletonTest, SkeletonFileNamesANullEntryAndATableLessSkeletonListsNoEntries)
{
	globals.gameTitle = GameTitle::VQ;
	Put32(0x000, Seg(0x10));
	Put8(0x004, 2);
	Put32(0x014, Seg(0x20));
	// Its limb count byte of 7 at 0x44 is still exported, though no table is read.
	Put32(0x040, 0x04000010);  // a second skeleton whose table lies in another segment
	Put8(0x044, 7);
	MakeFile();
	file->SetXmlPath("xml/objects/obj.xml");
	file->SetOutputName("obj");
	ZResource* skeleton = Extract(R"(<Skeleton Name="gSkel" Type="Normal" LimbType="Standard"/>)", 0);
	ZResource* tableless = Extract(R"(<Skeleton Name="gLoneSkel" Type="Normal" LimbType="LOD"/>)", 0x40);
	Extract(R"(<Limb Name="gLimb" LimbType="Standard"/>)", 0x20);
	file->DeclareAllReferences();

	BRXExporter_Skeleton exporter;
	// type, limb type, limb count, list count, table limb type, entries.
	std::vector<uint8_t> expected = {0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0};
	// The null entry at 0x10 is written as a path ending in NULL; the limb is written as a path
	// under the file's folder.
	AppendString(expected, "objects/obj/NULL");
	AppendString(expected, "objects/obj/gLimb");
	EXPECT_EQ(ExportBody(exporter, skeleton), expected);

	// LOD gives a different limb type byte (2), and the entry count is written as zero.
	const std::vector<uint8_t> lone = {0, 2, 7, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0};
	EXPECT_EQ(ExportBody(exporter, tableless), lone);
}

TEST_F(LimbSkeletonTest, OverlongLegacyChainEndsTheRun)
{
	// Each legacy limb's child is the next one: a chain longer than any real one.
	constexpr uint32_t kLimbs = 1100;
	// Resizes the buffer to 32 bytes per limb, 35200 bytes in all, so every child pointer at +0x18
	// lies inside the file.
	bytes.assign(32 * kLimbs, 0);
	for (uint32_t i = 0; i + 1 < kLimbs; i++)
		Put32(32 * i + 0x18, Seg(32 * (i + 1)));
	MakeFile();
	Extract(R"(<Limb Name="gChainLimb" LimbType="Legacy"/>)", 0);
	try
	{
		file->DeclareAllReferences();
		FAIL() << "the chain was followed to its end";
	}
	catch (const FatalError& error)
	{
		EXPECT_NE(std::string(error.what()).find("legacy limb chain is longer than 1024 limbs"),
		          std::string::npos)
			<< error.what();
	}
}

TEST_F(LimbSkeletonTest, SkinDisplayListIsMadeOnceAndNotBesideADeclaredOne)
{
	// A skeleton of one skin limb, made by its table (which declares the
	// limb's references, and the file's walk declares them again).
	Put32(0x000, Seg(0x10));
	Put8(0x004, 1);
	Put32(0x010, Seg(0x20));
	Put32(0x028, 4);
	Put32(0x02C, Seg(0x40));
	Put32(0x048, Seg(0x80));
	PutEndDList(0x80);

	// Run with and without the list declared in XML. Either way exactly one display-list resource
	// must exist at 0x80, even though the references are declared twice.
	for (const bool listInXml : {false, true})
	{
		MakeFile();
		Extract(R"(<Skeleton Name="gSkel" Type="Normal" LimbType="Skin"/>)", 0);
		if (listInXml)
			Extract(R"(<DList Name="gSkinDL"/>)", 0x80);
		file->DeclareAllReferences();

		std::vector<std::string> lists;
		for (const auto& res : file->GetResources())
		{
			if (res->GetResourceType() == ZResourceType::DisplayList)
				lists.push_back(res->GetName());
		}
		const std::vector<std::string> expected = {listInXml ? "gSkinDL" : "gSkelLimbsLimb_000020SkinLimbDL_000080"};
		EXPECT_EQ(lists, expected);
		EXPECT_EQ(DeclName(0x80), expected.front());
	}
}

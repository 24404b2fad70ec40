/*
 * Tests the animation resources (normal, curve, legacy, player and key-frame) by extracting each
 * one from hand-built big-endian bytes in a file of segment 6. Each test then checks the sizes the
 * resource infers and the declarations it makes. Extract parses an XML snippet, builds the
 * resource through the file's element factory, extracts it at a given offset and hands it to the
 * file. Decl then looks up what the reference passes declared at an offset.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/TestSupport.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "models/ZAnimation.h"
#include "models/ZKeyFrame.h"
#include "models/ZKeyFrameAnim.h"
#include "models/ZPlayerAnimationData.h"

namespace
{
// One file of segment 6 and resources made from XML snippets the way the
// file's own parser makes them; the later passes are run by the tests.
class AnimationResourcesTest : public FileFixture
{
protected:
	// Replaces the whole file, and the old file owned every resource extracted so far, so typed
	// pointers taken before this call must not be used after it.
	void MakeFile(std::vector<uint8_t> bytes)
	{
		file = std::make_unique<ZFile>(ZFileMode::ExtractXml, "anim_file", std::move(bytes), 6);
	}

	// Extraction runs before ownership moves to the file, so a throwing extraction leaves the file
	// without the resource and the unique_ptr frees it; on a type mismatch the failure is recorded
	// and nullptr returned.
	template <typename T>
	T* Extract(const std::string& xml, uint32_t offset)
	{
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = doc.FirstChildElement();
		std::unique_ptr<ZResource> owned = ZFile::ElementFactories().at(element->Name())(file.get());
		ZResource* resource = owned.get();
		resource->ExtractWithXML(element, offset);
		file->AddResource(std::move(owned));
		T* typed = dynamic_cast<T*>(resource);
		EXPECT_NE(typed, nullptr);
		return typed;
	}

	// Returns the FatalError message from extracting the snippet at offset 0, or an empty string
	// when extraction succeeds; other exceptions pass through.
	std::string ErrorOf(const std::string& xml)
	{
		try
		{
			Extract<ZResource>(xml, 0);
		}
		catch (const FatalError& error)
		{
			return error.what();
		}
		return "";
	}

	// A missing declaration records a failure and yields one shared empty record, so the field
	// checks that follow fail instead of dereferencing null.
	const DeclarationRecord& Decl(uint32_t offset)
	{
		const DeclarationRecord* record = file->FindDeclaration(offset);
		EXPECT_NE(record, nullptr) << offset;
		static const DeclarationRecord none(0, DeclAlign::Default, 0, "");
		return record != nullptr ? *record : none;
	}
};

// Writes big-endian without growing the vector, so offset + 2 must lie inside data; PutU32 writes
// the high half first, e.g. 0x06000100 becomes 06 00 01 00.
void PutU16(std::vector<uint8_t>& data, size_t offset, uint16_t value)
{
	data[offset] = uint8_t(value >> 8);
	data[offset + 1] = uint8_t(value);
}

void PutU32(std::vector<uint8_t>& data, size_t offset, uint32_t value)
{
	PutU16(data, offset, uint16_t(value >> 16));
	PutU16(data, offset + 2, uint16_t(value));
}
}  // namespace

// The header at 0x178 points at frame data 0x100 and joint indices 0x160, and each list is sized
// by the distance to what follows it.
TEST_F(AnimationResourcesTest, NormalAnimationSizesItsListsByOffsetsAndNamesThemStatic)
{
	std::vector<uint8_t> data(0x200);
	PutU32(data, 0x178 + 4, 0x06000100);
	PutU32(data, 0x178 + 8, 0x06000160);
	MakeFile(data);
	auto* anim = Extract<ZNormalAnimation>(R"(<Animation Name="gPlayerAnim_Walk"/>)", 0x178);
	// (0x160 - 0x100) / 2 = 48 rotation values, which is the 0x60 = 96 bytes declared below.
	EXPECT_EQ(anim->rotationValues.size(), 48u);
	// 0x178 - 0x160 = 24 bytes of indices, 6 bytes each, give 4 entries.
	EXPECT_EQ(anim->rotationIndices.size(), 4u);
	anim->DeclareReferences("anim_file");
	// The leading "g" becomes "s"; the second file shows that a name starting with another letter
	// is kept whole.
	EXPECT_EQ(Decl(0x100).name, "sPlayerAnim_WalkFrameData");
	EXPECT_EQ(Decl(0x100).size, 96u);
	EXPECT_EQ(Decl(0x160).name, "sPlayerAnim_WalkJointIndices");
	EXPECT_EQ(Decl(0x160).arrayItemCount, 4u);

	MakeFile(data);
	Extract<ZNormalAnimation>(R"(<Animation Name="vRun"/>)", 0x178)->DeclareReferences("anim_file");
	EXPECT_EQ(Decl(0x100).name, "vRunFrameData");
}

// The skeleton at offset 0 holds the limb count, and the header at 0xE0 points to reference bytes
// 0x10, knots 0x30 and copy values 0x50.
TEST_F(AnimationResourcesTest, CurveAnimationCountsKnotsAndCopiesFromReferenceBytes)
{
	std::vector<uint8_t> data(0x100);
	data[0x04] = 3;  // the curve skeleton's limb count
	data[0x10] = 2;  // then 26 zero bytes
	PutU32(data, 0xE0, 0x06000010);
	PutU32(data, 0xE4, 0x06000030);
	PutU32(data, 0xE8, 0x06000050);
	MakeFile(data);
	auto* anim = Extract<ZCurveAnimation>(R"(<CurveAnimation Name="gCurve" SkelOffset="0x06000000"/>)", 0xE0);
	EXPECT_EQ(anim->frameCount, 0x0600);
	// Nine reference bytes per limb: 3 limbs give 27.
	EXPECT_EQ(anim->refIndexArr.size(), 27u);
	// The one reference byte of 2 counts two knots, and each of the 26 zero bytes stands for one
	// copied value.
	EXPECT_EQ(anim->transformDataArr.size(), 2u);
	EXPECT_EQ(anim->copyValuesArr.size(), 26u);
	anim->DeclareReferences("anim_file");
	// Breaks follow every eighth value; 27 values end without one.
	std::string ref = "    0x02, ";
	// i starts at the second value, so i + 1 is a value's 1-based position and breaks land after
	// values 8, 16 and 24.
	for (int i = 1; i < 27; i++)
		ref += std::string("0x00, ") + ((i + 1) % 8 == 0 ? "\n    " : "");
	EXPECT_EQ(Decl(0x10).body, ref);
	EXPECT_EQ(Decl(0x10).name, "anim_fileCurveAnime_Ref_000010");
	EXPECT_EQ(Decl(0x30).name, "anim_fileCurveAnime_CurveInterpKnot_000030");
	EXPECT_EQ(Decl(0x30).body, "    { 0x0000, 0x0000, 0, 0, 0.000000f },\n    { 0x0000, 0x0000, 0, 0, 0.000000f },");
	// 26 copied values at two bytes each.
	EXPECT_EQ(Decl(0x50).size, 52u);
}

// One limb gives nine reference bytes at 0x10; the last, at 0x18, counts 9 knots and the eight
// zeros before it are copied values.
TEST_F(AnimationResourcesTest, CopyValueTextBreaksAfterTheLastOfEightToo)
{
	std::vector<uint8_t> data(0x100);
	data[0x04] = 1;
	data[0x18] = 9;  // limb of one knot-counting byte and eight copied values
	PutU32(data, 0xE0, 0x06000010);
	PutU32(data, 0xE8, 0x06000050);
	PutU16(data, 0x50, 0xFFFF);
	MakeFile(data);
	auto* anim = Extract<ZCurveAnimation>(R"(<CurveAnimation Name="gCurve" SkelOffset="0"/>)", 0xE0);
	anim->DeclareReferences("p");
	// Copied values print signed and right-aligned in six columns, so 0xFFFF is -1; unlike the
	// reference bytes, a break follows the eighth value even when it is the last.
	EXPECT_EQ(Decl(0x50).body, "        -1,      0,      0,      0,      0,      0,      0,      0, \n    ");
}

TEST_F(AnimationResourcesTest, LegacyAnimationReadsOneKeyMoreThanLimbsOnlyInItsSegment)
{
	std::vector<uint8_t> data(0x200);
	PutU16(data, 0x1F0 + 2, 20);
	PutU32(data, 0x1F0 + 4, 0x06000000);
	PutU32(data, 0x1F0 + 8, 0x06000010);
	MakeFile(data);
	auto* anim = Extract<ZLegacyAnimation>(R"(<LegacyAnimation Name="gOld"/>)", 0x1F0);
	// Frame data fills the 0x10 bytes before the joint keys: 8 two-byte values.
	EXPECT_EQ(anim->frameData.size(), 8u);
	// 20 limbs plus one key.
	EXPECT_EQ(anim->jointKeys.size(), 21u);

	// A joint-key pointer in segment 5 instead of the file's segment 6 leaves both lists unread,
	// while the limb count still comes from the header.
	PutU32(data, 0x1F0 + 8, 0x05000010);
	MakeFile(data);
	anim = Extract<ZLegacyAnimation>(R"(<LegacyAnimation Name="gOld"/>)", 0x1F0);
	EXPECT_EQ(anim->limbCount, 20);
	EXPECT_TRUE(anim->frameData.empty());
	EXPECT_TRUE(anim->jointKeys.empty());
}

// The type name follows globals.gameTitle at the time GetSourceTypeName runs, not at extraction.
TEST_F(AnimationResourcesTest, PlayerHeaderTypeNameFollowsTheCurrentTitle)
{
	MakeFile(std::vector<uint8_t>(8));
	auto* anim = Extract<ZLinkAnimation>(R"(<PlayerAnimation Name="gP"/>)", 0);
	globals.gameTitle = GameTitle::VQ;
	EXPECT_EQ(anim->GetSourceTypeName(), "PlayerAnimationHeader");
	globals.gameTitle = GameTitle::Kav;
	EXPECT_EQ(anim->GetSourceTypeName(), "LinkAnimationHeader");
}

TEST_F(AnimationResourcesTest, PlayerAnimationDataDeclaresItsValues)
{
	MakeFile(std::vector<uint8_t>(0x200));
	auto* anim = Extract<ZPlayerAnimationData>(R"(<PlayerAnimationData Name="gD" FrameCount="3"/>)", 0);
	// Three frames give 201 values, 67 per frame, declared as s16 in 402 bytes.
	EXPECT_EQ(anim->limbRotData.size(), 201u);
	EXPECT_EQ(Decl(0).typeName, "s16");
	EXPECT_EQ(Decl(0).size, 402u);
	EXPECT_EQ(Decl(0).arrayItemCount, 201u);
	EXPECT_NE(ErrorOf(R"(<PlayerAnimationData Name="gD" FrameCount="32768"/>)").find("'FrameCount'"),
	          std::string::npos);
}

TEST_F(AnimationResourcesTest, KeyFrameLimbTypeWordsAreExact)
{
	EXPECT_EQ(ParseKeyFrameLimbType("Flex"), KeyFrameLimbType::Flex);
	EXPECT_EQ(ParseKeyFrameLimbType("Normal"), KeyFrameLimbType::Normal);
	// Matching is exact: a change of case, a trailing space and the empty word all give Invalid.
	for (const char* word : {"flex", "NORMAL", "Normal ", ""})
		EXPECT_EQ(ParseKeyFrameLimbType(word), KeyFrameLimbType::Invalid) << word;
}

TEST_F(AnimationResourcesTest, KeyFrameLimbTextsAndTheSkeletonsLimbArray)
{
	std::vector<uint8_t> data(0x500);
	PutU16(data, 0x106, 0xFFFF);  // first Normal limb: x = -1
	data[0x10C + 4] = 0xAB;
	data[0x200] = 2;
	PutU32(data, 0x204, 0x0F000100);  // any segment byte: the low 24 bits are the offset
	MakeFile(data);
	// The skeleton at 0x200 has 2 limbs; 24 bytes for two Normal limbs make each 12 bytes, so the
	// second starts at 0x10C.
	auto* skel = Extract<ZKeyFrameSkel>(R"(<KeyFrameSkel Name="gSkel" LimbType="Normal"/>)", 0x200);
	ASSERT_NE(skel->limbList, nullptr);
	ASSERT_EQ(skel->limbList->limbs.size(), 2u);
	skel->DeclareReferences("anim_file");
	const DeclarationRecord& limbs = Decl(0x100);
	// The limb array at 0x100 is named after the skeleton's offset 0x200, not its own.
	EXPECT_EQ(limbs.name, "anim_file_KeyFrameLimbs_000200");
	EXPECT_EQ(limbs.typeName, "KeyFrameStandardLimb");
	EXPECT_EQ(limbs.size, 24u);
	// The x of -1 prints sign-extended as 0xFFFFFFFF, and the byte at 0x10C + 4 is the second
	// limb's second field.
	EXPECT_EQ(limbs.body, "\t{ NULL, 0x00, 0x00, { 0xFFFFFFFF, 0x0000, 0x0000}, },\n"
	                      "\t{ NULL, 0xAB, 0x00, { 0x0000, 0x0000, 0x0000}, },");

	auto* list = Extract<ZKeyFrameLimbList>(
		R"(<KeyFrameLimbList Name="gList" LimbType="Flex" LimbCount="300"/>)", 0x300);
	// A LimbCount of 300 gives 44 limbs, the count taken modulo 256.
	EXPECT_EQ(list->limbs.size(), 44u);
	EXPECT_EQ(list->limbs[0]->RenderBody(), "NULL, 0x00, 0x00, 0x00");
	EXPECT_EQ(list->GetResourceType(), ZResourceType::KeyFrameFlexLimb);

	// No limbs: an empty limb array.
	data[0x200] = 0;
	MakeFile(data);
	Extract<ZKeyFrameSkel>(R"(<KeyFrameSkel Name="gSkel" LimbType="Flex"/>)", 0x200)->DeclareReferences("p");
	// Even with no limbs the array is still declared at the pointer's offset 0x100.
	EXPECT_EQ(Decl(0x100).size, 0u);
	EXPECT_EQ(Decl(0x100).arrayItemCount, 0u);
	EXPECT_EQ(Decl(0x100).body, "");
}

// The skeleton at 0 has one Flex limb with its array at 0x10; the animation at 0x100 points to bit
// flags 0x20, key frames 0x30, kfNums 0x38 and presets 0x40.
TEST_F(AnimationResourcesTest, KeyFrameAnimationDeclaresItsArraysAfterItsOwnOffset)
{
	std::vector<uint8_t> data(0x200);
	data[0x00] = 1;  // one Flex limb
	PutU32(data, 0x04, 0x06000010);
	PutU16(data, 0x20, 0xFE00);  // bits 9-15 ignored: nine constant channels
	// Presets 0, -1, ..., -8 in 16-bit two's complement.
	for (int m = 0; m < 9; m++)
		PutU16(data, 0x40 + 2 * m, uint16_t(-m));
	PutU32(data, 0x100, 0x06000020);
	PutU32(data, 0x104, 0x06000030);
	PutU32(data, 0x108, 0x06000038);
	PutU32(data, 0x10C, 0x06000040);
	PutU16(data, 0x112, 0x8000);
	MakeFile(data);
	auto* anim = Extract<ZKeyFrameAnim>(R"(<KeyFrameAnimation Name="gKf" Skel="0"/>)", 0x100);
	auto* skel = Extract<ZKeyFrameSkel>(R"(<KeyFrameSkel Name="gSkel" LimbType="Flex"/>)", 0);
	// The skeleton stands after the animation: found in the late pass.
	anim->ParseRawDataLate();
	EXPECT_EQ(anim->skel, skel);
	// None of flag bits 0-8 is set, so no channel is keyed, kfNums stays empty and all nine
	// channels take a preset.
	EXPECT_TRUE(anim->kfNums.empty());
	EXPECT_EQ(anim->presetValues.size(), 9u);
	anim->ResolveLateReferences("anim_file");
	// Each array is named after the animation's offset 0x100, not its own.
	EXPECT_EQ(Decl(0x20).name, "anim_file_flexBitFlags_000100");
	EXPECT_EQ(Decl(0x20).body, "\t0xFE00, ");
	EXPECT_EQ(Decl(0x30).name, "anim_file_KeyFrame_000100");
	EXPECT_EQ(Decl(0x38).name, "anim_file_kfNums_000100");
	// Zero prints as 0x0000 but negatives are sign-extended to 32 bits, so -1 prints as
	// 0xFFFFFFFF.
	EXPECT_EQ(Decl(0x40).body, "\t0x0000, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC, 0xFFFFFFFB, "
	                           "0xFFFFFFFA, 0xFFFFFFF9, 0xFFFFFFF8, \n");
	// The value 0x8000 at 0x112 prints as the signed -32768, 0xFFFF8000, after the 0x0000 at
	// 0x110.
	EXPECT_NE(anim->RenderBody().find(", 0x0000, 0xFFFF8000\n"), std::string::npos) << anim->RenderBody();
}

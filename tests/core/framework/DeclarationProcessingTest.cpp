/*
 * Exercises ZFile's passes over declaration records. MergeVertexArrays joins runs of touching Vtx
 * arrays. ProcessDeclarations rounds sizes, replaces reference tokens with names, drops the
 * declarations of textures lying inside larger ones and cuts a palette short of the next texture.
 * Each test first builds a file with MakeFile and adds records at fixed offsets, then runs a pass
 * and checks the records and textures that remain. The source pass, DeclareUndeclaredResources
 * followed by each resource's EmitSource, is checked on its own.
 */
#include <gtest/gtest.h>

#include "core/StringHelpers.h"
#include "core/framework/FrameworkFixture.h"
#include "resources/ZTexture.h"

namespace
{
using DeclarationProcessingTest = FrameworkTest;

// Names come from the decimal offset, so 0x100 gives "gVtx_256" and 0x200 gives "gVtx_512".
DeclarationRecord* AddVtxArray(ZFile& file, uint32_t offset, uint64_t size, uint64_t count,
                               const std::string& body, const std::string& type = "Vtx")
{
	return file.AddArrayDeclaration(offset, DeclAlign::Default, size, type,
	                                "gVtx_" + std::to_string(offset), count, body);
}

TEST_F(DeclarationProcessingTest, AdjacentVertexArraysMergeIntoTheFirst)
{
	auto file = MakeFile(0x400);
	AddVtxArray(*file, 0x100, 0x20, 2, "a");
	AddVtxArray(*file, 0x120, 0x30, 3, "b");
	AddVtxArray(*file, 0x150, 0x10, 1, "c");
	AddVtxArray(*file, 0x168, 0x10, 1, "d");  // 8 bytes after the chain ends

	// 0x100 + 0x20 reaches 0x120 and 0x120 + 0x30 reaches 0x150, so the first three form one chain
	// ending at 0x160; the record at 0x168 starts 8 bytes later and stays apart.
	file->MergeVertexArrays();

	const DeclarationRecord* merged = file->FindDeclaration(0x100);
	ASSERT_NE(merged, nullptr);
	EXPECT_EQ(merged->name, "gVtx_256");
	// Sizes and item counts add up, 0x20 + 0x30 + 0x10 = 0x60 and 2 + 3 + 1 = 6, and the bodies
	// are joined by newlines.
	EXPECT_EQ(merged->size, 0x60u);
	EXPECT_EQ(merged->arrayItemCount, 6u);
	EXPECT_EQ(merged->body, "a\nb\nc");
	EXPECT_EQ(file->FindDeclaration(0x120), nullptr);
	EXPECT_EQ(file->FindDeclaration(0x150), nullptr);
	// The absorbed offsets lose their own records but still fall inside the merged span.
	EXPECT_EQ(file->FindDeclarationContaining(0x150), merged);
	EXPECT_NE(file->FindDeclaration(0x168), nullptr);
	EXPECT_EQ(file->GetDeclarations().size(), 2u);
}

TEST_F(DeclarationProcessingTest, ArraysThatMustStayApartAreNotMerged)
{
	struct Case
	{
		const char* label;
		const char* firstType;
		const char* secondType;
		bool secondFromXml;
		uint32_t secondOffset;
		bool secondIsArray;
	};
	// Each case breaks one condition for merging: a record from XML, a type other than Vtx, type
	// strings that differ, a gap between records, or a record that is not an array.
	const Case cases[] = {
		{"second from XML", "Vtx", "Vtx", true, 0x120, true},
		{"display lists", "Gfx", "Gfx", false, 0x120, true},
		{"types differ", "Vtx", "static Vtx", false, 0x120, true},
		{"gap of 8 bytes", "Vtx", "Vtx", false, 0x128, true},
		{"plain record", "Vtx", "Vtx", false, 0x120, false},
	};
	for (const Case& c : cases)
	{
		auto file = MakeFile(0x400);
		AddVtxArray(*file, 0x100, 0x20, 2, "a", c.firstType);
		DeclarationRecord* second =
			c.secondIsArray
				? AddVtxArray(*file, c.secondOffset, 0x30, 3, "b", c.secondType)
				: file->AddDeclaration(c.secondOffset, DeclAlign::Default, 0x30, c.secondType,
		                               "gPlain", "b");
		second->declaredInXml = c.secondFromXml;
		file->MergeVertexArrays();
		EXPECT_EQ(file->GetDeclarations().size(), 2u) << c.label;
		// In every case the first record keeps its own 0x20 size, which shows that nothing was
		// absorbed.
		EXPECT_EQ(file->FindDeclaration(0x100)->size, 0x20u) << c.label;
	}
}

TEST_F(DeclarationProcessingTest, SizesRoundUpToFour)
{
	auto file = MakeFile(0x400);
	file->AddDeclaration(0x10, DeclAlign::Default, 0x1E, "u8", "gOdd", "");
	file->AddDeclaration(0x40, DeclAlign::Default, 0x20, "u8", "gEven", "");
	file->AddDeclaration(0x80, DeclAlign::Default, 1, "u8", "gByte", "");
	file->AddPlaceholderDeclaration(0x100, "gHole");

	// Sizes go up to the next multiple of four: 0x1E becomes 0x20 and 1 becomes 4, while 0x20 is
	// left alone and a placeholder stays at 0.
	file->ProcessDeclarations();

	EXPECT_EQ(file->FindDeclaration(0x10)->size, 0x20u);
	EXPECT_EQ(file->FindDeclaration(0x40)->size, 0x20u);
	EXPECT_EQ(file->FindDeclaration(0x80)->size, 4u);
	EXPECT_EQ(file->FindDeclaration(0x100)->size, 0u);
}

TEST_F(DeclarationProcessingTest, ReferenceTokensBecomeTheNamesTheyPointTo)
{
	// Segment 6 makes the 0x06xxxxxx addresses below local to this file.
	auto file = MakeFile(0x400, 6);
	AddVtxArray(*file, 0x200, 0x40, 4, "");
	file->FindDeclaration(0x200)->declaredInXml = true;  // keep it out of any merge

	DeclarationRecord* dl = file->AddDeclaration(0x10, DeclAlign::Default, 0x20, "Gfx", "gDL",
	                                             "gsSPVertex(@r, 4, 0),\ngsSPVertex(@r, 2, 0),");
	// With one reference and two tokens, only the first "@r" is replaced. 0x06000230 lies 0x30
	// into the 0x40-byte, four-element array, so it names element 0x30 / 0x10 = 3.
	dl->references = {0x06000230};
	DeclarationRecord* two = file->AddDeclaration(0x40, DeclAlign::Default, 0x20, "Gfx", "gDL2",
	                                              "gsSPVertex(@r, 1, 0), gsSPVertex(@r, 1, 0)");
	// 0x06000200 is the array's start and becomes its bare name; 0x0600020C falls 12 bytes into
	// element 0 and cannot be named.
	two->references = {0x06000200, 0x0600020C};
	DeclarationRecord* plain =
		file->AddDeclaration(0x80, DeclAlign::Default, 4, "Gfx", "gNoTokens", "gsSPEndDisplayList(),");
	// A body without a token leaves its references unused.
	plain->references = {0x06000200};
	DeclarationRecord* shortBody = file->AddDeclaration(0x90, DeclAlign::Default, 4, "u8", "gShort", "@");
	// A lone "@" is shorter than the token, so the body stays untouched.
	shortBody->references = {0x06000200};

	// The second reference of gDL2 is inside a vertex: it stays hexadecimal and
	// is reported as a hardcoded pointer.
	testing::internal::CaptureStderr();
	file->ProcessDeclarations();
	const std::string printed = testing::internal::GetCapturedStderr();

	EXPECT_EQ(file->FindDeclaration(0x10)->body, "gsSPVertex(&gVtx_512[3], 4, 0),\ngsSPVertex(@r, 2, 0),");
	EXPECT_EQ(file->FindDeclaration(0x40)->body,
	          "gsSPVertex(gVtx_512, 1, 0), gsSPVertex(0x0600020C, 1, 0)");
	EXPECT_EQ(file->FindDeclaration(0x80)->body, "gsSPEndDisplayList(),");
	EXPECT_EQ(file->FindDeclaration(0x90)->body, "@");
	EXPECT_NE(printed.find("A hardcoded pointer was found [-Whardcoded-pointer]"), std::string::npos);
	EXPECT_NE(printed.find("Pointer: 0x0600020C"), std::string::npos);
}

TEST_F(DeclarationProcessingTest, OverlappedTexturesLoseTheirDeclarations)
{
	auto file = MakeFile(0x4000);
	struct Tex
	{
		uint32_t offset;
		size_t size;
	};
	// The 0x800-byte texture at 0x2000 reaches 0x2800, so the ones at 0x2400 and 0x2600 lie inside
	// it and the one at 0x3000 lies beyond it.
	for (Tex t : {Tex{0x2000, 0x800}, Tex{0x2400, 0x100}, Tex{0x2600, 0x100}, Tex{0x3000, 0x100}})
	{
		auto tex = std::make_unique<FakeResource>(file.get(), ZResourceType::Texture, "u64", t.size);
		tex->SetRawDataIndex(t.offset);
		tex->SetName(FormatString("gTex%X", t.offset));
		file->AddTexture(t.offset, std::move(tex));
		file->AddDeclaration(t.offset, DeclAlign::Default, t.size, "u64",
		                     FormatString("gTex%X", t.offset), "");
	}

	file->ProcessDeclarations();

	EXPECT_NE(file->FindDeclaration(0x2000), nullptr);
	EXPECT_EQ(file->FindDeclaration(0x2400), nullptr);
	EXPECT_EQ(file->FindDeclaration(0x2600), nullptr);
	EXPECT_NE(file->FindDeclaration(0x3000), nullptr);
	// The inner textures leave the texture list as well as the declarations, but the resources
	// themselves remain.
	EXPECT_EQ(file->GetTextures().size(), 2u);
	EXPECT_EQ(file->GetResourceCount(), 4u);  // all four are still exported
}

TEST_F(DeclarationProcessingTest, TexturesFromXmlOrWithoutDeclarationsStayAsTheyAre)
{
	// The 0x80-byte textures at 0x100 and 0x140 overlap, yet neither the XML-declared pair nor the
	// pair without declarations is trimmed.
	for (bool fromXml : {true, false})
	{
		auto file = MakeFile(0x1000);
		for (uint32_t offset : {0x100u, 0x140u})
		{
			auto tex = std::make_unique<FakeResource>(file.get(), ZResourceType::Texture, "u64", 0x80);
			tex->SetRawDataIndex(offset);
			if (fromXml)
				tex->MarkDeclaredInXml();
			file->AddTexture(offset, std::move(tex));
			if (fromXml)
				file->AddDeclaration(offset, DeclAlign::Default, 0x80, "u64", "gTex", "");
		}
		file->ProcessDeclarations();
		EXPECT_EQ(file->GetTextures().size(), 2u) << fromXml;
		if (fromXml)
		{
			EXPECT_NE(file->FindDeclaration(0x140), nullptr);
		}
	}
}

TEST_F(DeclarationProcessingTest, SourcePassDeclaresResourcesAndFillsBodies)
{
	auto file = MakeFile(0x200);
	FakeResource* unnamed = AddFake(*file, 0x20, ZResourceType::Scalar, "s16", 2);
	unnamed->body = "7";
	FakeResource* silent = AddFake(*file, 0x40, ZResourceType::Scalar, "s32", 4);  // body "ERROR"
	FakeResource* reserved = AddFake(*file, 0x80, ZResourceType::Scalar, "u8", 1);
	reserved->SetName("gReserved");
	reserved->body = "1";
	file->AddPlaceholderDeclaration(0x80, "gPlaceholder");

	// The first step gives a default record to each resource that has none; the loop then lets
	// every resource write its own body.
	file->DeclareUndeclaredResources();
	for (size_t i = 0; i < file->GetResourceCount(); i++)
		file->GetResource(i)->EmitSource(file->GetInputFileName());

	const DeclarationRecord* record = file->FindDeclaration(0x20);
	ASSERT_NE(record, nullptr);
	// The default name joins the input file name "obj", the C type "s16" and the offset as six hex
	// digits.
	EXPECT_EQ(record->name, "objs16_000020");
	EXPECT_EQ(record->body, "7");
	EXPECT_EQ(unnamed->GetName(), "");  // the default name is the declaration's only
	// An "ERROR" body is not copied into the record, which keeps an empty body.
	EXPECT_EQ(file->FindDeclaration(0x40)->body, "");
	EXPECT_EQ(silent->GetName(), "");
	// A placeholder is left alone by the first step and declared over by the second.
	EXPECT_EQ(file->FindDeclaration(0x80)->name, "gReserved");
	EXPECT_EQ(file->FindDeclaration(0x80)->body, "1");
}
}  // namespace

namespace
{
TEST_F(DeclarationProcessingTest, APaletteRunningIntoTheNextTextureIsCutToTheGap)
{
	auto file = MakeFile(0x2000);
	auto owned = std::make_unique<ZTexture>(file.get());
	ZTexture* palette = owned.get();
	// 16 x 16 Rgba16 pixels at two bytes each span 0x200 bytes, from 0x1000 to 0x1200, past the
	// texture at 0x1100.
	palette->InitFromFileData(0x1000, 16, 16, TextureType::Rgba16, true);
	file->AddTexture(0x1000, std::move(owned));
	palette->AddOwnDeclaration(file->GetInputFileName(), "");
	ASSERT_EQ(file->FindDeclaration(0x1000)->size, 0x200u);

	auto next = std::make_unique<FakeResource>(file.get(), ZResourceType::Texture, "u64", 0x40);
	next->SetRawDataIndex(0x1100);
	file->AddTexture(0x1100, std::move(next));
	file->AddDeclaration(0x1100, DeclAlign::Default, 0x40, "u64", "gNext", "");

	file->ProcessDeclarations();

	// The 0x100-byte gap holds 128 two-byte pixels, so the palette becomes 128 x 1.
	EXPECT_EQ(palette->GetPixelWidth(), 128u);
	EXPECT_EQ(palette->GetPixelHeight(), 1u);
	EXPECT_EQ(file->FindDeclaration(0x1000)->size, 0x100u);
	EXPECT_NE(file->FindDeclaration(0x1100), nullptr);
	// Past the next texture the cut palette no longer covers anything.
	EXPECT_EQ(file->FindDeclarationContaining(0x10FF), file->FindDeclaration(0x1000));
	// The next texture's 0x40 bytes end at 0x1140, so 0x1150 lies in neither record.
	EXPECT_EQ(file->FindDeclarationContaining(0x1150), nullptr);
	EXPECT_EQ(file->FindTexture(0x1000), palette);
	EXPECT_EQ(file->FindTexture(0x1100), nullptr);  // not a texture of the texture class
}
}  // namespace

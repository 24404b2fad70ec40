/*
 * Tests ZTexture through a FileFixture that holds the current ZFile and a reusable XML document.
 * It covers attribute errors that throw FatalError, format words, size checks against the file's
 * bytes, the declaration a texture files and pooled include paths. It also covers palettes found
 * or made for ci4 and ci8, external split palettes, and reparsing at a new size. Extract parses an
 * element, extracts it at an offset and hands the texture to the file with AddTexture, so later
 * lookups by offset find it.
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
#include "resources/TextureFormats.h"
#include "resources/ZTexture.h"

namespace
{
class ZTextureTest : public FileFixture
{
protected:
	void SetUp() override
	{
		FileFixture::SetUp();
		globals.outputPath = "out";
	}

	ZFile* MakeFile(std::vector<uint8_t> bytes, const std::string& name = "obj")
	{
		// Assigning the new file releases the previous one together with the textures added to it.
		file = std::make_unique<ZFile>(ZFileMode::ExtractXml, name, std::move(bytes));
		return file.get();
	}

	// A texture element extracted and filed the way a file's own parser does it.
	ZTexture* Extract(const std::string& attributes, uint32_t offset, ZFile* into = nullptr)
	{
		// When no file is given, the fixture's current file is used.
		into = into != nullptr ? into : file.get();
		const std::string xml = "<Texture Name=\"gTex\" " + attributes + "/>";
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		auto owned = std::make_unique<ZTexture>(into);
		ZTexture* texture = owned.get();
		texture->ExtractWithXML(doc.FirstChildElement(), offset);
		into->AddTexture(offset, std::move(owned));
		return texture;
	}

	// Returns the FatalError text, or an empty string when extraction succeeds.
	std::string ErrorOf(const std::string& attributes, uint32_t offset)
	{
		try
		{
			Extract(attributes, offset);
		}
		catch (const FatalError& error)
		{
			return error.what();
		}
		return "";
	}
};

std::vector<uint8_t> Rgba16Palette(size_t entries)
{
	std::vector<uint8_t> bytes;
	for (size_t i = 0; i < entries; i++)
	{
		// Entry i: red i & 31, alpha bit set on odd entries.
		const uint16_t word = static_cast<uint16_t>(((i & 31) << 11) | (i & 1));
		bytes.push_back(static_cast<uint8_t>(word >> 8));
		bytes.push_back(static_cast<uint8_t>(word));
	}
	return bytes;
}
}  // namespace

TEST_F(ZTextureTest, AttributeErrorsEndTheRunWithTheirTexts)
{
	MakeFile(std::vector<uint8_t>(0x1000, 0));
	const struct
	{
		const char* attributes;
		const char* text;
	} cases[] = {
		{"Width=\"32px\" Height=\"4\" Format=\"i4\"", "value of 'Width' attribute has non-decimal digits: '32px'"},
		{"Width=\"4\" Height=\"-4\" Format=\"i4\"", "value of 'Height' attribute has non-decimal digits: '-4'"},
		{"Width=\"4\" Height=\"4\" Format=\"rgba16\" TlutOffset=\"800\"",
		 "'TlutOffset' declared in non color-indexed (ci4 or ci8) texture [invalid-xml]"},
		{"Width=\"4\" Height=\"4\" Format=\"I4\"", "invalid value found for 'Type' attribute"},
		{"Width=\"4\" Height=\"4\" Format=\"ci4\" SplitTlut=\"1\"", "SplitTlut set without using an external tlut"},
		{"Width=\"4\" Height=\"4\" Format=\"ci4\" SplitTlut=\"maybe\" ExternalTlut=\"pal\"",
		 "Invalid value passed to SplitTlut: 'maybe'. Valid values are true, false, 1, 0"},
		{"Height=\"4\" Format=\"i4\"", "missing required attribute 'Width' in resource <Texture>"},
	};
	for (const auto& c : cases)
	{
		const std::string error = ErrorOf(c.attributes, 0);
		EXPECT_NE(error.find(c.text), std::string::npos) << c.attributes << "\n" << error;
	}
}

TEST_F(ZTextureTest, FormatWordsAndDeprecatedAlias)
{
	EXPECT_EQ(ZTexture::GetTextureTypeFromString("rgba32"), TextureType::Rgba32);
	EXPECT_EQ(ZTexture::GetTextureTypeFromString("ci8"), TextureType::Ci8);
	EXPECT_EQ(ZTexture::GetTextureTypeFromString("ia16"), TextureType::Ia16);
	testing::internal::CaptureStderr();
	// The deprecated rgb5a1 word maps to Rgba16 and prints nothing.
	EXPECT_EQ(ZTexture::GetTextureTypeFromString("rgb5a1"), TextureType::Rgba16);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ZTextureTest, TextureRunningPastItsDataIsRefused)
{
	MakeFile(std::vector<uint8_t>(2000, 0));
	// 32 x 32 rgba16 needs 2048 bytes, so from offset 0x100 it ends at 2304, beyond the 2000-byte
	// file.
	EXPECT_NE(ErrorOf("Width=\"32\" Height=\"32\" Format=\"rgba16\"", 0x100)
	              .find("Texture at 0x000100 requires 2304 bytes but only 2000 available (dimensions: 32x32). Skipping."),
	          std::string::npos);

	// A 3 x 1 ci4 texture has a raw size of 1 byte, but its last pixel is in byte 2.
	MakeFile({0x12});
	EXPECT_NE(ErrorOf("Width=\"3\" Height=\"1\" Format=\"ci4\"", 0).find("requires 2 bytes but only 1 available"),
	          std::string::npos);
	MakeFile({0x12, 0x30});
	ZTexture* texture = Extract("Width=\"3\" Height=\"1\" Format=\"ci4\"", 0);
	EXPECT_EQ(texture->RawSize(), 1u);
	// The third pixel is the high nibble of the second byte, 0x30, so its index is 3.
	EXPECT_EQ(texture->GetImage().ReadIndexAt(0, 2), 3);
}

TEST_F(ZTextureTest, DeclarationFollowsTheOffsetsAlignment)
{
	MakeFile(std::vector<uint8_t>(0x400, 0));
	// 0x104 is 4-byte but not 8-byte aligned, so the data is declared as u32: the 32 bytes of 4 x
	// 4 rgba16 make 8 items, and OutName names the include file.
	ZTexture* at104 = Extract("Width=\"4\" Height=\"4\" Format=\"rgba16\" OutName=\"wall\"", 0x104);
	DeclarationRecord* record = file->FindDeclaration(0x104);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(at104->GetSourceTypeName(), "u32");
	EXPECT_EQ(record->typeName, "u32");
	EXPECT_EQ(record->includePath, "out/wall.u32.rgba16.inc.c");
	EXPECT_EQ(record->arrayItemCount, 32u / 4);
	EXPECT_EQ(record->size, 32u);
	EXPECT_EQ(record->name, "gTex");

	// The second texture is extracted at the 8-byte-aligned 0x108 but never added to the file; its
	// declaration is still found, as u64 with 16 bytes of i8 in 2 items.
	doc.Clear();
	tinyxml2::XMLDocument other;
	other.Parse("<Texture Name=\"gOther\" Width=\"4\" Height=\"4\" Format=\"i8\"/>");
	auto owned = std::make_unique<ZTexture>(file.get());
	owned->ExtractWithXML(other.FirstChildElement(), 0x108);
	record = file->FindDeclaration(0x108);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->typeName, "u64");
	EXPECT_EQ(record->includePath, "out/gOther.i8.inc.c");
	EXPECT_EQ(record->arrayItemCount, 16u / 8);

	EXPECT_EQ(owned->MakeDefaultName("obj"), "objTex_000108");
	// Marking the texture as a palette changes the default name's prefix from Tex to TLUT.
	owned->isPalette = true;
	EXPECT_EQ(owned->MakeDefaultName("obj"), "objTLUT_000108");
}

TEST_F(ZTextureTest, PooledTextureReplacesTheIncludePath)
{
	std::vector<uint8_t> bytes = {'a', 'b', 'c', 0};
	MakeFile(bytes);
	// The pool is keyed by the CRC of the texture's bytes, here all four bytes of the 2 x 2 i8
	// texture. A match swaps in the pool path as the include path's stem.
	const uint32_t crc = TextureCrc32(bytes.data(), 4);
	globals.config.pooledTextures[crc].path = "pool/shared";
	Extract("Width=\"2\" Height=\"2\" Format=\"i8\"", 0);
	EXPECT_EQ(file->FindDeclaration(0)->includePath, "pool/shared.i8.inc.c");
	EXPECT_EQ(file->FindTexture(0)->GetHash(), crc);
}

TEST_F(ZTextureTest, Ci4MakesAndAttachesItsPalette)
{
	// A 4 x 2 ci4 texture at offset 0 and sixteen rgba16 entries at 0x800. DeclareAllReferences
	// makes the missing tlut there as a 4 x 4 rgba16 texture, named after the file and offset, and
	// attaches it.
	std::vector<uint8_t> bytes(0x820, 0);
	bytes[0] = 0x0F;  // pixels 0 and 15
	const std::vector<uint8_t> palette = Rgba16Palette(16);
	std::copy(palette.begin(), palette.end(), bytes.begin() + 0x800);
	MakeFile(bytes);
	ZTexture* texture = Extract("Width=\"4\" Height=\"2\" Format=\"ci4\" TlutOffset=\"800\"", 0);
	file->DeclareAllReferences();

	ZTexture* tlut = file->FindTexture(0x800);
	ASSERT_NE(tlut, nullptr);
	EXPECT_EQ(texture->GetPalette(), tlut);
	EXPECT_TRUE(tlut->isPalette);
	EXPECT_EQ(tlut->GetName(), "objTLUT_000800");
	EXPECT_EQ(tlut->GetFormat(), TextureType::Rgba16);
	EXPECT_EQ(tlut->GetPixelWidth(), 4u);
	EXPECT_EQ(tlut->GetPixelHeight(), 4u);
	ASSERT_NE(file->FindDeclaration(0x800), nullptr);
	EXPECT_EQ(file->FindDeclaration(0x800)->name, "objTLUT_000800");

	// Entry 15: red 15 -> (15 << 3) | (15 >> 2) = 123, alpha bit set.
	const PixelRgba8 entry = texture->GetImage().GetPaletteEntry(15);
	EXPECT_EQ(entry.r, 123);
	EXPECT_EQ(entry.a, 255);
	// Entry 0 has its alpha bit clear.
	EXPECT_EQ(texture->GetImage().GetPaletteEntry(0).a, 0);
}

TEST_F(ZTextureTest, Ci8FindsTheTextureAlreadyAtItsPaletteOffset)
{
	// The texture at 0x100 is added after the ci8 texture that points at it. DeclareAllReferences
	// takes it as the palette and marks it isPalette, but keeps its own name.
	std::vector<uint8_t> bytes(0x300, 0);
	MakeFile(bytes);
	ZTexture* texture = Extract("Width=\"4\" Height=\"4\" Format=\"ci8\" TlutOffset=\"100\"", 0);
	tinyxml2::XMLDocument other;
	other.Parse("<Texture Name=\"gPal\" Width=\"16\" Height=\"16\" Format=\"rgba16\"/>");
	auto owned = std::make_unique<ZTexture>(file.get());
	owned->ExtractWithXML(other.FirstChildElement(), 0x100);
	ZTexture* existing = owned.get();
	file->AddTexture(0x100, std::move(owned));
	file->DeclareAllReferences();
	EXPECT_EQ(texture->GetPalette(), existing);
	EXPECT_TRUE(existing->isPalette);
	EXPECT_EQ(existing->GetName(), "gPal");
}

TEST_F(ZTextureTest, ExternalPaletteFillsFromEntry128WhenSplit)
{
	std::vector<uint8_t> paletteBytes(0x40, 0);
	const std::vector<uint8_t> palette = Rgba16Palette(16);
	std::copy(palette.begin(), palette.end(), paletteBytes.begin() + 0x20);
	ZFile paletteFile(ZFileMode::ExtractXml, "pal", paletteBytes);
	// With useGlobalLists set and pal in parsedFiles, the ExternalTlut attribute can reach the
	// sixteen entries filed at 0x20 of pal.
	globals.useGlobalLists = true;
	globals.parsedFiles.push_back(&paletteFile);
	Extract("Width=\"4\" Height=\"4\" Format=\"rgba16\"", 0x20, &paletteFile);

	std::vector<uint8_t> indices(0x100, 0);
	// With SplitTlut the sixteen external entries fill palette slots 128 to 143. Slot 143 is
	// external entry 15, with red 123 and opaque. Slots 127 and 144 keep the grey entries from
	// decoding.
	indices[0] = 127;
	indices[1] = 128;
	indices[2] = 143;
	indices[3] = 144;
	MakeFile(indices);
	globals.parsedFiles.push_back(file.get());
	ZTexture* texture =
		Extract("Width=\"16\" Height=\"16\" Format=\"ci8\" ExternalTlut=\"pal\" ExternalTlutOffset=\"20\" SplitTlut=\"true\"", 0);
	// The external palette is attached in ParseRawDataLate, which the test calls by hand.
	texture->ParseRawDataLate();
	ASSERT_TRUE(texture->HasPaletteAttached());
	EXPECT_EQ(texture->GetPalette()->GetName(), "palTLUT_000020");
	const ImageBackend& image = texture->GetImage();
	EXPECT_EQ(image.GetPaletteEntry(127).r, 127);  // grey entry of the decoding stays
	EXPECT_EQ(image.GetPaletteEntry(128).r, 0);
	EXPECT_EQ(image.GetPaletteEntry(143).r, 123);
	EXPECT_EQ(image.GetPaletteEntry(143).a, 255);
	EXPECT_EQ(image.GetPaletteEntry(144).r, 144);

	// Without an offset the palette at 0 is taken, with a warning.
	MakeFile(std::vector<uint8_t>(0x100, 0), "obj2");
	// The new file takes the old one's place in parsedFiles.
	globals.parsedFiles.back() = file.get();
	testing::internal::CaptureStderr();
	ZTexture* noOffset = Extract("Width=\"16\" Height=\"16\" Format=\"ci8\" ExternalTlut=\"pal\"", 0);
	noOffset->ParseRawDataLate();
	EXPECT_NE(testing::internal::GetCapturedStderr().find("No ExternalTlutOffset Given. Assuming offset of 0x0"),
	          std::string::npos);
	EXPECT_FALSE(noOffset->HasPaletteAttached());  // nothing at offset 0 of pal
}

TEST_F(ZTextureTest, ReparseWithNewSizeKeepsTheHash)
{
	MakeFile({1, 2, 3, 4, 5, 6, 7, 8});
	ZTexture* texture = Extract("Width=\"2\" Height=\"2\" Format=\"i8\"", 0);
	const uint32_t hash = texture->GetHash();
	EXPECT_EQ(hash, TextureCrc32(file->GetFileBytes().data(), 4));
	// Reparsing as 4 x 2 i8 reads all eight bytes (row 1, column 3 is 8), but the hash stays the
	// one computed over the first four.
	texture->SetSizeAndReparse(4, 2);
	EXPECT_EQ(texture->RawSize(), 8u);
	EXPECT_EQ(texture->GetImage().ReadRgbaAt(1, 3).r, 8);
	EXPECT_EQ(texture->GetHash(), hash);
}

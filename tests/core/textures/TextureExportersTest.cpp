/*
 * Checks the binary bodies that BRXExporter_Texture and BRXExporter_Background write, after the 64
 * leading bytes that Body strips off. The texture is loaded from a real PNG that PngTestWriter
 * builds and is read as I4, so it has no backing ZFile. The background is extracted from an
 * in-memory ZFile whose bytes end before the configured screen buffer does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/textures/PngTestWriter.h"
#include "exporter/TextureExporters.h"
#include "resources/ZBackground.h"
#include "resources/ZTexture.h"

namespace
{
class TextureExportersTest : public ::testing::Test
{
protected:
	Globals globals;

	void SetUp() override
	{
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
	}

	// Writes the resource into a memory stream and keeps only what follows the first 64 bytes, so
	// each expectation compares just the resource's own fields.
	static std::vector<uint8_t> Body(BRXExporter& exporter, ZResource* resource)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		exporter.WriteResource(resource, "out", &writer);
		std::vector<uint8_t> bytes = stream->CopyBuffer();
		EXPECT_GE(bytes.size(), 64u);
		return std::vector<uint8_t>(bytes.begin() + 64, bytes.end());
	}
};
}  // namespace

TEST_F(TextureExportersTest, TextureWithoutFileEndsAfterItsByteSize)
{
	const std::filesystem::path path = std::filesystem::temp_directory_path() / "vorpex-export-test.png";
	// Three grey pixels in one row at 8 bits each; read as I4, their high nibbles are 1, 2 and 3.
	PngTestWriter::Picture picture {3, 1, 0, 8, false, {0x10, 0x20, 0x30}, {}};
	PngTestWriter::WriteFile(path.string(), PngTestWriter::Encode(picture));
	ZTexture texture(nullptr);
	texture.InitFromPngFile(path, TextureType::I4);
	std::filesystem::remove(path);

	BRXExporter_Texture exporter;
	// Format 5, width 3, height 1, raw size 1 (1.5 bytes truncated).
	EXPECT_EQ(Body(exporter, &texture), (std::vector<uint8_t> {5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
	// The packed bytes keep the third pixel's nibble.
	EXPECT_EQ(texture.GetN64Data(), (std::vector<uint8_t> {0x12, 0x30, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TextureExportersTest, BackgroundPastTheFilesEndIsZero)
{
	globals.config.screenWidth = 4;
	globals.config.screenHeight = 2;  // 16 bytes
	// From offset 1 the file has six bytes left, FF D8 FF D9 11 22, so the 16-byte screen buffer
	// holds those six bytes, including the two after the end marker, and then ten zeros.
	ZFile file(ZFileMode::ExtractXml, "obj", {0xAA, 0xFF, 0xD8, 0xFF, 0xD9, 0x11, 0x22});
	ZBackground background(&file);
	background.ExtractAtOffset(1);
	BRXExporter_Background exporter;
	EXPECT_EQ(Body(exporter, &background), (std::vector<uint8_t> {16, 0, 0, 0, 0xFF, 0xD8, 0xFF, 0xD9, 0x11, 0x22, 0, 0, 0,
	                                                              0, 0, 0, 0, 0, 0, 0}));
}

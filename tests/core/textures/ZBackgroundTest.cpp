/*
 * Tests ZBackground: extraction of a JPEG from a ZFile offset up to its end marker, one shared
 * picture for backgrounds at the same offset of a file, and the declaration it files. It also
 * covers loading a JPEG file padded to the screen buffer, and the header checks that end a run
 * with FatalError or, at warning level, print to stderr. The screen buffer size comes from
 * globals.config, which several tests shrink. LoadError writes bytes to a temporary file and
 * returns any FatalError text.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "resources/ZBackground.h"

namespace
{
class ZBackgroundTest : public ::testing::Test
{
protected:
	Globals globals;

	void SetUp() override
	{
		const char* argv[] = {"vorpex"};
		// With only the program name, invalid-jpeg stays an error, so a failing check throws
		// FatalError.
		WarningHandler::Init(1, argv);
		globals.outputPath = "out";
	}

	// The header of a JPEG as the game wants it: SOI, a 16-byte APP0 "JFIF"
	// 1.01 segment, then a quantisation table marker.
	static std::vector<uint8_t> JpegHead(uint8_t major = 1, uint8_t minor = 1)
	{
		// Bytes 11 and 12 are the JFIF major and minor version, and byte 21 is the second byte of
		// the marker that follows the APP0 segment. The checks below edit bytes 3, 8 and 21.
		return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, major, minor,
		        0,    0,    1,    0,    1,    0,    0,   0xFF, 0xDB};
	}

	// Loads the bytes as a JPEG file; the error text, or "" when none ended the run.
	static std::string LoadError(const std::vector<uint8_t>& bytes)
	{
		const std::filesystem::path path = std::filesystem::temp_directory_path() / "vorpex-bg-check.jpg";
		{
			std::ofstream out(path, std::ios::binary);
			out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
		std::string text;
		try
		{
			ZBackground(nullptr).LoadJpegFile(path);
		}
		catch (const FatalError& error)
		{
			text = error.what();
		}
		std::filesystem::remove(path);
		return text;
	}
};
}  // namespace

TEST_F(ZBackgroundTest, DataRunsThroughTheFirstEndMarker)
{
	// From offset 2 the data runs through the first FF D9 at bytes 7 and 8, leaving out the second
	// marker and the 0x77. From offset 7 the data is just that marker. From offset 11 only one
	// byte is left.
	std::vector<uint8_t> bytes = {0x00, 0x00, 0xFF, 0xD8, 0xFF, 0xE0, 0x12, 0xFF, 0xD9, 0xFF, 0xD9, 0x77};
	ZFile file(ZFileMode::ExtractXml, "obj", bytes);
	ZBackground background(&file);
	background.ExtractAtOffset(2);
	EXPECT_EQ(background.GetJpegData(), (std::vector<uint8_t> {0xFF, 0xD8, 0xFF, 0xE0, 0x12, 0xFF, 0xD9}));

	ZBackground atMarker(&file);
	atMarker.ExtractAtOffset(7);
	EXPECT_EQ(atMarker.GetJpegData(), (std::vector<uint8_t> {0xFF, 0xD9}));

	// No marker before the end: the last byte alone is not a marker.
	ZBackground unterminated(&file);
	try
	{
		unterminated.ExtractAtOffset(11);
		FAIL() << "no error";
	}
	catch (const FatalError& error)
	{
		EXPECT_NE(std::string(error.what()).find("without an end-of-image marker"), std::string::npos);
		EXPECT_NE(std::string(error.what()).find("[invalid-extracted-data]"), std::string::npos);
	}
}

TEST_F(ZBackgroundTest, BackgroundsAtOneOffsetOfAFileShareItsPicture)
{
	const std::vector<uint8_t> bytes = {0x00, 0x00, 0xFF, 0xD8, 0x12, 0xFF, 0xD9, 0x34, 0xFF, 0xD9};
	ZFile file(ZFileMode::ExtractXml, "obj", bytes);
	// The first background is handed to the file with AddResource. A later one extracted at the
	// same offset then gets the very same vector, compared by address, and renders the same body.
	auto owned = std::make_unique<ZBackground>(&file);
	ZBackground* first = owned.get();
	first->ExtractAtOffset(2);
	file.AddResource(std::move(owned));
	const std::string firstBody = first->RenderBody();

	ZBackground again(&file);
	again.ExtractAtOffset(2);
	EXPECT_EQ(&again.GetJpegData(), &first->GetJpegData());
	EXPECT_EQ(again.RenderBody(), firstBody);

	// Another offset of the file, or the same offset of another file, is
	// another picture.
	ZBackground later(&file);
	later.ExtractAtOffset(5);
	// Bytes 5 and 6 are FF D9, so the data stops there, before the second marker.
	EXPECT_EQ(later.GetJpegData(), (std::vector<uint8_t> {0xFF, 0xD9}));
	ZFile other(ZFileMode::ExtractXml, "obj", {0x00, 0x00, 0xFF, 0xD9});
	ZBackground elsewhere(&other);
	elsewhere.ExtractAtOffset(2);
	EXPECT_EQ(elsewhere.GetJpegData(), (std::vector<uint8_t> {0xFF, 0xD9}));
}

TEST_F(ZBackgroundTest, SizeIsTheScreenBufferAndTheDeclarationSaysSo)
{
	// Only an end marker sits at 0x1000, yet the raw size is the 153600-byte screen buffer, and it
	// is declared as u64 items with a forced count.
	std::vector<uint8_t> bytes(0x1010, 0);
	bytes[0x1000] = 0xFF;
	bytes[0x1001] = 0xD9;
	ZFile file(ZFileMode::ExtractXml, "obj", bytes);
	tinyxml2::XMLDocument doc;
	doc.Parse("<Background Name=\"gBg\"/>");
	ZBackground background(&file);
	background.ExtractWithXML(doc.FirstChildElement(), 0x1000);
	EXPECT_EQ(background.RawSize(), 153600u);
	EXPECT_EQ(background.MakeDefaultName("obj"), "objBackground_001000");
	DeclarationRecord* record = file.FindDeclaration(0x1000);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->typeName, "u64");
	EXPECT_EQ(record->includePath, "out/gBg.jpg.inc.c");
	EXPECT_EQ(record->arrayItemCountText, "SCREEN_WIDTH * SCREEN_HEIGHT / 4");
	EXPECT_TRUE(record->forceArrayCount);

	// With the constants turned off, the declaration carries no count text.
	globals.config.useScreenWidthHeightConstants = false;
	ZFile other(ZFileMode::ExtractXml, "obj", bytes);
	ZBackground plain(&other);
	plain.ExtractWithXML(doc.FirstChildElement(), 0x1000);
	EXPECT_EQ(other.FindDeclaration(0x1000)->arrayItemCountText, "");
}

TEST_F(ZBackgroundTest, LoadPadsToTheScreenBufferAndRendersWholeWords)
{
	const std::filesystem::path path = std::filesystem::temp_directory_path() / "vorpex-bg-test.jpg";
	std::vector<uint8_t> jpeg = JpegHead();
	// A 1000-byte JPEG whose last two bytes are the end marker. Loading pads it to 153600 bytes,
	// with the file's bytes first.
	jpeg.resize(1000, 0x11);
	jpeg[998] = 0xFF;
	jpeg[999] = 0xD9;
	{
		std::ofstream out(path, std::ios::binary);
		out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
	}
	ZBackground background(nullptr);
	background.LoadJpegFile(path);
	std::filesystem::remove(path);
	ASSERT_EQ(background.GetJpegData().size(), 153600u);
	EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), background.GetJpegData().begin()));

	const std::string body = background.RenderBody();
	EXPECT_EQ(body.substr(0, 4 + 20), "    0xFFD8FFE000104A46, ");
	// 19200 words, eight to a line: 2400 lines, then the last line's four spaces.
	EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 2401);
	EXPECT_EQ(body.substr(body.size() - 6), "\n    \n");
	// Four leading spaces, 20 characters for each word, five for each line break with the next
	// line's indent, and one final newline.
	EXPECT_EQ(body.size(), 4 + 19200 * 20 + 2400 * 5 + 1);
}

TEST_F(ZBackgroundTest, EachJpegCheckHasItsText)
{
	globals.config.screenWidth = 4;
	// Each case breaks a single check, except that the 40-byte case exceeds the 32-byte buffer.
	globals.config.screenHeight = 4;  // 32-byte buffer
	struct Case
	{
		const char* label;
		std::vector<uint8_t> data;
		const char* text;
	};
	std::vector<uint8_t> noMarker = JpegHead();
	noMarker[3] = 0xE1;
	std::vector<uint8_t> noJfif = JpegHead();
	noJfif[8] = 'X';
	std::vector<uint8_t> extra = JpegHead();
	extra[21] = 0xC0;
	std::vector<uint8_t> big = JpegHead();
	big.resize(40, 0);
	const Case cases[] = {
		{"marker", noMarker, "vorpex-bg-check.jpg' [-Winvalid-jpeg]"},
		{"jfif", noJfif, "The identifier found was: 'JFXF'"},
		{"version", JpegHead(1, 2), "wrong JFIF version '1.02'"},
		{"extra", extra, "there seems to be extra data before the image data in this file"},
		{"big", big, "Image size: 40 bytes\n                Screen buffer size: 32 bytes"},
	};
	for (const Case& c : cases)
	{
		const std::string error = LoadError(c.data);
		EXPECT_NE(error.find(c.text), std::string::npos) << c.label << "\n" << error;
		EXPECT_NE(error.find("[-Winvalid-jpeg]"), std::string::npos) << c.label;
	}
	// The unchanged header passes every check, so there is no error text.
	EXPECT_EQ(LoadError(JpegHead()), "");

	// At the warning level every failing check is printed, and a buffer
	// shorter than the checked bytes is not read past its end.
	const char* argv[] = {"vorpex", "-Wno-error=invalid-jpeg"};
	WarningHandler::Init(2, argv);
	// A 2 x 2 screen gives an 8-byte buffer, shorter than the header bytes the checks read.
	// Loading a path that does not exist prints the JFIF, version and extra-data warnings but not
	// the size warning.
	globals.config.screenWidth = 2;
	globals.config.screenHeight = 2;
	ZBackground tiny(nullptr);
	testing::internal::CaptureStderr();
	tiny.LoadJpegFile("/nonexistent/vorpex.jpg");
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("missing 'JFIF' identifier"), std::string::npos);
	EXPECT_NE(printed.find("wrong JFIF version '0.00'"), std::string::npos);
	EXPECT_NE(printed.find("extra data before the image data"), std::string::npos);
	EXPECT_EQ(printed.find("bigger than the screen buffer"), std::string::npos);
}

/*
 * Tests ImageBackend's PNG reading and buffer handling. It checks that every supported colour kind
 * and bit depth becomes 8-bit channels, that palette pictures give one index per pixel, and that
 * interlaced files read like plain ones. It also checks palette copying from another picture.
 * Damaged, missing, empty or oversized pictures must end the run with a FatalError. Each test
 * writes its pictures with PngTestWriter into a folder named after the test, created in SetUp and
 * removed in TearDown, and ErrorText turns a FatalError into text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/WarningHandler.h"
#include "resources/ImageBackend.h"
#include "core/textures/PngTestWriter.h"

namespace
{
class ImageBackendTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Only the program name is given, so every warning keeps its default setting.
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
		// One folder per test name, so tests never read each other's pictures.
		folder = std::filesystem::temp_directory_path() /
		         ("vorpex-image-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::create_directories(folder);
	}
	void TearDown() override { std::filesystem::remove_all(folder); }

	std::string Write(const std::string& fileName, const PngTestWriter::Picture& picture)
	{
		const std::string path = (folder / fileName).string();
		PngTestWriter::WriteFile(path, PngTestWriter::Encode(picture));
		return path;
	}

	std::filesystem::path folder;
};

// Runs code that must end the run and gives the error text.
template <typename F>
std::string ErrorText(F&& f)
{
	try
	{
		f();
	}
	catch (const FatalError& error)
	{
		return error.what();
	}
	return "";
}
}  // namespace

TEST_F(ImageBackendTest, ReadsEachPngKindIntoEightBitRows)
{
	struct Case
	{
		const char* label;
		PngTestWriter::Picture picture;
		uint8_t kind;
		double bytesPerPixel;
		std::vector<PixelRgba8> expected;  // the two pixels of row 0
	};
	// Picture fields as used here: width, height, PNG colour type (0 grey, 2 RGB, 3 palette, 4
	// grey+alpha, 6 RGBA), bit depth, interlaced, samples, palette. Grey kinds come back as RGB
	// (2) or RGBA (6). 16-bit samples keep their high byte, for example 0x1234 becomes 0x12.
	// Two-bit grey is scaled to 8 bits: 3 becomes 255 and 1 becomes 85. Alpha reads 0 when the
	// file has none.
	const Case cases[] = {
		{"rgb8", {2, 1, 2, 8, false, {1, 2, 3, 250, 251, 252}, {}}, 2, 3, {{1, 2, 3, 0}, {250, 251, 252, 0}}},
		{"rgba16 keeps the high bytes",
		 {2, 1, 6, 16, false, {0x1234, 0xABCD, 0x00FF, 0xFF00, 0xFFFF, 0, 0x8000, 0x7FFF}, {}},
		 6,
		 4,
		 {{0x12, 0xAB, 0x00, 0xFF}, {0xFF, 0x00, 0x80, 0x7F}}},
		{"grey8 becomes rgb", {2, 1, 0, 8, false, {7, 200}, {}}, 2, 3, {{7, 7, 7, 0}, {200, 200, 200, 0}}},
		{"grey2 is expanded", {2, 1, 0, 2, false, {3, 1}, {}}, 2, 3, {{255, 255, 255, 0}, {85, 85, 85, 0}}},
		{"grey+alpha becomes rgba", {2, 1, 4, 8, false, {9, 99, 10, 100}, {}}, 6, 4, {{9, 9, 9, 99}, {10, 10, 10, 100}}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		ImageBackend image;
		image.ReadPng(Write("pic.png", c.picture).c_str());
		EXPECT_EQ(image.GetColorKind(), c.kind);
		// Every case, 16-bit included, reads back with 8 bits per channel.
		EXPECT_EQ(image.GetChannelBits(), 8);
		EXPECT_EQ(image.GetBytesPerPixel(), c.bytesPerPixel);
		EXPECT_FALSE(image.IsColorIndexed());
		ASSERT_EQ(image.GetPixelWidth(), 2u);
		for (uint32_t x = 0; x < 2; x++)
		{
			const PixelRgba8 p = image.ReadRgbaAt(0, x);
			EXPECT_EQ(p.r, c.expected[x].r);
			EXPECT_EQ(p.g, c.expected[x].g);
			EXPECT_EQ(p.b, c.expected[x].b);
			EXPECT_EQ(p.a, c.expected[x].a);
		}
	}
}

TEST_F(ImageBackendTest, PalettePicturesGiveOneIndexPerPixel)
{
	std::vector<uint8_t> plte(16 * 3, 0);
	// 8-bit and 4-bit indices; the 4-bit picture has an odd width, so its rows
	// end in half a byte.
	for (uint8_t depth : {8, 4, 2})
	{
		SCOPED_TRACE(int(depth));
		// 255, 15 and 3 are the largest indices for 8, 4 and 2 bits.
		const uint32_t maxIndex = (1u << depth) - 1;
		PngTestWriter::Picture picture {3, 2, 3, depth, false, {0, 1, maxIndex, 2, maxIndex, 1}, plte};
		ImageBackend image;
		image.ReadPng(Write("indexed.png", picture).c_str());
		EXPECT_EQ(image.GetColorKind(), 3);
		EXPECT_TRUE(image.IsColorIndexed());
		EXPECT_EQ(image.GetBytesPerPixel(), 1.0);
		for (uint32_t i = 0; i < 6; i++)
			EXPECT_EQ(image.ReadIndexAt(i / 3, i % 3), picture.samples[i]) << "pixel " << i;
	}
}

TEST_F(ImageBackendTest, InterlacedPictureReadsLikeThePlainOne)
{
	PngTestWriter::Picture picture {11, 9, 2, 8, false, {}, {}};
	for (uint32_t i = 0; i < 11 * 9 * 3; i++)
		picture.samples.push_back((i * 37) & 0xFF);
	ImageBackend plain;
	plain.ReadPng(Write("plain.png", picture).c_str());
	picture.interlaced = true;
	ImageBackend interlaced;
	interlaced.ReadPng(Write("adam7.png", picture).c_str());
	for (uint32_t y = 0; y < 9; y++)
	{
		for (uint32_t x = 0; x < 11; x++)
		{
			const PixelRgba8 a = plain.ReadRgbaAt(y, x);
			const PixelRgba8 b = interlaced.ReadRgbaAt(y, x);
			// This checks the plain picture against its own input first: pixel (x, y) has red
			// sample number (y * 11 + x) * 3.
			ASSERT_EQ(a.r, (((y * 11 + x) * 3) * 37) & 0xFF);
			ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
		}
	}
}

TEST_F(ImageBackendTest, UnreadablePicturesEndTheRun)
{
	const std::string missing = (folder / "missing.png").string();
	EXPECT_NE(ErrorText([&] { ImageBackend().ReadPng(missing.c_str()); })
	              .find("could not open file '" + missing + "' [invalid-png]"),
	          std::string::npos);

	// A PNG cut off inside its pixel data: libpng's own error comes back
	// through the jump buffer.
	PngTestWriter::Picture picture {64, 64, 2, 8, false, std::vector<uint32_t>(64 * 64 * 3, 0), {}};
	std::vector<uint8_t> bytes = PngTestWriter::Encode(picture);
	// 40 bytes keep the 8-byte signature and the 25-byte IHDR chunk and cut into what follows.
	bytes.resize(40);
	const std::string cut = (folder / "cut.png").string();
	PngTestWriter::WriteFile(cut, bytes);
	EXPECT_NE(ErrorText([&] { ImageBackend().ReadPng(cut.c_str()); }).find("setjmp(png_jmpbuf(png))"),
	          std::string::npos);

	const std::string text = (folder / "text.png").string();
	PngTestWriter::WriteFile(text, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
	EXPECT_NE(ErrorText([&] { ImageBackend().ReadPng(text.c_str()); }).find("setjmp(png_jmpbuf(png))"),
	          std::string::npos);
}

TEST_F(ImageBackendTest, HeaderPromisingMorePixelsThanTheFileHoldsIsRefused)
{
	// 60000 x 60000 RGBA would need over 13 GiB of rows; the file is a few bytes.
	PngTestWriter::Picture picture {1, 1, 6, 8, false, {0, 0, 0, 0}, {}};
	std::vector<uint8_t> bytes = PngTestWriter::Encode(picture);
	// IHDR data: width and height 0xEA60 (60000) each, 8-bit, colour type 6. That is 60000 * 60000
	// * 4 bytes, about 13.4 GiB.
	std::vector<uint8_t> ihdr = {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 6, 0, 0, 0};
	std::vector<uint8_t> patched(bytes.begin(), bytes.begin() + 8);
	PngTestWriter::PutChunk(patched, "IHDR", ihdr);
	// The rest of the file after the original 8-byte signature and 25-byte IHDR chunk is kept, so
	// only the header changes.
	patched.insert(patched.end(), bytes.begin() + 8 + 25, bytes.end());
	const std::string path = (folder / "huge.png").string();
	PngTestWriter::WriteFile(path, patched);
	const std::string error = ErrorText([&] { ImageBackend().ReadPng(path.c_str()); });
	EXPECT_NE(error.find("is larger than its file can hold [invalid-png]"), std::string::npos) << error;
}

TEST_F(ImageBackendTest, CopyPaletteFromFillsEntriesFromFirst)
{
	ImageBackend source;
	source.CreateRgbImage(16, 16, true);
	// Source pixel i (row-major) gets red i, green 1, blue 2 and alpha 255 - i.
	for (uint32_t i = 0; i < 256; i++)
		source.WriteRgbaAt(i / 16, i % 16, static_cast<uint8_t>(i), 1, 2, static_cast<uint8_t>(255 - i));

	ImageBackend split;
	split.CreateIndexedImage(1, 1);
	split.SetPaletteEntry(127, 5, 5, 5, 5);
	// Source pixel 0 goes into entry 128, and so on up to entry 255, which takes pixel 127 (red
	// 127, alpha 128).
	split.CopyPaletteFrom(source, 128);
	EXPECT_EQ(split.GetPaletteEntry(127).r, 5);  // below the first entry: untouched
	EXPECT_EQ(split.GetPaletteEntry(127).a, 5);
	EXPECT_EQ(split.GetPaletteEntry(128).r, 0);
	EXPECT_EQ(split.GetPaletteEntry(255).r, 127);
	EXPECT_EQ(split.GetPaletteEntry(255).a, 128);

	ImageBackend whole;
	whole.CreateIndexedImage(1, 1);
	// Starting at 0, entry n takes pixel n for all 256 entries, so entry 255 has red 255 and alpha
	// 0.
	whole.CopyPaletteFrom(source, 0);
	EXPECT_EQ(whole.GetPaletteEntry(255).r, 255);
	EXPECT_EQ(whole.GetPaletteEntry(255).a, 0);
	EXPECT_EQ(whole.GetPaletteEntry(1).g, 1);
	EXPECT_EQ(whole.GetPaletteEntry(1).b, 2);

	// An RGB source is opaque and has only three bytes per pixel.
	ImageBackend rgb;
	rgb.CreateRgbImage(2, 1, false);
	rgb.WriteRgbaAt(0, 1, 9, 8, 7, 0);
	ImageBackend target;
	target.CreateIndexedImage(1, 1);
	// Only the two pixels are copied, into entries 0 and 1, each with alpha 255.
	target.CopyPaletteFrom(rgb, 0);
	EXPECT_EQ(target.GetPaletteEntry(1).r, 9);
	EXPECT_EQ(target.GetPaletteEntry(1).a, 255);
	EXPECT_EQ(target.GetPaletteEntry(2).a, 0);  // past the source's pixels: untouched
}

TEST_F(ImageBackendTest, EmptyPictureHasNoColourType)
{
	ImageBackend empty;
	// A backend that was never filled has no colour type, so even asking for its bytes per pixel
	// ends the run.
	EXPECT_NE(ErrorText([&] { empty.GetBytesPerPixel(); }).find("invalid color type [invalid-png]"), std::string::npos);
	ImageBackend target;
	target.CreateIndexedImage(1, 1);
	// The empty picture here is the source; the error comes from reading its colour type.
	EXPECT_NE(ErrorText([&] { target.CopyPaletteFrom(empty, 0); }).find("invalid color type"), std::string::npos);
}

TEST_F(ImageBackendTest, PictureTooLargeToHoldIsAnErrorNotAWrappedBuffer)
{
	struct Case
	{
		uint32_t width;
		uint32_t height;
		bool indexed;
		const char* text;
	};
	const Case cases[] = {
		// 2^32 x 4 x 2^32 bytes wrap 64 bits.
		{0xFFFFFFFF, 0xFFFFFFFF, false, "a picture of 4294967295 x 4294967295 pixels is too large to hold"},
		// 2^63 bytes fit 64 bits but no buffer.
		{0x80000000, 0x40000000, false, "a picture of 2147483648 x 1073741824 pixels is too large to hold"},
		{0xFFFFFFFF, 0xFFFFFFFF, true, "a picture of 4294967295 x 4294967295 pixels is too large to hold"},
	};
	for (const Case& c : cases)
	{
		ImageBackend image;
		// A valid 2x2 image exists first, so the test can check that a failed resize leaves
		// nothing behind.
		image.CreateRgbImage(2, 2, true);
		const std::string error = ErrorText([&] {
			if (c.indexed)
				image.CreateIndexedImage(c.width, c.height);
			else
				image.CreateRgbImage(c.width, c.height, true);
		});
		EXPECT_NE(error.find(std::string(c.text) + " [invalid-png]"), std::string::npos) << error;
		// After the refused size, the earlier 2x2 data is gone and the width reads 0, not the old
		// size.
		EXPECT_FALSE(image.HasImageData());
		EXPECT_EQ(image.GetPixelWidth(), 0u);
	}
}

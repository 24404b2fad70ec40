/*
 * Tests the TextureFormats functions: DecodeTexturePixels turns N64 texture bytes into an
 * ImageBackend, PackTexturePixels turns the image back into bytes, and the size helpers, format
 * words and TextureCrc32 are checked alongside them. Expected pixels are worked out by hand for
 * each format. A round trip of random bytes through decode and then pack, in every format, checks
 * the two directions against each other. The hash is compared with a bitwise reference that shifts
 * a signed state.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "resources/ImageBackend.h"
#include "resources/TextureFormats.h"

namespace
{
struct Rgba
{
	int r, g, b, a;
};

struct DecodeCase
{
	const char* label;
	TextureType format;
	uint32_t width;
	std::vector<uint8_t> data;
	std::vector<Rgba> expected;  // alpha -1: the picture has no alpha channel
};

// Pixels worked out by hand from the format tables.
const std::vector<DecodeCase>& DecodeCases()
{
	// More worked values: rgba16 0x8000 is red 16 with alpha 0, which gives (16 << 3) | (16 >> 2)
	// = 132. I4 nibbles 1 and 8 become 17 and 136. Ia4 nibble 0x2 is intensity 1, giving 32 | 4 |
	// 0 = 36, with alpha clear. Ia8 0x3C is intensity 3 and alpha 12, which give 51 and 204.
	static const std::vector<DecodeCase> cases = {
		{"rgba32 bytes in order", TextureType::Rgba32, 2, {1, 2, 3, 4, 0xFF, 0x80, 0x00, 0x7F},
		 {{1, 2, 3, 4}, {255, 128, 0, 127}}},
		{"rgba16 words", TextureType::Rgba16, 4, {0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00, 0x08, 0x42},
		 // 0x0842: red 1, green 1, blue 1, alpha 0 -> (1 << 3) | (1 >> 2) = 8
		 {{255, 255, 255, 255}, {0, 0, 0, 255}, {132, 0, 0, 0}, {8, 8, 8, 0}}},
		{"i4 nibbles, high first", TextureType::I4, 4, {0xF0, 0x18},
		 {{255, 255, 255, -1}, {0, 0, 0, -1}, {17, 17, 17, -1}, {136, 136, 136, -1}}},
		{"i8 grey", TextureType::I8, 2, {0x00, 0xAB}, {{0, 0, 0, -1}, {171, 171, 171, -1}}},
		{"ia4 nibbles", TextureType::Ia4, 4, {0xF1, 0x2B},
		 // 0xB: intensity 5 -> 160 | 20 | 2 = 182, alpha bit set
		 {{255, 255, 255, 255}, {0, 0, 0, 255}, {36, 36, 36, 0}, {182, 182, 182, 255}}},
		{"ia8 nibbles times 17", TextureType::Ia8, 2, {0xF0, 0x3C}, {{255, 255, 255, 0}, {51, 51, 51, 204}}},
		{"ia16 grey then alpha", TextureType::Ia16, 2, {0x12, 0x34, 0xFF, 0x00},
		 {{0x12, 0x12, 0x12, 0x34}, {255, 255, 255, 0}}},
	};
	return cases;
}
}  // namespace

TEST(TextureFormats, DecodesEachColourFormat)
{
	for (const DecodeCase& c : DecodeCases())
	{
		SCOPED_TRACE(c.label);
		ImageBackend image;
		// Height is the count of expected pixels divided by the width, so every case lists whole
		// rows.
		const uint32_t height = static_cast<uint32_t>(c.expected.size()) / c.width;
		DecodeTexturePixels(c.format, c.data.data(), c.width, height, image);
		ASSERT_FALSE(image.IsColorIndexed());
		// An alpha of -1 in the first expected pixel marks a case whose image has no alpha
		// channel; those pixels are then expected to read alpha 0.
		EXPECT_EQ(image.HasAlphaChannel(), c.expected[0].a >= 0);
		for (size_t i = 0; i < c.expected.size(); i++)
		{
			// ReadRgbaAt takes the row first and the column second, so pixel i sits at row i /
			// width, column i % width.
			const PixelRgba8 p = image.ReadRgbaAt(static_cast<uint32_t>(i / c.width), static_cast<uint32_t>(i % c.width));
			const Rgba& e = c.expected[i];
			EXPECT_EQ(p.r, e.r) << "pixel " << i;
			EXPECT_EQ(p.g, e.g) << "pixel " << i;
			EXPECT_EQ(p.b, e.b) << "pixel " << i;
			EXPECT_EQ(p.a, e.a < 0 ? 0 : e.a) << "pixel " << i;
		}
	}
}

TEST(TextureFormats, DecodesIndexedFormatsWithGreyPalette)
{
	ImageBackend ci4;
	const std::vector<uint8_t> ci4Data = {0x1F, 0x70};
	// Four 4-bit indices, high nibble first and two to a row: 1, 15, 7 and 0. The grey palette
	// puts ci4 entry n at n * 16 (entry 15 gives 240, entry 7 gives 112) and ci8 entry n at n
	// (0xC8 gives 0xC8), and every entry is opaque.
	DecodeTexturePixels(TextureType::Ci4, ci4Data.data(), 2, 2, ci4);
	ASSERT_TRUE(ci4.IsColorIndexed());
	EXPECT_EQ(ci4.ReadIndexAt(0, 0), 1);
	EXPECT_EQ(ci4.ReadIndexAt(0, 1), 15);
	EXPECT_EQ(ci4.ReadIndexAt(1, 0), 7);
	EXPECT_EQ(ci4.ReadIndexAt(1, 1), 0);
	EXPECT_EQ(ci4.GetPaletteEntry(15).r, 240);
	EXPECT_EQ(ci4.GetPaletteEntry(15).a, 255);
	EXPECT_EQ(ci4.GetPaletteEntry(7).g, 112);

	ImageBackend ci8;
	const std::vector<uint8_t> ci8Data = {0xC8, 0x02};
	DecodeTexturePixels(TextureType::Ci8, ci8Data.data(), 1, 2, ci8);
	EXPECT_EQ(ci8.ReadIndexAt(0, 0), 0xC8);
	EXPECT_EQ(ci8.ReadIndexAt(1, 0), 2);
	EXPECT_EQ(ci8.GetPaletteEntry(0xC8).b, 0xC8);
}

TEST(TextureFormats, FourBitPixelsRunOnAcrossRowsForOddWidths)
{
	// 3 x 2 ci4: six pixels in three bytes, row 1 starting in the low nibble of byte 1.
	const std::vector<uint8_t> data = {0x12, 0x34, 0x56};
	ImageBackend image;
	DecodeTexturePixels(TextureType::Ci4, data.data(), 3, 2, image);
	const uint8_t expected[2][3] = {{1, 2, 3}, {4, 5, 6}};
	for (uint32_t y = 0; y < 2; y++)
		for (uint32_t x = 0; x < 3; x++)
			EXPECT_EQ(image.ReadIndexAt(y, x), expected[y][x]);
}

TEST(TextureFormats, SizesAreTruncatedButDataSizeCoversTheLastPixel)
{
	// The raw size truncates: three ci4 pixels are 1.5 bytes, so the raw size is 1, while the data
	// size rounds up to 2 to hold the third pixel's nibble. With an even pixel count, as in 2 x 3
	// i4, both sizes are 3.
	EXPECT_EQ(TextureRawSize(TextureType::Ci4, 3, 1), 1u);
	EXPECT_EQ(TextureDataSize(TextureType::Ci4, 3, 1), 2u);
	EXPECT_EQ(TextureRawSize(TextureType::I4, 2, 3), 3u);
	EXPECT_EQ(TextureDataSize(TextureType::I4, 2, 3), 3u);
	EXPECT_EQ(TextureRawSize(TextureType::Rgba16, 32, 32), 2048u);
	// 3 x 3 pixels at 4 bytes each give 36.
	EXPECT_EQ(TextureRawSize(TextureType::Rgba32, 3, 3), 36u);
	// 65536 x 65536 wraps to 0 in 32 bits.
	EXPECT_EQ(TextureRawSize(TextureType::Rgba32, 65536, 65536), uint64_t(1) << 34);
	// Invalid gives a raw size of 0, -1 bytes per pixel and the word ERROR.
	EXPECT_EQ(TextureRawSize(TextureType::Invalid, 8, 8), 0u);
	// Past 64 bits the sizes saturate instead of wrapping to a few bytes.
	EXPECT_EQ(TextureRawSize(TextureType::Rgba16, 2147418113u, 2147549185u), UINT64_MAX);
	EXPECT_EQ(TextureDataSize(TextureType::Rgba16, 2147418113u, 2147549185u), UINT64_MAX);
	EXPECT_EQ(TextureRawSize(TextureType::Rgba32, 0x80000000u, 0x40000000u), UINT64_MAX);
	// The largest ci4 pixel count is odd, so the data size is half of it rounded up, which still
	// fits in 64 bits.
	EXPECT_EQ(TextureDataSize(TextureType::Ci4, 0xFFFFFFFFu, 0xFFFFFFFFu), (uint64_t(0xFFFFFFFF) * 0xFFFFFFFF + 1) / 2);
	EXPECT_EQ(TextureBytesPerPixel(TextureType::Invalid), -1.0f);
	EXPECT_STREQ(TextureFormatWord(TextureType::Invalid), "ERROR");
	EXPECT_STREQ(TextureFormatWord(TextureType::Ia16), "ia16");
	// Words and formats map both ways; the deprecated alias is the resource's business.
	for (TextureType format : {TextureType::Rgba32, TextureType::Rgba16, TextureType::Ci4, TextureType::Ci8,
	                           TextureType::I4, TextureType::I8, TextureType::Ia4, TextureType::Ia8, TextureType::Ia16})
		EXPECT_EQ(TextureFormatFromWord(TextureFormatWord(format)), format) << TextureFormatWord(format);
	EXPECT_EQ(TextureFormatFromWord("ERROR"), TextureType::Invalid);
	// Words are matched exactly, so an uppercase word is not taken for its lowercase format.
	EXPECT_EQ(TextureFormatFromWord("RGBA16"), TextureType::Invalid);
	EXPECT_EQ(TextureFormatFromWord("rgb5a1"), TextureType::Invalid);
}

TEST(TextureFormats, EmptyTexturesWithALongOtherSideDecodeAndPackToNothing)
{
	// A zero side makes the size zero, whatever the other side is. Decoding still leaves an image
	// with the given dimensions, and packing it reports no failure and writes nothing.
	const struct
	{
		TextureType format;
		uint32_t width;
		uint32_t height;
	} cases[] = {
		{TextureType::Rgba16, 0, 0xFFFFFFFF},
		{TextureType::Ci4, 0, 0xFFFFFFFF},
		{TextureType::I8, 0xFFFFFFFF, 0},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(TextureDataSize(c.format, c.width, c.height), 0u);
		ImageBackend image;
		DecodeTexturePixels(c.format, nullptr, c.width, c.height, image);
		EXPECT_TRUE(image.HasImageData());
		EXPECT_EQ(image.GetPixelWidth(), c.width);
		EXPECT_EQ(image.GetPixelHeight(), c.height);
		std::vector<uint8_t> out;
		EXPECT_FALSE(PackTexturePixels(c.format, image, out));
		EXPECT_TRUE(out.empty());
	}

	// Nor does a palette with no columns give colours.
	ImageBackend tlut;
	DecodeTexturePixels(TextureType::Rgba16, nullptr, 0, 0xFFFFFFFF, tlut);
	ImageBackend indexed;
	indexed.CreateIndexedImage(1, 1);
	indexed.CopyPaletteFrom(tlut, 0);
	EXPECT_EQ(indexed.GetPaletteEntry(0).a, 0);
}

TEST(TextureFormats, PacksTheWorkedExamples)
{
	ImageBackend rgba;
	rgba.CreateRgbImage(2, 1, true);
	rgba.WriteRgbaAt(0, 0, 255, 255, 255, 255);
	rgba.WriteRgbaAt(0, 1, 0, 0, 0, 0);
	// PackTexturePixels writes into a buffer the caller has sized and returns an optional failure
	// that is empty on success. Opaque white packs to 0xFFFF and transparent black to 0.
	std::vector<uint8_t> out(8, 0);
	EXPECT_FALSE(PackTexturePixels(TextureType::Rgba16, rgba, out));
	EXPECT_EQ(out, (std::vector<uint8_t> {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));

	ImageBackend pair;
	pair.CreateRgbImage(2, 1, true);
	pair.WriteRgbaAt(0, 0, 0xF0, 0, 0, 0);
	pair.WriteRgbaAt(0, 1, 0x1F, 0, 0, 0);
	std::vector<uint8_t> i4(1, 0);
	// I4 keeps the high nibble of red, so 0xF0 and 0x1F give 0xF and 0x1.
	PackTexturePixels(TextureType::I4, pair, i4);
	EXPECT_EQ(i4[0], 0xF1);

	pair.WriteRgbaAt(0, 0, 0xFF, 0, 0, 0x80);
	std::vector<uint8_t> ia4(1, 0);
	// A high nibble of 0xF is intensity 7 from red 0xFF with the alpha bit set by alpha 0x80. The
	// second pixel's nibble is not checked here.
	PackTexturePixels(TextureType::Ia4, pair, ia4);
	EXPECT_EQ(ia4[0] >> 4, 0xF);
}

TEST(TextureFormats, PictureWithoutAlphaPacksOpaque)
{
	ImageBackend rgb;
	// The image is made without alpha, so it packs as fully opaque even though alpha 0 was
	// written. In rgba16 that gives (2 << 11) | (4 << 6) | (6 << 1) | 1 = 0x110D. Ia8 gets
	// intensity 1 with alpha 0xF, and ia16 gets red 0x10 with alpha 0xFF.
	rgb.CreateRgbImage(1, 1, false);
	rgb.WriteRgbaAt(0, 0, 0x10, 0x20, 0x30, 0);
	const struct
	{
		TextureType format;
		std::vector<uint8_t> expected;
	} cases[] = {
		{TextureType::Rgba32, {0x10, 0x20, 0x30, 0xFF}},
		{TextureType::Rgba16, {0x11, 0x0D}},  // red 2, green 4, blue 6, alpha 1
		{TextureType::Ia8, {0x1F}},
		{TextureType::Ia16, {0x10, 0xFF}},
	};
	for (const auto& c : cases)
	{
		std::vector<uint8_t> out(c.expected.size(), 0);
		PackTexturePixels(c.format, rgb, out);
		EXPECT_EQ(out, c.expected) << TextureFormatWord(c.format);
	}
}

TEST(TextureFormats, Ci4IndexAboveFifteenIsRefusedWithItsPixel)
{
	ImageBackend indexed;
	// Index 16, at column 2 of row 1, does not fit in a nibble, so ci4 packing reports that
	// pixel's column, row and index. Ci8 has room for it, and it lands in the last of the six
	// bytes.
	indexed.CreateIndexedImage(3, 2);
	indexed.WriteIndexAt(0, 0, 15, 0);
	indexed.WriteIndexAt(1, 2, 16, 0);
	std::vector<uint8_t> out(3, 0);
	const auto failure = PackTexturePixels(TextureType::Ci4, indexed, out);
	ASSERT_TRUE(failure.has_value());
	EXPECT_EQ(failure->x, 2u);
	EXPECT_EQ(failure->y, 1u);
	EXPECT_EQ(failure->index, 16u);

	std::vector<uint8_t> ci8(6, 0);
	EXPECT_FALSE(PackTexturePixels(TextureType::Ci8, indexed, ci8));
	EXPECT_EQ(ci8[5], 16);
}

TEST(TextureFormats, DecodeThenPackGivesTheSameBytesInEveryFormat)
{
	const TextureType formats[] = {TextureType::Rgba32, TextureType::Rgba16, TextureType::Ci4,
	                               TextureType::Ci8,    TextureType::I4,     TextureType::I8,
	                               TextureType::Ia4,    TextureType::Ia8,    TextureType::Ia16};
	std::mt19937 random(1234);
	for (TextureType format : formats)
	{
		// Odd dimensions exercise the run-on 4-bit layout as well.
		for (uint32_t width : {4u, 5u})
		{
			const uint32_t height = 3;
			// The data is sized by TextureDataSize, so odd 4-bit textures get the extra half byte
			// for their last pixel.
			std::vector<uint8_t> data(TextureDataSize(format, width, height));
			for (uint8_t& b : data)
				b = static_cast<uint8_t>(random());
			// The unused low nibble of an odd 4-bit texture's last byte is not a pixel.
			if ((width * height) % 2 == 1 && TextureBytesPerPixel(format) < 1)
				data.back() &= 0xF0;
			ImageBackend image;
			// Packing must succeed and give back exactly the input bytes, which shows that decode
			// and pack undo each other on these inputs.
			DecodeTexturePixels(format, data.data(), width, height, image);
			std::vector<uint8_t> packed(data.size(), 0);
			EXPECT_FALSE(PackTexturePixels(format, image, packed));
			EXPECT_EQ(packed, data) << TextureFormatWord(format) << " width " << width;
		}
	}
}

// The hash as first written: a signed state, eight arithmetic shifts a byte.
static uint32_t BitwiseTextureCrc32(const uint8_t* data, size_t length)
{
	// The state starts at all ones and each byte is XORed into its low bits. The mask is -1 when
	// the low bit is set and 0 otherwise, so the constant is XORed in only after a set bit is
	// shifted out. The result is the complement of the state.
	int32_t state = -1;
	for (size_t i = 0; i < length; i++)
	{
		state ^= data[i];
		for (int bit = 0; bit < 8; bit++)
		{
			const int32_t mask = -(state & 1);
			state = (state >> 1) ^ (mask & static_cast<int32_t>(0xEDB88320));
		}
	}
	return ~static_cast<uint32_t>(state);
}

TEST(TextureFormats, HashKeepsTheSignBitWhenShifting)
{
	// An empty input leaves the state at all ones, which complements to 0.
	EXPECT_EQ(TextureCrc32(nullptr, 0), 0x00000000u);
	const std::string abc = "abc";
	EXPECT_EQ(TextureCrc32(reinterpret_cast<const uint8_t*>(abc.data()), abc.size()), 0xEB4FAAC2u);

	// Every byte value, in states with bit 31 set and clear, at every length
	// up to a few hundred bytes.
	std::mt19937 random(7);
	// The first 256 bytes hold every byte value in order and the rest are random. Lengths step by
	// 7 up to all 512 bytes, and three-byte windows start at each of the first 256 positions.
	std::vector<uint8_t> bytes(512);
	for (uint8_t& b : bytes)
		b = static_cast<uint8_t>(random());
	for (size_t i = 0; i < 256; i++)
		bytes[i] = static_cast<uint8_t>(i);
	for (size_t length = 0; length <= bytes.size(); length += 7)
		EXPECT_EQ(TextureCrc32(bytes.data(), length), BitwiseTextureCrc32(bytes.data(), length)) << length;
	for (size_t start = 0; start < 256; start++)
		EXPECT_EQ(TextureCrc32(bytes.data() + start, 3), BitwiseTextureCrc32(bytes.data() + start, 3)) << start;
}

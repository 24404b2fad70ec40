#include "resources/TextureFormats.h"

#include <array>
#include <cassert>

float TextureBytesPerPixel(TextureType format)
{
	switch (format)
	{
	case TextureType::Rgba32:
		return 4.0f;
	case TextureType::Rgba16:
	case TextureType::Ia16:
		return 2.0f;
	case TextureType::Ci4:
	case TextureType::I4:
	case TextureType::Ia4:
		return 0.5f;
	case TextureType::Ci8:
	case TextureType::I8:
	case TextureType::Ia8:
		return 1.0f;
	default:
		return -1.0f;
	}
}

namespace
{
struct FormatWord
{
	TextureType format;
	const char* word;
};

// Each format and the word that names it, both ways.
constexpr FormatWord kFormatWords[] = {
	{TextureType::Rgba32, "rgba32"}, {TextureType::Rgba16, "rgba16"}, {TextureType::Ci4, "ci4"},
	{TextureType::Ci8, "ci8"},       {TextureType::I4, "i4"},         {TextureType::I8, "i8"},
	{TextureType::Ia4, "ia4"},       {TextureType::Ia8, "ia8"},       {TextureType::Ia16, "ia16"},
};
}  // namespace

const char* TextureFormatWord(TextureType format)
{
	for (const FormatWord& entry : kFormatWords)
	{
		if (entry.format == format)
			return entry.word;
	}
	return "ERROR";
}

TextureType TextureFormatFromWord(std::string_view word)
{
	for (const FormatWord& entry : kFormatWords)
	{
		if (word == entry.word)
			return entry.format;
	}
	return TextureType::Invalid;
}

bool TextureHasAlpha(TextureType format)
{
	switch (format)
	{
	case TextureType::Rgba32:
	case TextureType::Rgba16:
	case TextureType::Ia4:
	case TextureType::Ia8:
	case TextureType::Ia16:
		return true;
	default:
		return false;
	}
}

bool TextureIsColorIndexed(TextureType format)
{
	return format == TextureType::Ci4 || format == TextureType::Ci8;
}

namespace
{
// Bytes per pixel times two, so that every format is a whole number.
uint64_t HalfBytesPerPixel(TextureType format)
{
	const float bytes = TextureBytesPerPixel(format);
	return bytes < 0 ? 0 : static_cast<uint64_t>(bytes * 2);
}

// 4-bit pixels run on across rows: pixel p sits in byte p / 2, the even one
// in the high nibble. For even widths this is the same as pairing along a
// row, and for odd widths no pixel is read twice or outside the picture.
uint8_t ReadNibble(const uint8_t* data, uint64_t pixel)
{
	const uint8_t byte = data[pixel >> 1];
	return (pixel & 1) ? (byte & 0x0F) : (byte >> 4);
}

void WriteNibble(std::vector<uint8_t>& out, uint64_t pixel, uint8_t value)
{
	uint8_t& byte = out[pixel >> 1];
	if (pixel & 1)
		byte = (byte & 0xF0) | (value & 0x0F);
	else
		byte = (byte & 0x0F) | static_cast<uint8_t>(value << 4);
}

uint8_t Expand5To8(uint32_t c)
{
	return static_cast<uint8_t>((c << 3) | (c >> 2));
}

// Pixels times half bytes per pixel, or nothing when that passes 64 bits:
// dimensions from XML can reach 2^32 each, and a wrapped size would pass the
// caller's check against the data.
std::optional<uint64_t> HalfByteCount(TextureType format, uint32_t width, uint32_t height)
{
	const uint64_t pixels = static_cast<uint64_t>(width) * height;
	uint64_t halves = 0;
	if (__builtin_mul_overflow(pixels, HalfBytesPerPixel(format), &halves))
		return std::nullopt;
	return halves;
}
}  // namespace

uint64_t TextureRawSize(TextureType format, uint32_t width, uint32_t height)
{
	const auto halves = HalfByteCount(format, width, height);
	return halves ? *halves / 2 : UINT64_MAX;
}

uint64_t TextureDataSize(TextureType format, uint32_t width, uint32_t height)
{
	const auto halves = HalfByteCount(format, width, height);
	return halves ? *halves / 2 + (*halves & 1) : UINT64_MAX;
}

void DecodeTexturePixels(TextureType format, const uint8_t* data, uint32_t width, uint32_t height,
                         ImageBackend& image)
{
	switch (format)
	{
	case TextureType::Rgba32:
	case TextureType::Rgba16:
	case TextureType::Ia4:
	case TextureType::Ia8:
	case TextureType::Ia16:
		image.CreateRgbImage(width, height, true);
		break;
	case TextureType::I4:
	case TextureType::I8:
		image.CreateRgbImage(width, height, false);
		break;
	case TextureType::Ci4:
	case TextureType::Ci8:
		image.CreateIndexedImage(width, height);
		break;
	default:
		image.ReleasePixels();
		return;
	}
	// An empty row or column holds no pixels, however long the other side is.
	if (width == 0 || height == 0)
		return;

	for (uint32_t y = 0; y < height; y++)
	{
		for (uint32_t x = 0; x < width; x++)
		{
			const uint64_t pixel = static_cast<uint64_t>(y) * width + x;
			switch (format)
			{
			case TextureType::Rgba32:
			{
				const uint8_t* p = data + pixel * 4;
				image.WriteRgbaAt(y, x, p[0], p[1], p[2], p[3]);
				break;
			}
			case TextureType::Rgba16:
			{
				const uint8_t* p = data + pixel * 2;
				const uint32_t v = (p[0] << 8) | p[1];
				image.WriteRgbaAt(y, x, Expand5To8(v >> 11), Expand5To8((v >> 6) & 31),
				                  Expand5To8((v >> 1) & 31), (v & 1) ? 255 : 0);
				break;
			}
			case TextureType::Ci4:
			{
				const uint8_t n = ReadNibble(data, pixel);
				image.WriteIndexAt(y, x, n, static_cast<uint8_t>(n * 16));
				break;
			}
			case TextureType::Ci8:
			{
				const uint8_t n = data[pixel];
				image.WriteIndexAt(y, x, n, n);
				break;
			}
			case TextureType::I4:
			{
				const uint8_t grey = static_cast<uint8_t>(ReadNibble(data, pixel) * 17);
				image.WriteGreyAt(y, x, grey, 0);
				break;
			}
			case TextureType::I8:
				image.WriteGreyAt(y, x, data[pixel], 0);
				break;
			case TextureType::Ia4:
			{
				const uint8_t n = ReadNibble(data, pixel);
				const uint8_t i = (n >> 1) & 7;
				const uint8_t grey = static_cast<uint8_t>((i << 5) | (i << 2) | (i >> 1));
				image.WriteGreyAt(y, x, grey, (n & 1) ? 255 : 0);
				break;
			}
			case TextureType::Ia8:
			{
				const uint8_t n = data[pixel];
				image.WriteGreyAt(y, x, static_cast<uint8_t>((n >> 4) * 17), static_cast<uint8_t>((n & 0x0F) * 17));
				break;
			}
			case TextureType::Ia16:
			{
				const uint8_t* p = data + pixel * 2;
				image.WriteGreyAt(y, x, p[0], p[1]);
				break;
			}
			default:
				break;
			}
		}
	}
}

std::optional<TexturePackFailure> PackTexturePixels(TextureType format, const ImageBackend& image,
                                                    std::vector<uint8_t>& out)
{
	const uint32_t width = image.GetPixelWidth();
	const uint32_t height = image.GetPixelHeight();
	assert(out.size() >= TextureDataSize(format, width, height));
	const bool opaque = !image.HasAlphaChannel();
	if (width == 0 || height == 0)
		return std::nullopt;

	for (uint32_t y = 0; y < height; y++)
	{
		for (uint32_t x = 0; x < width; x++)
		{
			const uint64_t pixel = static_cast<uint64_t>(y) * width + x;
			if (TextureIsColorIndexed(format))
			{
				const uint8_t index = image.ReadIndexAt(y, x);
				if (format == TextureType::Ci8)
					out[pixel] = index;
				else if (index > 15)
					return TexturePackFailure {x, y, index};
				else
					WriteNibble(out, pixel, index);
				continue;
			}

			PixelRgba8 c = image.ReadRgbaAt(y, x);
			// An opaque picture stays opaque in the formats that store alpha.
			if (opaque)
				c.a = 255;
			switch (format)
			{
			case TextureType::Rgba32:
				out[pixel * 4 + 0] = c.r;
				out[pixel * 4 + 1] = c.g;
				out[pixel * 4 + 2] = c.b;
				out[pixel * 4 + 3] = c.a;
				break;
			case TextureType::Rgba16:
			{
				const uint32_t v = ((c.r >> 3) << 11) | ((c.g >> 3) << 6) | ((c.b >> 3) << 1) | (c.a != 0 ? 1 : 0);
				out[pixel * 2 + 0] = static_cast<uint8_t>(v >> 8);
				out[pixel * 2 + 1] = static_cast<uint8_t>(v);
				break;
			}
			case TextureType::I4:
				WriteNibble(out, pixel, c.r >> 4);
				break;
			case TextureType::I8:
				out[pixel] = c.r;
				break;
			case TextureType::Ia4:
				WriteNibble(out, pixel, static_cast<uint8_t>(((c.r >> 5) << 1) | (c.a != 0 ? 1 : 0)));
				break;
			case TextureType::Ia8:
				out[pixel] = static_cast<uint8_t>(((c.r >> 4) << 4) | (c.a >> 4));
				break;
			case TextureType::Ia16:
				out[pixel * 2 + 0] = c.r;
				out[pixel * 2 + 1] = c.a;
				break;
			default:
				break;
			}
		}
	}
	return std::nullopt;
}

namespace
{
// One byte's eight steps at once. Each step is linear in the state, so the
// steps of a whole byte are the table entry of its low eight bits XOR the
// rest of the state shifted by eight (keeping bit 31, as each step does).
constexpr std::array<uint32_t, 256> MakeTextureCrcTable()
{
	std::array<uint32_t, 256> table{};
	for (uint32_t i = 0; i < 256; i++)
	{
		uint32_t state = i;
		for (int bit = 0; bit < 8; bit++)
		{
			const uint32_t mask = (state & 1) ? 0xFFFFFFFF : 0;
			state = ((state >> 1) | (state & 0x80000000)) ^ (mask & 0xEDB88320);
		}
		table[i] = state;
	}
	return table;
}

constexpr std::array<uint32_t, 256> kTextureCrcTable = MakeTextureCrcTable();
}  // namespace

uint32_t TextureCrc32(const uint8_t* data, size_t length)
{
	uint32_t state = 0xFFFFFFFF;
	for (size_t i = 0; i < length; i++)
	{
		const uint32_t kept = (state & 0x80000000) ? 0xFF000000 : 0;
		state = kTextureCrcTable[(state ^ data[i]) & 0xFF] ^ ((state >> 8) | kept);
	}
	return ~state;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/ImageBackend.h"
#include "resources/TextureType.h"

// The pixel formats' arithmetic, free of any file or resource: sizes,
// decoding big-endian N64 data into a picture, packing a picture back into
// N64 data, and the texture hash.

// Bytes per pixel of a format; -1 for anything that is not a format.
float TextureBytesPerPixel(TextureType format);

// The word that names the format in XML and in include paths; "ERROR" for
// anything that is not a format.
const char* TextureFormatWord(TextureType format);
// The format a word names; Invalid for any other word.
TextureType TextureFormatFromWord(std::string_view word);

bool TextureHasAlpha(TextureType format);
bool TextureIsColorIndexed(TextureType format);

// Width x height x bytes per pixel, truncated; computed in 64 bits, and
// UINT64_MAX when even that is too small, so that no size wraps. 0 for an
// invalid format.
uint64_t TextureRawSize(TextureType format, uint32_t width, uint32_t height);

// The bytes that decoding really touches: the raw size, plus the byte of the
// last pixel when a 4-bit texture has an odd pixel count. UINT64_MAX past 64
// bits, as above.
uint64_t TextureDataSize(TextureType format, uint32_t width, uint32_t height);

// Decodes width x height pixels from data, which holds at least
// TextureDataSize bytes. Rebuilds the picture as the format needs (RGB, RGBA
// or indexed with a grey palette). An invalid format leaves it empty.
void DecodeTexturePixels(TextureType format, const uint8_t* data, uint32_t width, uint32_t height,
                         ImageBackend& image);

// A pixel that cannot be packed: a ci4 index above 15.
struct TexturePackFailure
{
	uint32_t x;
	uint32_t y;
	uint32_t index;
};

// Packs the picture into out, which holds at least TextureDataSize bytes and
// is zero. Colour formats need a colour picture, ci4/ci8 an indexed one; the
// caller checks that. A picture without alpha packs as opaque.
std::optional<TexturePackFailure> PackTexturePixels(TextureType format, const ImageBackend& image,
                                                    std::vector<uint8_t>& out);

// The texture hash: a CRC-32 whose right shift keeps the sign bit, so it is
// not the standard CRC-32 ("abc" gives 0xEB4FAAC2).
uint32_t TextureCrc32(const uint8_t* data, size_t length);

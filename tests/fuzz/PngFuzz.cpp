// PNG import from any bytes: the picture read and packed into each of the
// nine texture formats, as the texture build mode renders it and as the
// custom-assets archive writes its texture file. Every whole chunk gets its
// checksum recomputed first, so that mutations reach past the reader's
// checksum test.

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/Globals.h"
#include "exporter/CustomAssets.h"
#include "resources/ZTexture.h"

namespace
{
uint32_t ReadBE32(const uint8_t* at)
{
	return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

std::vector<uint8_t> WithChunkChecksums(const uint8_t* data, size_t size)
{
	std::vector<uint8_t> png(data, data + size);
	// The signature, then chunks: length, type, data, CRC of type and data.
	for (size_t at = 8; at + 12 <= png.size();)
	{
		const uint32_t length = ReadBE32(&png[at]);
		if (length > png.size() - at - 12)
			break;
		const uint32_t crc = uint32_t(crc32(0, &png[at + 4], length + 4));
		for (int i = 0; i < 4; i++)
			png[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
		at += 12 + size_t(length);
	}
	return png;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::filesystem::path png = fuzz::ScratchFolder() / "picture.png";
	fuzz::WriteFile(png, WithChunkChecksums(data, size));
	for (const char* format : {"rgba32", "rgba16", "ci4", "ci8", "i4", "i8", "ia4", "ia8", "ia16"})
	{
		Globals globals;
		fuzz::EndsLikeARun([&] {
			ZTexture texture(nullptr);
			texture.InitFromPngFile(png, ZTexture::GetTextureTypeFromString(format));
			texture.RenderBody();
		});
		fuzz::EndsLikeARun([&] { MakeCustomTextureFile(png.string(), format); });
	}
	return 0;
}

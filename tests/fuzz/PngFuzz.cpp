// PNG import from any bytes: the picture read and packed into each of the
// nine texture formats, as the texture build mode renders it and as the
// custom-assets archive writes its texture file.

#include <cstdint>

#include "FuzzSupport.h"
#include "core/Globals.h"
#include "exporter/CustomAssets.h"
#include "resources/ZTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::filesystem::path png = fuzz::ScratchFolder() / "picture.png";
	fuzz::WriteFile(png, {data, size});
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

/*
 * Google Benchmark cases for texture work: decoding 64 x 64 pixel data of each texture format into
 * an image, packing an image back to 16-bit RGBA, hashing texture bytes with TextureCrc32, and
 * rendering a background's text body. Each case builds its input from PatternBytes before the
 * timed loop, so only the call inside the loop is measured. The pixel and hash cases report
 * throughput in pixels or bytes.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/ZFile.h"
#include "resources/ImageBackend.h"
#include "resources/TextureFormats.h"
#include "resources/ZBackground.h"

namespace
{
// Fills byte i with the low 8 bits of i * 37 + i / 256. For example, i = 1 gives 37, and i = 256
// gives 9473, which is stored as 1.
std::vector<uint8_t> PatternBytes(size_t length)
{
	std::vector<uint8_t> data(length);
	for (size_t i = 0; i < length; i++)
		data[i] = static_cast<uint8_t>(i * 37 + (i >> 8));
	return data;
}
}  // namespace

// Every texture of every extracted file is decoded once; a 64 x 64 picture
// is a large one for the games.
static void BM_DecodeTexture(benchmark::State& state)
{
	const auto format = static_cast<TextureType>(state.range(0));
	// DenseRange(1, 9) below runs one instance for each enum value 1 through 9. The buffer is
	// sized by TextureDataSize for that format, so each format reads exactly its own byte count.
	const std::vector<uint8_t> data = PatternBytes(TextureDataSize(format, 64, 64));
	ImageBackend image;
	for (auto _ : state)
	{
		DecodeTexturePixels(format, data.data(), 64, 64, image);
		benchmark::DoNotOptimize(image.GetPixelWidth());
	}
	// Items are pixels: 4096 per iteration, whatever the format's byte size.
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 64 * 64));
}
BENCHMARK(BM_DecodeTexture)->DenseRange(1, 9);

static void BM_PackRgba16(benchmark::State& state)
{
	const std::vector<uint8_t> data = PatternBytes(64 * 64 * 4);
	ImageBackend image;
	// Decoding happens once, outside the loop, so the timed loop measures packing only.
	DecodeTexturePixels(TextureType::Rgba32, data.data(), 64, 64, image);
	std::vector<uint8_t> out(TextureDataSize(TextureType::Rgba16, 64, 64));
	for (auto _ : state)
	{
		PackTexturePixels(TextureType::Rgba16, image, out);
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 64 * 64));
}
BENCHMARK(BM_PackRgba16);

// The hash runs over every texture's bytes, again for the texture pool.
static void BM_TextureCrc32(benchmark::State& state)
{
	const std::vector<uint8_t> data = PatternBytes(static_cast<size_t>(state.range(0)));
	for (auto _ : state)
		benchmark::DoNotOptimize(TextureCrc32(data.data(), data.size()));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_TextureCrc32)->Arg(4096);

// "bren": a whole default screen buffer as text.
static void BM_BackgroundBody(benchmark::State& state)
{
	Globals globals;
	std::vector<uint8_t> data = PatternBytes(320 * 240 * 2);
	// Any 0xFF 0xD9 pair inside the pattern is broken by zeroing its second byte, and the pair is
	// then written as the last two bytes. The buffer therefore holds that pair exactly once, at
	// its end.
	for (size_t i = 0; i + 1 < data.size(); i++)
		if (data[i] == 0xFF && data[i + 1] == 0xD9)
			data[i + 1] = 0;
	data[data.size() - 2] = 0xFF;
	data[data.size() - 1] = 0xD9;
	ZFile file(ZFileMode::ExtractXml, "bg", data);
	ZBackground background(&file);
	// Extraction runs once, so the loop times only RenderBody on the already extracted background.
	background.ExtractAtOffset(0);
	for (auto _ : state)
		benchmark::DoNotOptimize(background.RenderBody());
}
BENCHMARK(BM_BackgroundBody);

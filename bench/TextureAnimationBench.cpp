/*
 * Times a texture animation with one colour-changing entry, through extraction, declaration, the
 * body text and export through BRXExporter_TextureAnimation. ColorListBytes lays out the entry,
 * its parameters and three lists stored back to back. The file is rebuilt every iteration, and the
 * animation's own declaration is added before the others are declared.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/TextureAnimationExporter.h"
#include "scenes/ZTextureAnimation.h"

namespace
{
// Big-endian 32-bit store.
void PutWord(std::vector<uint8_t>& data, size_t at, uint32_t word)
{
	for (int i = 0; i < 4; i++)
		data[at + i] = uint8_t(word >> (24 - 8 * i));
}

// One colour-changing entry whose three lists hold `length` records each:
// the longest lists a list's 16-bit length can name.
std::vector<uint8_t> ColorListBytes(uint32_t length)
{
	const uint32_t prim = 0x20;
	// The lists hold 5, 4 and 2 bytes per record. With length 16 they start at 0x20, 0x70 and
	// 0xB0, and the buffer ends at 0xD0.
	const uint32_t env = prim + 5 * length;
	const uint32_t frames = env + 4 * length;
	std::vector<uint8_t> data(frames + 2 * length, 0x5A);
	data[0] = 0;  // value0 0: the only entry
	data[1] = 0;
	data[2] = 0;
	data[3] = 3;
	// The entry's word points to its parameters at 0x10 in segment 2.
	PutWord(data, 4, 0x02000010);
	data[0x10] = 0;
	data[0x11] = 1;
	// Big-endian 16-bit length; a length above 65535 would be truncated here.
	data[0x12] = uint8_t(length >> 8);
	data[0x13] = uint8_t(length);
	PutWord(data, 0x14, 0x02000000 | prim);
	PutWord(data, 0x18, 0x02000000 | env);
	PutWord(data, 0x1C, 0x02000000 | frames);
	return data;
}

// Parse, declarations with their list texts, the list's text and its QTAN file.
void BM_ColorChangingLists(benchmark::State& state)
{
	Globals globals;
	globals.gameTitle = GameTitle::VQ;
	const char* argv[] = {"vorpex"};
	WarningHandler::Init(1, argv);
	const std::vector<uint8_t> bytes = ColorListBytes(static_cast<uint32_t>(state.range(0)));

	for (auto _ : state)
	{
		ZFile file(ZFileMode::ExtractXml, "bench_scene", bytes, 2);
		auto owned = std::make_unique<ZTextureAnimation>(&file);
		owned->SetName("gBenchTexAnim");
		owned->ExtractAtOffset(0);
		auto* list = static_cast<ZTextureAnimation*>(file.AddResource(std::move(owned)));
		// Declares the animation itself before DeclareAllReferences declares its lists.
		list->AddOwnDeclaration("", "");
		file.DeclareAllReferences();
		benchmark::DoNotOptimize(list->RenderBody());

		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		// A temporary exporter is created for each write.
		BRXExporter_TextureAnimation().WriteResource(list, "", &writer);
		benchmark::DoNotOptimize(stream->CopyBuffer());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ColorChangingLists)->Arg(16)->Arg(65535);
}  // namespace

/*
 * Times a scene's command loop, the declarations of its entry lists, and the body text. SceneBytes
 * writes groups of four commands, each group pointing to three lists stored after all the
 * commands, and ends with the end marker. The file uses segment 2 to match the addresses in the
 * command words.
 */
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ZRoom/ZRoom.h"
#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// Writes an 8-byte command with the id and count in bytes 0 and 1 and a big-endian word in bytes 4
// to 7; bytes 2 and 3 keep the 0x11 fill.
void PutCommand(std::vector<uint8_t>& data, size_t at, uint8_t id, uint8_t count, uint32_t word)
{
	data[at] = id;
	data[at + 1] = count;
	for (int i = 0; i < 4; i++)
		data[at + 4 + i] = uint8_t(word >> (24 - 8 * i));
}

// A scene of `lists` groups of entry-list commands (255 start positions, 255
// transition actors, 255 lights each) and a fixed-field command between them,
// then the end marker: the command loop, the declarations and the texts.
std::vector<uint8_t> SceneBytes(uint32_t lists)
{
	// Each group holds 255 start positions of 16 bytes, 255 transition actors of 16 bytes, and 255
	// lights of 14 bytes.
	constexpr uint32_t kGroupBytes = 255 * (16 + 16 + 14);
	// Four commands per group plus the end marker, 8 bytes each.
	const uint32_t commandBytes = (lists * 4 + 1) * 8;
	std::vector<uint8_t> data(commandBytes + lists * kGroupBytes, 0x11);
	uint32_t at = 0;
	// Lists begin after the commands. With one group they start at 40, the actors at 40 + 4080,
	// and the lights at 40 + 8160.
	uint32_t listAt = commandBytes;
	for (uint32_t i = 0; i < lists; i++)
	{
		PutCommand(data, at, 0x00, 255, 0x02000000 | listAt);
		PutCommand(data, at + 8, 0x0E, 255, 0x02000000 | (listAt + 255 * 16));
		PutCommand(data, at + 16, 0x0C, 255, 0x02000000 | (listAt + 255 * 32));
		PutCommand(data, at + 24, 0x15, 1, 0x00000203);
		at += 32;
		listAt += kGroupBytes;
	}
	PutCommand(data, at, 0x14, 0, 0);
	return data;
}

void BM_SceneOfEntryLists(benchmark::State& state)
{
	Globals globals;
	const char* argv[] = {"vorpex"};
	WarningHandler::Init(1, argv);
	const std::vector<uint8_t> bytes = SceneBytes(static_cast<uint32_t>(state.range(0)));
	tinyxml2::XMLDocument doc;
	doc.Parse(R"(<Scene Name="gBenchScene" Offset="0x0"/>)");

	for (auto _ : state)
	{
		ZFile file(ZFileMode::ExtractXml, "bench_scene", bytes, 2);
		auto scene = std::make_unique<ZRoom>(&file);
		scene->ExtractWithXML(doc.FirstChildElement(), 0);
		// Ownership moves to the file before DeclareAllReferences, so the scene is among the
		// resources it declares.
		ZRoom* raw = static_cast<ZRoom*>(file.AddResource(std::move(scene)));
		file.DeclareAllReferences();
		benchmark::DoNotOptimize(raw->RenderBody());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_SceneOfEntryLists)->Arg(1)->Arg(16);
}  // namespace

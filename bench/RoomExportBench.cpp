/*
 * Times only the writing of a room file. The scene, with five commands per group pointing to four
 * entry lists, is extracted and declared once before the loop. Each iteration writes the whole
 * scene through BRXExporter_Room into a fresh memory stream, so byte throughput reflects the size
 * of the written output rather than the input.
 */
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ZRoom/ZRoom.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/RoomExporter.h"

namespace
{
// Same command layout as the reader benchmark: id, count, then a big-endian word at byte 4, with
// bytes 2 and 3 left at the 0x11 fill.
void PutCommand(std::vector<uint8_t>& data, size_t at, uint8_t id, uint8_t count, uint32_t word)
{
	data[at] = id;
	data[at + 1] = count;
	for (int i = 0; i < 4; i++)
		data[at + 4 + i] = uint8_t(word >> (24 - 8 * i));
}

// A scene of `lists` groups of full entry lists (255 start positions, 255
// transition actors, 255 lights, 255 objects) and a fixed-field command:
// the room file is written from the parsed commands, every entry field by
// field.
std::vector<uint8_t> SceneBytes(uint32_t lists)
{
	// Each group adds 255 two-byte objects to the 16-, 16- and 14-byte entries.
	constexpr uint32_t kGroupBytes = 255 * (16 + 16 + 14 + 2);
	// Five commands per group plus the end marker, 8 bytes each.
	const uint32_t commandBytes = (lists * 5 + 1) * 8;
	std::vector<uint8_t> data(commandBytes + lists * kGroupBytes, 0x11);
	uint32_t at = 0;
	uint32_t listAt = commandBytes;
	for (uint32_t i = 0; i < lists; i++)
	{
		PutCommand(data, at, 0x00, 255, 0x02000000 | listAt);
		PutCommand(data, at + 8, 0x0E, 255, 0x02000000 | (listAt + 255 * 16));
		PutCommand(data, at + 16, 0x0C, 255, 0x02000000 | (listAt + 255 * 32));
		// The objects follow the 255 * 46 bytes of the first three lists.
		PutCommand(data, at + 24, 0x0B, 255, 0x02000000 | (listAt + 255 * 46));
		PutCommand(data, at + 32, 0x15, 1, 0x00000203);
		at += 40;
		listAt += kGroupBytes;
	}
	PutCommand(data, at, 0x14, 0, 0);
	return data;
}

void BM_RoomFileOfEntryLists(benchmark::State& state)
{
	Globals globals;
	const char* argv[] = {"vorpex"};
	WarningHandler::Init(1, argv);
	const std::vector<uint8_t> bytes = SceneBytes(static_cast<uint32_t>(state.range(0)));
	tinyxml2::XMLDocument doc;
	doc.Parse(R"(<Scene Name="gBenchScene" Offset="0x0"/>)");
	// Extraction and declaration happen once, outside the timed loop.
	ZFile file(ZFileMode::ExtractXml, "bench_scene", bytes, 2);
	auto scene = std::make_unique<ZRoom>(&file);
	scene->ExtractWithXML(doc.FirstChildElement(), 0);
	ZRoom* raw = static_cast<ZRoom*>(file.AddResource(std::move(scene)));
	file.DeclareAllReferences();

	BRXExporter_Room exporter;
	uint64_t written = 0;
	for (auto _ : state)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		exporter.WriteResource(raw, "", &writer);
		// Keeps the size of the latest write; every write gets the same input, so the last value
		// serves for the throughput.
		written = writer.GetPosition();
		// Copying the buffer keeps the written bytes in use, so the write cannot be skipped.
		benchmark::DoNotOptimize(stream->CopyBuffer());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(written));
}
BENCHMARK(BM_RoomFileOfEntryLists)->Arg(1)->Arg(16);
}  // namespace

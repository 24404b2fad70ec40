/*
 * Times a room whose shape header names 255 entries, each pointing to two display lists, through
 * extraction, declaration of all 510 lists, and the body text. RoomBytes builds the command pair,
 * the header, the entry array and the lists in that order. The file is opened as segment 3 to
 * match every address.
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
// Big-endian 32-bit store.
void PutWord(std::vector<uint8_t>& data, size_t at, uint32_t word)
{
	for (int i = 0; i < 4; i++)
		data[at + i] = uint8_t(word >> (24 - 8 * i));
}

// A room whose cullable shape has the most entries a header can count, each
// naming two lists of `commands` commands: reading the entries, measuring and
// declaring 510 lists, and the entry array's text.
std::vector<uint8_t> RoomBytes(uint32_t commands)
{
	constexpr uint32_t kEntries = 255;
	constexpr uint32_t kHeader = 0x10;
	constexpr uint32_t kFirstEntry = 0x20;
	const uint32_t listBytes = commands * 8;
	// Lists begin after the entry array plus 16 bytes: 32 + 4080 + 16 = 4128.
	const uint32_t firstList = kFirstEntry + kEntries * 16 + 16;
	std::vector<uint8_t> data(firstList + 2 * kEntries * listBytes);

	// The first command, 0x0A, points to the header; the second, at byte 8, is 0x14.
	data[0] = 0x0A;
	PutWord(data, 4, 0x03000000 | kHeader);
	data[8] = 0x14;
	data[kHeader] = 2;
	data[kHeader + 1] = kEntries;
	PutWord(data, kHeader + 4, 0x03000000 | kFirstEntry);
	// The header's second address marks the end of the entry array, 255 * 16 bytes past its start.
	PutWord(data, kHeader + 8, 0x03000000 | (kFirstEntry + kEntries * 16));
	for (uint32_t i = 0; i < kEntries; i++)
	{
		const uint32_t entry = kFirstEntry + i * 16;
		// Byte 7 of each entry holds its index, and the words at 8 and 12 point to its two lists.
		data[entry + 7] = uint8_t(i);
		PutWord(data, entry + 8, 0x03000000 | (firstList + 2 * i * listBytes));
		PutWord(data, entry + 12, 0x03000000 | (firstList + (2 * i + 1) * listBytes));
	}
	for (uint32_t at = firstList; at < data.size(); at += 8)
		data[at] = 0xE7;  // pipe syncs
	for (uint32_t list = 0; list < 2 * kEntries; list++)
		data[firstList + (list + 1) * listBytes - 8] = 0xDF;
	return data;
}

void BM_RoomShapeOfManyLists(benchmark::State& state)
{
	Globals globals;
	const char* argv[] = {"vorpex"};
	WarningHandler::Init(1, argv);
	const std::vector<uint8_t> bytes = RoomBytes(static_cast<uint32_t>(state.range(0)));
	tinyxml2::XMLDocument doc;
	doc.Parse(R"(<Room Name="gBenchRoom" Offset="0x0"/>)");

	for (auto _ : state)
	{
		// A new file each iteration means the declarations start empty.
		ZFile file(ZFileMode::ExtractXml, "bench_room", bytes, 3);
		auto room = std::make_unique<ZRoom>(&file);
		room->ExtractWithXML(doc.FirstChildElement(), 0);
		ZRoom* raw = static_cast<ZRoom*>(file.AddResource(std::move(room)));
		file.DeclareAllReferences();
		benchmark::DoNotOptimize(raw->RenderBody());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_RoomShapeOfManyLists)->Arg(2)->Arg(64);
}  // namespace

/*
 * Times a collision header's full path: extraction, declaration of its arrays, and export through
 * BRXExporter_Collision. CollisionData lays out vertices, polygons, surface types and water boxes
 * back to back, with the 0x30-byte header last, so the header offset is the buffer size minus
 * 0x30. Addresses carry segment 2, matching the segment the ZFile is opened with.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/CollisionExporter.h"
#include "scenes/ZCollisionHeader.h"

namespace
{
// Big-endian 16-bit store; only the low 16 bits of value are kept, so a count above 65535 wraps in
// the header.
void PutU16(std::vector<uint8_t>& data, size_t at, uint32_t value)
{
	data[at] = uint8_t(value >> 8);
	data[at + 1] = uint8_t(value);
}

void PutU32(std::vector<uint8_t>& data, size_t at, uint32_t value)
{
	PutU16(data, at, value >> 16);
	PutU16(data, at + 2, value & 0xFFFF);
}

// A large scene's collision: `count` vertices and polygons, 64 surface types
// and 16 water boxes, the header last.
std::vector<uint8_t> CollisionData(uint32_t count)
{
	const uint32_t vertices = 0;
	// Polygons start on a 16-byte boundary after the 6-byte vertices: count 5 gives 30 + 15 = 45,
	// masked down to 32.
	const uint32_t polygons = (count * 6 + 15) & ~15u;
	const uint32_t surfaces = polygons + count * 16;
	const uint32_t water = surfaces + 64 * 8;
	const uint32_t header = water + 16 * 16;
	std::vector<uint8_t> data(header + 0x30);
	for (uint32_t i = 0; i < count * 3; i++)
		PutU16(data, vertices + 2 * i, i * 37);
	for (uint32_t i = 0; i < count; i++)
	{
		// The first halfword is i % 64, so it always stays inside the 64 surface entries.
		PutU16(data, polygons + 16 * i, i % 64);
		for (uint32_t w = 1; w < 8; w++)
			PutU16(data, polygons + 16 * i + 2 * w, (i * 7 + w) % count);
	}
	PutU16(data, header + 0x0C, count);
	PutU32(data, header + 0x10, 0x02000000 | vertices);
	PutU16(data, header + 0x14, count);
	PutU32(data, header + 0x18, 0x02000000 | polygons);
	PutU32(data, header + 0x1C, 0x02000000 | surfaces);
	PutU16(data, header + 0x24, 16);
	PutU32(data, header + 0x28, 0x02000000 | water);
	return data;
}
}  // namespace

// Reading a header of many vertices and polygons, declaring its arrays and
// writing its QCOL file.
static void BM_CollisionParseAndExport(benchmark::State& state)
{
	Globals globals;
	globals.gameTitle = GameTitle::VQ;
	const auto count = static_cast<uint32_t>(state.range(0));
	std::vector<uint8_t> data = CollisionData(count);
	// The header was placed last, so its offset is the buffer size less its 0x30 bytes.
	const auto headerOffset = static_cast<uint32_t>(data.size() - 0x30);
	ZFile file(ZFileMode::ExtractXml, "bench_scene", data, 2);
	BRXExporter_Collision exporter;
	for (auto _ : state)
	{
		// A new header each iteration keeps every run's extraction independent of the last.
		ZCollisionHeader header(&file);
		header.SetName("gBenchCol");
		header.ExtractAtOffset(headerOffset);
		header.DeclareReferences("bench_scene");
		BinaryStreamWriter writer(std::make_shared<MemoryStream>());
		exporter.WriteResource(&header, "", &writer);
		benchmark::DoNotOptimize(writer.GetPosition());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_CollisionParseAndExport)->Arg(8192);

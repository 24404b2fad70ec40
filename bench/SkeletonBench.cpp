/*
 * Times a skeleton that creates and declares its own limbs, and the extraction and export of one
 * skin limb. SkeletonFile and SkinFile build big-endian segment-6 data with PutU16 and PutU32. The
 * skeleton benchmark rebuilds its file every iteration. The skin benchmark reuses one file and
 * builds only a new limb each time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/SkeletonExporters.h"
#include "models/ZLimb.h"
#include "models/ZSkeleton.h"

namespace
{
// Big-endian 16-bit store.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
	bytes[at] = uint8_t(value >> 8);
	bytes[at + 1] = uint8_t(value);
}

// Big-endian 32-bit store, made as two halfwords.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
	PutU16(bytes, at, uint16_t(value >> 16));
	PutU16(bytes, at + 2, uint16_t(value));
}

constexpr uint32_t kSegment = 6;

// A skeleton of 255 standard limbs whose table the XML does not describe: the
// table and every limb are made, named and declared while references are.
std::vector<uint8_t> SkeletonFile(uint32_t limbs)
{
	// Sizes the buffer for a 16-byte header area, a 4-byte pointer per limb, 12 bytes per limb,
	// and 16 bytes of padding.
	std::vector<uint8_t> data(0x10 + 4 * limbs + 12 * limbs + 0x10);
	const uint32_t table = 0x10, first = table + 4 * limbs;
	PutU32(data, 0, (kSegment << 24) | table);
	// The limb count is one byte, so only counts up to 255 fit.
	data[4] = uint8_t(limbs);
	for (uint32_t i = 0; i < limbs; i++)
	{
		PutU32(data, table + 4 * i, (kSegment << 24) | (first + 12 * i));
		// Bytes 6 and 7 of each limb are set to i + 1 and 0xFF; the rest stay zero.
		data[first + 12 * i + 6] = uint8_t(i + 1);
		data[first + 12 * i + 7] = 0xFF;
	}
	return data;
}

// One skin limb whose one modification moves `vertices` vertices.
std::vector<uint8_t> SkinFile(uint32_t vertices)
{
	std::vector<uint8_t> data(0x40 + 10 * vertices + 0x20);
	// The word at 0x08 is 4, and the word at 0x0C points to the record at 0x10.
	PutU32(data, 0x08, 4);
	PutU32(data, 0x0C, (kSegment << 24) | 0x10);
	// The record at 0x10 holds the vertex count, a count of one, and a pointer to 0x20. A 16-bit
	// field keeps only the low 16 bits of the count.
	PutU16(data, 0x10, uint16_t(vertices));
	PutU16(data, 0x12, 1);
	PutU32(data, 0x14, (kSegment << 24) | 0x20);
	PutU16(data, 0x20, uint16_t(vertices));
	PutU32(data, 0x28, (kSegment << 24) | 0x40);
	for (uint32_t i = 0; i < vertices; i++)
		PutU16(data, 0x40 + 10 * i, uint16_t(i));
	return data;
}
}  // namespace

static void BM_SkeletonMakesItsLimbs(benchmark::State& state)
{
	Globals globals;
	const char* argv[] = {"vorpex_bench"};
	WarningHandler::Init(1, argv);
	const auto limbs = static_cast<uint32_t>(state.range(0));
	const std::vector<uint8_t> data = SkeletonFile(limbs);
	for (auto _ : state)
	{
		ZFile file(ZFileMode::ExtractFolder, "bench_skel", data, kSegment);
		auto skeleton = std::make_unique<ZSkeleton>(&file);
		skeleton->SetName("gBenchSkel");
		// The skeleton is read at offset 0, where SkeletonFile put the table pointer and the limb
		// count.
		skeleton->ExtractAtOffset(0);
		file.AddResource(std::move(skeleton));
		file.DeclareAllReferences();
		// The resource count grows as DeclareAllReferences creates the table and the limbs.
		benchmark::DoNotOptimize(file.GetResourceCount());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * limbs));
}
BENCHMARK(BM_SkeletonMakesItsLimbs)->Arg(255);

static void BM_SkinLimbParseAndExport(benchmark::State& state)
{
	Globals globals;
	const auto vertices = static_cast<uint32_t>(state.range(0));
	ZFile file(ZFileMode::ExtractFolder, "bench_skin", SkinFile(vertices), kSegment);
	BRXExporter_SkeletonLimb exporter;
	for (auto _ : state)
	{
		// The file is built once; only the limb is new each iteration.
		ZLimb limb(&file);
		limb.ExtractWithType(0, ZLimbType::Skin);
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		exporter.WriteResource(&limb, "out", &writer);
		benchmark::DoNotOptimize(stream->GetLength());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * vertices));
}
BENCHMARK(BM_SkinLimbParseAndExport)->Arg(4096);

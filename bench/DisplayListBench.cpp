/*
 * Times two stages of a display list on a file that MakeListFile builds: 64 KiB of vertex space,
 * then the commands from kListOffset on. AddList measures the list, names and declares it, and
 * hands ownership to the file, returning a reference into it. The declare benchmark rebuilds
 * Globals and the file with timing paused. The export benchmark declares once and times only
 * WriteResource.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/DisplayListExporter.h"
#include "exporter/ExporterState.h"
#include "models/ZDisplayList.h"

namespace
{
// The commands start after the first 64 KiB, which the vertex loads point into.
constexpr uint32_t kListOffset = 0x10000;

// Stores the 64-bit command big-endian, most significant byte first.
void PutCommand(std::vector<uint8_t>& bytes, uint32_t at, uint64_t command)
{
	for (int i = 0; i < 8; i++)
		bytes[at + i] = uint8_t(command >> (56 - 8 * i));
}

// A room-sized list: `loads` loads of 32 vertices from 64 KiB of vertex data,
// each followed by eight triangle pairs, then the end.
std::vector<uint8_t> MakeListFile(uint32_t loads)
{
	// Each load is one vertex command plus eight triangle commands, nine in all; the final +1 is
	// the end command.
	std::vector<uint8_t> bytes(kListOffset + (loads * 9 + 1) * 8);
	uint32_t at = kListOffset;
	for (uint32_t i = 0; i < loads; i++)
	{
		// The vertex address advances 512 bytes per load and wraps at 64 KiB. Load 130 gives 66560
		// % 65536 = 1024, so the 1024-load list reuses the first 128 addresses.
		const uint32_t vertices = 0x06000000 | ((i * 32 * 16) % kListOffset);
		PutCommand(bytes, at, (uint64_t {0x01020040} << 32) | vertices);
		at += 8;
		for (int t = 0; t < 8; t++, at += 8)
			PutCommand(bytes, at, 0x0600020400000406);
	}
	PutCommand(bytes, at, 0xDF00000000000000);
	return bytes;
}

ZDisplayList& AddList(ZFile& file)
{
	auto list = std::make_unique<ZDisplayList>(&file);
	// The length comes from the bytes themselves, so the list ends at the end command MakeListFile
	// wrote.
	list->ExtractWithLength(kListOffset, ZDisplayList::GetDListLength(file.GetFileBytes(), kListOffset,
	                                                                  DListType::F3DEX2));
	list->SetName("gBenchDL");
	list->AddOwnDeclaration("", "");
	// AddResource takes ownership and returns a base pointer, which is cast back to the list it
	// was given.
	return *static_cast<ZDisplayList*>(file.AddResource(std::move(list)));
}

void BM_DisplayListDeclareReferences(benchmark::State& state)
{
	const std::vector<uint8_t> bytes = MakeListFile(static_cast<uint32_t>(state.range(0)));
	for (auto _ : state)
	{
		// Each run starts from a file with nothing declared yet.
		state.PauseTiming();
		// Globals is held by pointer so it can be rebuilt and released inside the loop while
		// timing is paused.
		auto globals = std::make_unique<Globals>();
		auto file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, "object_bench", bytes, 6);
		globals->RegisterSegment(6, file.get(), 0);
		ZDisplayList& list = AddList(*file);
		state.ResumeTiming();

		list.DeclareReferences("object_bench");
		benchmark::DoNotOptimize(file->GetDeclarations().size());

		state.PauseTiming();
		// The file is released before the Globals that registered it as segment 6.
		file.reset();
		globals.reset();
		state.ResumeTiming();
	}
	// Counts the nine commands of each load; the end command is left out.
	state.SetItemsProcessed(state.iterations() * state.range(0) * 9);
}
BENCHMARK(BM_DisplayListDeclareReferences)->Arg(128)->Arg(1024);

void BM_DisplayListExport(benchmark::State& state)
{
	Globals globals;
	globals.runMode = ZFileMode::ExtractFolder;
	const std::vector<uint8_t> bytes = MakeListFile(static_cast<uint32_t>(state.range(0)));
	ZFile file(ZFileMode::ExtractFolder, "object_bench", bytes, 6);
	globals.RegisterSegment(6, &file, 0);
	ZDisplayList& list = AddList(file);
	list.DeclareReferences("object_bench");
	BRXExporter_DisplayList exporter;
	for (auto _ : state)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		exporter.WriteResource(&list, "", &writer);
		benchmark::DoNotOptimize(stream->GetLength());
	}
	// Clears what the writes queued in the shared exporter state so it does not carry into later
	// benchmarks.
	ExporterState::Get().pendingArchiveFiles.clear();
	state.SetItemsProcessed(state.iterations() * state.range(0) * 9);
}
BENCHMARK(BM_DisplayListExport)->Arg(128)->Arg(1024);
}  // namespace

/*
 * Times a path list through extraction, declaration, source text and export, and an actor list
 * through extraction and rendering. PathBytes builds 8-byte entries followed by their point data.
 * Each benchmark sets up Globals and WarningHandler first, then rebuilds the ZFile every iteration
 * so declarations never carry over between runs.
 */
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/PathExporter.h"
#include "scenes/ZActorList.h"
#include "scenes/ZPath.h"

namespace
{
// `paths` entries of 255 points each, the points after the entries.
std::vector<uint8_t> PathBytes(uint32_t paths)
{
	// Points start right after the 8-byte entries. For 64 paths they start at 512, and path 1's
	// points at 512 + 1530 = 2042, which is 0x060007FA.
	const uint32_t pointsAt = paths * 8;
	std::vector<uint8_t> data(pointsAt + paths * 255 * 6, 0x12);
	for (uint32_t i = 0; i < paths; i++)
	{
		const uint32_t address = 0x06000000 | (pointsAt + i * 255 * 6);
		uint8_t* entry = &data[i * 8];
		// Byte 0 of each entry holds 255, the point count; bytes 4 to 7 hold the big-endian
		// segment-6 address of its points.
		entry[0] = 255;
		for (int b = 0; b < 4; b++)
			entry[4 + b] = uint8_t(address >> (24 - 8 * b));
	}
	return data;
}

// Reading, declaring, rendering and writing a path list of long entries.
void BM_PathList(benchmark::State& state)
{
	Globals globals;
	const char* argv[] = {"vorpex"};
	// WarningHandler is given a one-element argument list naming only the program.
	WarningHandler::Init(1, argv);
	globals.gameTitle = GameTitle::VQ;
	const uint32_t paths = static_cast<uint32_t>(state.range(0));
	const std::vector<uint8_t> bytes = PathBytes(paths);
	const std::string xml = "<Path Name=\"gBenchPath\" Offset=\"0x0\" NumPaths=\"" + std::to_string(paths) + "\"/>";
	tinyxml2::XMLDocument doc;
	doc.Parse(xml.c_str());
	BRXExporter_Path exporter;

	for (auto _ : state)
	{
		ZFile file(ZFileMode::ExtractXml, "bench_paths", bytes, 6);
		auto owned = std::make_unique<ZPath>(&file);
		ZPath* path = owned.get();
		// The raw pointer is taken before ownership moves to the file, and stays valid because the
		// file keeps the object.
		path->ExtractWithXML(doc.FirstChildElement(), 0);
		file.AddResource(std::move(owned));
		file.DeclareAllReferences();
		path->EmitSource("bench_paths");
		BinaryStreamWriter writer(std::make_shared<MemoryStream>());
		exporter.WriteResource(path, "", &writer);
		benchmark::DoNotOptimize(writer.GetPosition());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PathList)->Arg(1)->Arg(64);

// Reading and rendering an actor list of the given count.
void BM_ActorList(benchmark::State& state)
{
	Globals globals;
	const char* argv[] = {"vorpex"};
	WarningHandler::Init(1, argv);
	globals.gameTitle = GameTitle::VQ;
	// Fills 0x1000 actor names, so every name lookup below that index finds ACTOR_BENCH.
	globals.config.actorNames.assign(0x1000, "ACTOR_BENCH");
	const uint32_t count = static_cast<uint32_t>(state.range(0));
	// Each actor takes 16 bytes, all set to 0x21.
	const std::vector<uint8_t> bytes(count * 16, 0x21);
	const std::string xml = "<ActorList Name=\"gBenchActors\" Offset=\"0x0\" Count=\"" + std::to_string(count) + "\"/>";
	tinyxml2::XMLDocument doc;
	doc.Parse(xml.c_str());

	for (auto _ : state)
	{
		ZFile file(ZFileMode::ExtractXml, "bench_actors", bytes, 6);
		ZActorList list(&file);
		list.ExtractWithXML(doc.FirstChildElement(), 0);
		// Only extraction and rendering are timed here; this list is never exported.
		benchmark::DoNotOptimize(list.RenderBody());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ActorList)->Arg(255)->Arg(4096);
}  // namespace

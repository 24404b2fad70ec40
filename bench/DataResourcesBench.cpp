/*
 * Times two ways scalar data is read: many three-component ZVector objects each read directly from
 * file offsets, and a ZArray of Vtx elements parsed from XML, filled from raw data, and exported
 * through BRXExporter_Array. PatternBytes supplies the file contents for both.
 */
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/BRXExporter_Data.h"
#include "resources/ZArray.h"
#include "resources/ZVector.h"

namespace
{
std::vector<uint8_t> PatternBytes(size_t size)
{
	// Byte i is (i * 37 + 11) mod 256, so byte 1 is 48; the bytes vary rather than repeating one
	// value.
	std::vector<uint8_t> data(size);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = static_cast<uint8_t>(i * 37 + 11);
	return data;
}
}  // namespace

// Collision meshes and paths read their vertex lists as three-component
// vectors, each component a scalar resource of its own.
static void BM_VectorLists(benchmark::State& state)
{
	Globals globals;
	const auto count = static_cast<size_t>(state.range(0));
	// Three S16 components take 6 bytes, so vector i starts at offset i * 6 and the file ends
	// exactly after the last one.
	ZFile file(ZFileMode::ExtractXml, "bench_file", PatternBytes(count * 6));
	for (auto _ : state)
	{
		std::vector<ZVector> vectors;
		// Reserving up front keeps vector growth out of the timing, so only construction and the
		// moves are measured.
		vectors.reserve(count);
		for (size_t i = 0; i < count; i++)
		{
			ZVector vec(&file);
			vec.InitFromFileData(static_cast<uint32_t>(i * 6), ScalarValueType::S16, 3);
			vectors.push_back(std::move(vec));
		}
		benchmark::DoNotOptimize(vectors.data());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_VectorLists)->Arg(4096);

// An "Array" of vertices parsed from its XML element and written as QARR.
static void BM_VertexArrayParseAndExport(benchmark::State& state)
{
	Globals globals;
	const auto count = static_cast<size_t>(state.range(0));
	// The file is sized at 16 bytes per array element.
	ZFile file(ZFileMode::ExternalXml, "bench_file", PatternBytes(count * 16));
	tinyxml2::XMLDocument doc;
	const std::string xml = "<Array Name=\"gBenchVtx\" Count=\"" + std::to_string(count) + "\"><Vtx/></Array>";
	doc.Parse(xml.c_str());
	BRXExporter_Array exporter;
	for (auto _ : state)
	{
		ZArray array(&file);
		array.ParseXML(doc.FirstChildElement());
		// ParseXML only creates the elements; their data is read here, one element at a time,
		// before the export.
		for (auto& element : array.elements)
			element->ParseRawData();
		BinaryStreamWriter writer(std::make_shared<MemoryStream>());
		exporter.WriteResource(&array, "", &writer);
		benchmark::DoNotOptimize(writer.GetPosition());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_VertexArrayParseAndExport)->Arg(4096);

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Stream.h"

// The readers run for every field of every resource: their bounds check
// should cost next to nothing against the byte arithmetic.
static void BM_ReadUInt32BE(benchmark::State& state)
{
	std::vector<uint8_t> data(1 << 16);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = static_cast<uint8_t>(i * 31);
	for (auto _ : state)
	{
		uint32_t sum = 0;
		for (int64_t offset = 0; offset + 4 <= static_cast<int64_t>(data.size()); offset += 4)
			sum += ReadUInt32BE(data, offset);
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ReadUInt32BE);

// A resource file written value by value into memory, as exporters do.
static void BM_WriterU32(benchmark::State& state)
{
	for (auto _ : state)
	{
		BinaryStreamWriter writer(std::make_shared<MemoryStream>());
		for (uint32_t i = 0; i < 16384; i++)
			writer.WriteU32(i);
		benchmark::DoNotOptimize(writer.GetPosition());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 16384 * 4));
}
BENCHMARK(BM_WriterU32);

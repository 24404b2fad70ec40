#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

namespace
{
// A display list of material setups: a texture-block load, a palette load,
// a render mode and a combine mode, repeated, as the texture-heavy lists of
// the games look. Every group goes through the combiners and the named
// formats.
std::vector<uint8_t> MaterialList(int materials)
{
	const uint64_t material[] = {
		0xFD10000006000000, 0xF510000007000000, 0xE600000000000000, 0xF3000000073FF100,
		0xE700000000000000, 0xF510100000000000, 0xF20000000007C07C,
		0xFD10000006000800, 0xE800000000000000, 0xF50001F007000000, 0xE600000000000000,
		0xF00000000703C000, 0xE700000000000000,
		0xE200001C00552078, 0xFC127E24FFFFF9FC,
	};
	std::vector<uint8_t> bytes;
	for (int i = 0; i < materials; i++)
	{
		for (uint64_t command : material)
		{
			for (int shift = 56; shift >= 0; shift -= 8)
				bytes.push_back(static_cast<uint8_t>(command >> shift));
		}
	}
	return bytes;
}

int CountOutput(const char*, int count)
{
	return count;
}

void GfxDisassembleMaterials(benchmark::State& state)
{
	std::vector<uint8_t> bytes = MaterialList(static_cast<int>(state.range(0)));
	GfxDisasmSetMicrocode(&F3dex2Microcode);
	GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
	GfxDisasmSetOutputFn(CountOutput);
	for (auto _ : state)
	{
		GfxDisasmReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
		benchmark::DoNotOptimize(GfxDisasmRun());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(GfxDisassembleMaterials)->Arg(64)->Arg(1024);
}  // namespace

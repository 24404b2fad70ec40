#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

namespace
{
// Geometry as most display lists hold it: vertex loads followed by runs of
// triangle pairs, as host-order 64-bit commands the way the display-list
// resource hands them over.
std::vector<uint64_t> GeometryList(int batches)
{
	std::vector<uint64_t> commands;
	for (int i = 0; i < batches; i++)
	{
		commands.push_back(0x0102004006000000 + static_cast<uint64_t>(i) * 0x200);
		for (int t = 0; t < 15; t++)
			commands.push_back(0x0600020400060402);
	}
	commands.push_back(0xDF00000000000000);
	return commands;
}

int CountOutput(const char*, int count)
{
	return count;
}

void GfxDisassembleGeometry(benchmark::State& state)
{
	std::vector<uint64_t> commands = GeometryList(static_cast<int>(state.range(0)));
	GfxDisasmSetMicrocode(&F3dex2Microcode);
	GfxDisasmSetByteOrder(GfxByteOrder::Little, 8);
	GfxDisasmSetOutputFn(CountOutput);
	for (auto _ : state)
	{
		GfxDisasmReadFromBuffer(commands.data(), static_cast<int>(commands.size() * sizeof(uint64_t)));
		benchmark::DoNotOptimize(GfxDisasmRun());
	}
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(commands.size()));
}

}  // namespace

BENCHMARK(GfxDisassembleGeometry)->Arg(16)->Arg(256);

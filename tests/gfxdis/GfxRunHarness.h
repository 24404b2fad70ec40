#pragma once

// Runs the disassembler on a fresh thread, so that options switched on for
// one case (they cannot be switched off) never reach another, and collects
// the default text of every macro on a line of its own.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

namespace gfxrun
{

struct RunResult
{
	std::vector<std::string> macros;
	int result = 0;
};

inline thread_local std::string text;
inline thread_local std::vector<std::string>* lines;

inline int Collect(const char* data, int count)
{
	text.append(data, static_cast<size_t>(count));
	return count;
}

inline int LinePerMacro()
{
	text.clear();
	GfxDisasmDefaultMacroHandler();
	lines->push_back(text);
	return 0;
}

// Big-endian bytes of commands given as 64-bit values, high word first.
inline std::vector<uint8_t> CommandBytes(const std::vector<uint64_t>& commands)
{
	std::vector<uint8_t> bytes;
	for (uint64_t command : commands)
	{
		for (int shift = 56; shift >= 0; shift -= 8)
			bytes.push_back(static_cast<uint8_t>(command >> shift));
	}
	return bytes;
}

template <class Work>
void OnFreshThread(Work work)
{
	std::thread thread(work);
	thread.join();
}

inline RunResult Run(const std::vector<uint64_t>& commands, std::vector<GfxDisasmOption> options = {})
{
	RunResult out;
	OnFreshThread([&] {
		std::vector<uint8_t> bytes = CommandBytes(commands);
		for (GfxDisasmOption option : options)
			GfxDisasmEnableOption(option);
		lines = &out.macros;
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetOutputFn(Collect);
		GfxDisasmSetMacroHandler(LinePerMacro);
		GfxDisasmReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
		out.result = GfxDisasmRun();
	});
	return out;
}

}  // namespace gfxrun

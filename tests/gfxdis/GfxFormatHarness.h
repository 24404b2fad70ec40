#pragma once

// Runs the disassembler on hand-encoded commands and captures its text.
// Options cannot be switched off once on, so runs that need one go through
// OnFreshThread and leave the test thread's configuration untouched.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

namespace gfxtest
{
struct TextureCall
{
	uint32_t address;
	int fmt, siz, width, height, pal;
};

struct PaletteCall
{
	uint32_t address;
	int pal, colors;
};

inline thread_local std::string captured;
inline thread_local std::vector<TextureCall> textureCalls;
inline thread_local std::vector<PaletteCall> paletteCalls;

inline int CaptureOutput(const char* data, int count)
{
	captured.append(data, static_cast<size_t>(count));
	return count;
}

inline int MacroPerLine()
{
	GfxDisasmDefaultMacroHandler();
	GfxDisasmEmitText("\n");
	return 0;
}

inline int RecordTexture(uint32_t address, int fmt, int siz, int width, int height, int pal)
{
	textureCalls.push_back({address, fmt, siz, width, height, pal});
	return 0;
}

inline int RecordPalette(uint32_t address, int pal, int colors)
{
	paletteCalls.push_back({address, pal, colors});
	return 0;
}

inline void Configure()
{
	GfxDisasmSetMicrocode(&F3dex2Microcode);
	GfxDisasmSetOutputFn(CaptureOutput);
	captured.clear();
}

// The text one value of a type prints as.
inline std::string Format(GfxArgType type, uint32_t value)
{
	Configure();
	GfxDisasmFormatValue(type, value);
	return captured;
}

// Each command as its 64-bit value, high word first; one macro per line.
inline std::string Disassemble(const std::vector<uint64_t>& commands)
{
	std::vector<uint8_t> bytes;
	for (uint64_t command : commands)
	{
		for (int shift = 56; shift >= 0; shift -= 8)
			bytes.push_back(static_cast<uint8_t>(command >> shift));
	}
	Configure();
	textureCalls.clear();
	paletteCalls.clear();
	GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
	GfxDisasmSetMacroHandler(MacroPerLine);
	GfxDisasmSetTextureImageHandler(RecordTexture);
	GfxDisasmSetPaletteHandler(RecordPalette);
	GfxDisasmReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
	GfxDisasmRun();
	return captured;
}

template <class Work>
void OnFreshThread(Work work)
{
	std::thread thread(work);
	thread.join();
}
}  // namespace gfxtest

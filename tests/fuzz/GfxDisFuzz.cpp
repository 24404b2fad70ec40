// The display-list disassembler over raw command words. The first byte
// chooses the run's settings (bit 0 decimal colours, bit 1 fixed-point
// macros, bit 2 extended macros, bits 3-4 byte order, bits 5-6 word size
// 1/2/4/8, bit 7 address handlers that print their argument themselves);
// the rest is the input. Each input runs on a thread of its own, so that it
// starts from the disassembler's default per-thread state.

#include <cstdint>
#include <string>
#include <thread>

#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

namespace
{
thread_local std::string output;
thread_local bool claim = false;

int Append(const char* data, int count)
{
	output.append(data, static_cast<size_t>(count));
	return count;
}

int Handled(const char* kind)
{
	if (!claim)
		return 0;
	GfxDisasmEmitFormatted("<%s>", kind);
	return 1;
}

int OnPalette(uint32_t, int, int)
{
	return Handled("palette");
}

int OnTextureImage(uint32_t, int, int, int, int, int)
{
	return Handled("texture");
}

int OnDisplayList(uint32_t)
{
	return Handled("displaylist");
}

int OnMatrix(uint32_t)
{
	return Handled("matrix");
}

int OnVertex(uint32_t, int)
{
	return Handled("vertex");
}

// The default text, then every argument query a printer may make.
int OnMacro()
{
	GfxDisasmDefaultMacroHandler();
	GfxDisasmMacroName();
	GfxDisasmCurrentMacroId();
	for (int i = -1; i <= GfxMaxArgs; i++)
	{
		const GfxArgType type = GfxDisasmArgTypeAt(i);
		if (type == GfxArgType::Absent)
			continue;
		GfxArgValue value;
		GfxDisasmFindArgValue(type, 0, &value);
		GfxDisasmArgInt(type, 1);
		GfxDisasmArgAddress(type, 0);
	}
	GfxDisasmEmitText("\n");
	return 0;
}

void Disassemble(uint8_t settings, const uint8_t* words, size_t size)
{
	output.clear();
	claim = (settings & 0x80) != 0;
	if (settings & 0x01)
		GfxDisasmEnableOption(GfxDisasmOption::DecimalColors);
	if (settings & 0x02)
		GfxDisasmEnableOption(GfxDisasmOption::FixedPointMacros);
	if (settings & 0x04)
		GfxDisasmEnableOption(GfxDisasmOption::ExtendedMacros);
	const GfxByteOrder orders[] = {GfxByteOrder::Big, GfxByteOrder::Little, GfxByteOrder::Host,
	                               GfxByteOrder::Big};
	GfxDisasmSetByteOrder(orders[(settings >> 3) & 3], 1 << ((settings >> 5) & 3));
	GfxDisasmSetMicrocode(&F3dex2Microcode);
	GfxDisasmSetOutputFn(Append);
	GfxDisasmSetMacroHandler(OnMacro);
	GfxDisasmSetPaletteHandler(OnPalette);
	GfxDisasmSetTextureImageHandler(OnTextureImage);
	GfxDisasmSetDisplayListHandler(OnDisplayList);
	GfxDisasmSetMatrixHandler(OnMatrix);
	GfxDisasmSetVertexHandler(OnVertex);
	GfxDisasmReadFromBuffer(words, static_cast<int>(size));
	GfxDisasmRun();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0 || size > (1u << 20))
		return 0;
	std::thread run(Disassemble, data[0], data + 1, size - 1);
	run.join();
	return 0;
}

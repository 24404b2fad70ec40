// Runs the display-list disassembler on commands given as hexadecimal text
// and prints one macro per line, then the run's result.
//
//   gfxdis-dump [options] [COMMAND...]
//
// Each COMMAND is 16 hexadecimal digits, the first 8 being the high word;
// without commands they are read from standard input, separated by white
// space. Options:
//   --extended        enable the extended macros
//   --decimal-colors  print colour components in decimal
//   --fixed-point     print fixed-point values as fixed-point macros
//   --trace           register address handlers that print each call on a
//                     line "call: KIND ARGS..." after the macro's line; they
//                     leave the argument to its format function
//   --claim           like --trace, but the handlers print the argument
//                     themselves as <KIND> and report it printed

#include <bit>
#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

// The commands are handed over as host 64-bit values read as little-endian
// 8-byte words, as the display-list resource does.
static_assert(std::endian::native == std::endian::little, "host-order command words need a little-endian host");

namespace
{

std::string line;
std::vector<std::string> calls;
bool claim = false;

int AppendOutput(const char* data, int count)
{
	line.append(data, static_cast<size_t>(count));
	return count;
}

int Record(const char* kind, const char* format, ...) __attribute__((format(printf, 2, 3)));

int Record(const char* kind, const char* format, ...)
{
	char text[160];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	calls.push_back(std::string("call: ") + kind + " " + text);
	if (!claim)
		return 0;
	GfxDisasmEmitText("<");
	GfxDisasmEmitText(kind);
	GfxDisasmEmitText(">");
	return 1;
}

int PaletteHandler(uint32_t address, int paletteIndex, int colorCount)
{
	return Record("palette", "0x%08" PRIX32 " %d %d", address, paletteIndex, colorCount);
}

int TextureImageHandler(uint32_t address, int fmt, int siz, int width, int height, int paletteIndex)
{
	return Record("texture", "0x%08" PRIX32 " %d %d %d %d %d", address, fmt, siz, width, height, paletteIndex);
}

int DisplayListHandler(uint32_t address)
{
	return Record("displaylist", "0x%08" PRIX32, address);
}

int MatrixHandler(uint32_t address)
{
	return Record("matrix", "0x%08" PRIX32, address);
}

int VertexHandler(uint32_t address, int count)
{
	return Record("vertex", "0x%08" PRIX32 " %d", address, count);
}

int PrintMacro()
{
	line.clear();
	calls.clear();
	GfxDisasmDefaultMacroHandler();
	std::printf("%s\n", line.c_str());
	for (const std::string& call : calls)
		std::printf("%s\n", call.c_str());
	return 0;
}

bool ParseCommand(const std::string& text, uint64_t* value)
{
	if (text.size() != 16)
		return false;
	uint64_t v = 0;
	for (char c : text)
	{
		if (!std::isxdigit(static_cast<unsigned char>(c)))
			return false;
		int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
		v = (v << 4) | static_cast<uint64_t>(digit);
	}
	*value = v;
	return true;
}

}  // namespace

int main(int argc, char** argv)
{
	std::vector<std::string> words;
	bool trace = false;
	for (int i = 1; i < argc; i++)
	{
		std::string arg = argv[i];
		if (arg == "--extended")
			GfxDisasmEnableOption(GfxDisasmOption::ExtendedMacros);
		else if (arg == "--decimal-colors")
			GfxDisasmEnableOption(GfxDisasmOption::DecimalColors);
		else if (arg == "--fixed-point")
			GfxDisasmEnableOption(GfxDisasmOption::FixedPointMacros);
		else if (arg == "--trace")
			trace = true;
		else if (arg == "--claim")
			trace = claim = true;
		else if (arg.rfind("--", 0) == 0)
		{
			std::fprintf(stderr, "gfxdis-dump: unknown option '%s'\n", arg.c_str());
			return 2;
		}
		else
			words.push_back(arg);
	}
	if (words.empty())
	{
		std::string word;
		while (std::cin >> word)
			words.push_back(word);
	}

	std::vector<uint64_t> commands;
	for (const std::string& word : words)
	{
		uint64_t value;
		if (!ParseCommand(word, &value))
		{
			std::fprintf(stderr, "gfxdis-dump: '%s' is not 16 hexadecimal digits\n", word.c_str());
			return 2;
		}
		commands.push_back(value);
	}

	GfxDisasmSetMicrocode(&F3dex2Microcode);
	GfxDisasmSetByteOrder(GfxByteOrder::Little, 8);
	GfxDisasmSetOutputFn(AppendOutput);
	GfxDisasmSetMacroHandler(PrintMacro);
	if (trace)
	{
		GfxDisasmSetPaletteHandler(PaletteHandler);
		GfxDisasmSetTextureImageHandler(TextureImageHandler);
		GfxDisasmSetDisplayListHandler(DisplayListHandler);
		GfxDisasmSetMatrixHandler(MatrixHandler);
		GfxDisasmSetVertexHandler(VertexHandler);
	}
	GfxDisasmReadFromBuffer(commands.data(), static_cast<int>(commands.size() * sizeof(uint64_t)));
	int result = GfxDisasmRun();
	std::printf("result: %d\n", result);
	return 0;
}

#pragma once

#include <cstdint>
#include <string>

#include "gfxdis/GfxDisasm.h"

// Sink of generated C text (a file's header, a display list's macros). It
// expands tabs to the next tab stop and passes every other byte unchanged; it
// never breaks lines, whatever the limit it was given.
class LineWrapper
{
public:
	LineWrapper(uint32_t nTabSize, int32_t nIndentation, uint32_t nLineLimit);

	int32_t Write(const char* bytes, int32_t length);
	void WriteString(const std::string& text);
	// Everything written so far; the wrapper stays usable.
	std::string FinishText();

	// Makes this wrapper the calling thread's sink for ThreadSinkWrite and
	// returns that function, for the disassembler's output.
	GfxOutputFn InstallAsThreadSink();
	static int ThreadSinkWrite(const char* bytes, int length);

private:
	uint32_t tabSize;
	uint32_t lineLimit;
	uint32_t column = 0;
	int32_t indentation;
	std::string wordBuffer;
	std::string separatorBuffer;
	std::string text;

	void FlushWord();
};

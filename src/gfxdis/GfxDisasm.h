#pragma once

// Front end of the display-list disassembler: per-thread configuration, the
// run loop, the default macro text, argument queries for handlers and format
// functions, and the output operations every printer writes through.
//
// Everything here acts on the calling thread's configuration and state only.

#include <cstdint>

#include "gfxdis/GfxTypes.h"

enum class GfxDisasmOption : int32_t
{
	StopOnInvalidWord = 0,
	StopAtListEnd = 1,
	DecimalColors = 2,
	FixedPointMacros = 3,
	ExtendedMacros = 4,
};

inline constexpr int GfxDisasmOptionCount = 5;

enum class GfxByteOrder : int32_t
{
	// The bytes as stored.
	Big = 0,
	// The bytes of each input word reversed.
	Little = 1,
	// Each input word read as the host's native integer.
	Host = 2,
};

using GfxOutputFn = int (*)(const char* data, int count);
// 0 to go on; any other value ends the run and becomes its result.
using GfxMacroHandlerFn = int (*)();
// Address handlers return nonzero when they printed the argument themselves.
using GfxAddressHandlerFn = int (*)(uint32_t address);
using GfxAddressCountHandlerFn = int (*)(uint32_t address, int count);
using GfxPaletteHandlerFn = int (*)(uint32_t address, int paletteIndex, int colorCount);
using GfxTextureImageHandlerFn = int (*)(uint32_t address, int fmt, int siz, int width, int height,
                                         int paletteIndex);

struct GfxDisasmConfig
{
	const GfxUcodeDescriptor* microcode;
	GfxByteOrder byteOrder;
	int32_t wordSize;
	void* userData;
	int32_t options[GfxDisasmOptionCount];
	const uint8_t* inputData;
	int32_t inputLeft;
	uint8_t* outputData;
	int32_t outputLeft;
	GfxOutputFn outputFn;
	GfxMacroHandlerFn macroHandler;
	GfxPaletteHandlerFn paletteHandler;
	GfxTextureImageHandlerFn textureImageHandler;
	GfxAddressHandlerFn displayListHandler;
	GfxAddressHandlerFn matrixHandler;
	GfxAddressCountHandlerFn vertexHandler;
};

struct GfxDisasmState
{
	// Raw input not yet consumed; word i is bytes 8i to 8i + 7.
	uint64_t words[GfxWindowWords];
	int32_t bufferedBytes;
	// macros[i] is decoded from words[i] for i below this count.
	int32_t decodedCount;
	GfxMacro macros[GfxWindowWords];
	int32_t stopped;
	int32_t result;
};

// Configuration.
void GfxDisasmSetMicrocode(const GfxUcodeDescriptor* microcode);
void GfxDisasmSetByteOrder(GfxByteOrder order, int wordSize);
void GfxDisasmSetUserData(void* userData);
void* GfxDisasmGetUserData();
void GfxDisasmEnableOption(GfxDisasmOption option);
int GfxDisasmOptionOn(GfxDisasmOption option);
void GfxDisasmReadFromBuffer(const void* data, int byteCount);
void GfxDisasmWriteToBuffer(void* buffer, int size);
void GfxDisasmSetOutputFn(GfxOutputFn fn);
void GfxDisasmSetMacroHandler(GfxMacroHandlerFn fn);
void GfxDisasmSetPaletteHandler(GfxPaletteHandlerFn fn);
void GfxDisasmSetTextureImageHandler(GfxTextureImageHandlerFn fn);
void GfxDisasmSetDisplayListHandler(GfxAddressHandlerFn fn);
void GfxDisasmSetMatrixHandler(GfxAddressHandlerFn fn);
void GfxDisasmSetVertexHandler(GfxAddressCountHandlerFn fn);

// Reads and renders the whole input. Returns 0, the value of a rejected word,
// or the nonzero value of the macro handler that ended the run; -1 without
// reading anything when no microcode is set, the word size is not 1, 2, 4 or
// 8, or a run is already under way on this thread.
int GfxDisasmRun();

// For handlers and format functions, while a macro is being handled.
GfxMacroId GfxDisasmCurrentMacroId();
// Null for a row with neither prefix nor suffix.
const char* GfxDisasmMacroName();
int GfxDisasmDefaultMacroHandler();
int GfxDisasmDefaultArgHandler(int index);
// GfxArgType::Absent for an index the macro does not have.
GfxArgType GfxDisasmArgTypeAt(int index);
// The n-th (from 0) argument of that type: 1 and its value, or 0 when absent.
int GfxDisasmFindArgValue(GfxArgType type, int n, GfxArgValue* value);
// The value, or -1 when absent.
int32_t GfxDisasmArgInt(GfxArgType type, int n);
// The value, or 0 when absent.
uint32_t GfxDisasmArgAddress(GfxArgType type, int n);
int GfxDisasmCallAddressHandler(int index);
int GfxDisasmFormatValue(GfxArgType type, GfxArgValue value);

// Output.
int GfxDisasmEmitBytes(const char* data, int count);
int GfxDisasmEmitText(const char* text);
// printf-style; a text longer than 255 characters loses its end.
int GfxDisasmEmitFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The default input reader and output function over the configured buffers.
int GfxDisasmBufferReader(void* destination, int count);
int GfxDisasmBufferWriter(const char* data, int count);

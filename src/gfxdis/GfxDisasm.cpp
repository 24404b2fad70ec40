// Per-thread configuration and state, the run loop and the output operations
// of the display-list disassembler.

#include "gfxdis/GfxDisasm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gfxdis/GfxDecoders.h"

namespace
{

// Byte capacity of the input window: each of the GfxWindowWords slots in words holds one 8-byte
// command, so the reader is never asked for more bytes than words can hold.
constexpr int GfxWindowBytes = GfxWindowWords * 8;
// Room for prefix, the literal "gs", suffix and the terminator; for example "_" + "gs" +
// "DPLoadTextureBlockYuvS" is 25 characters, and snprintf cuts anything longer than 31.
constexpr int GfxMacroNameSize = 32;
// One byte of this goes to the terminator vsnprintf always writes, which is why at most 255
// characters are emitted.
constexpr int GfxFormatBufferSize = 256;

// Each thread starts with big-endian 4-byte words, options 0 and 1 (StopOnInvalidWord,
// StopAtListEnd) on, no microcode, empty input and output buffers, and the buffer writer and
// default macro handler; GfxDisasmRun refuses to start until a microcode is set.
thread_local GfxDisasmConfig gfxConfig =
{
	nullptr,
	GfxByteOrder::Big,
	4,
	nullptr,
	{1, 1, 0, 0, 0},
	nullptr,
	0,
	nullptr,
	0,
	GfxDisasmBufferWriter,
	GfxDisasmDefaultMacroHandler,
	nullptr,
	nullptr,
	nullptr,
	nullptr,
	nullptr,
};

// The decoding window for the current run; GfxDisasmRunLoop resets its counters at each start, so
// no words carry over between runs.
thread_local GfxDisasmState gfxState;
// GfxDisasmMacroName returns a pointer into this array, so each call overwrites the name returned
// by the previous one on the same thread.
thread_local char gfxMacroName[GfxMacroNameSize];
// Set while a run is under way, so that a nested run on this thread is refused
// instead of clobbering the one decoding state.
thread_local int gfxRunning;

// Bounds-checked row lookup in the configured microcode's table; every query below goes through
// it, so an id outside 0 to macroCount - 1, or a missing microcode or table, gives null instead of
// an out-of-range read.
const GfxMacroInfo* GfxDisasmRowOf(GfxMacroId id)
{
	const GfxUcodeDescriptor* ucode = gfxConfig.microcode;
	int row = static_cast<int>(id);
	if (ucode == nullptr || ucode->macroTable == nullptr || row < 0 || row >= ucode->macroCount)
		return nullptr;
	return &ucode->macroTable[row];
}

// The argument at index of the macro being handled, or null when the macro's
// row has no such argument.
const GfxArg* GfxDisasmArgAt(int index)
{
	// Only macros[0], the head of the window, is ever being handled; bounding index by both the
	// row's argCount and GfxMaxArgs keeps a row that claims more arguments than a macro stores
	// from reading past args.
	const GfxMacroInfo* row = GfxDisasmRowOf(gfxState.macros[0].id);
	if (row == nullptr || index < 0 || index >= row->argCount || index >= GfxMaxArgs)
		return nullptr;
	return &gfxState.macros[0].args[index];
}

// These are the only sizes that tile the 8-byte command with no bytes left over.
int GfxDisasmValidWordSize(int wordSize)
{
	return wordSize == 1 || wordSize == 2 || wordSize == 4 || wordSize == 8;
}

// The host's native unsigned integer of size bytes (1, 2, 4 or 8) at data.
uint64_t GfxDisasmReadNative(const unsigned char* data, int size)
{
	// memcpy reads the value without needing data to be aligned, since a chunk can start at any
	// byte offset of the window; any size other than 1, 2 or 4 reads 8 bytes.
	switch (size)
	{
		case 1:
			return data[0];
		case 2:
		{
			uint16_t v;
			std::memcpy(&v, data, sizeof(v));
			return v;
		}
		case 4:
		{
			uint32_t v;
			std::memcpy(&v, data, sizeof(v));
			return v;
		}
		default:
		{
			uint64_t v;
			std::memcpy(&v, data, sizeof(v));
			return v;
		}
	}
}

// Cuts 8 input bytes into words of the configured size and reorders each to
// most significant byte first, then splits them into the command's halves.
void GfxDisasmLoadWord(const uint64_t* word, uint32_t* hi, uint32_t* lo)
{
	const unsigned char* in = reinterpret_cast<const unsigned char*>(word);
	unsigned char scratch[8];
	int size = gfxConfig.wordSize;
	// A handler may change the word size during a run; never cut the 8 bytes
	// into chunks that do not tile them.
	if (!GfxDisasmValidWordSize(size))
		size = 8;
	// Example with Little and size 4: input bytes 78 56 34 12 EF CD AB 89 become 12 34 56 78 89 AB
	// CD EF, so hi is 0x12345678 and lo is 0x89ABCDEF.
	for (int chunk = 0; chunk < 8; chunk += size)
	{
		const unsigned char* src = in + chunk;
		unsigned char* dst = scratch + chunk;
		switch (gfxConfig.byteOrder)
		{
			case GfxByteOrder::Little:
				for (int i = 0; i < size; i++)
					dst[i] = src[size - 1 - i];
				break;
			// Reading the chunk as a native integer and writing it back from its top byte down
			// gives the same bytes as Little on a little-endian host and as Big on a big-endian
			// one.
			case GfxByteOrder::Host:
			{
				uint64_t value = GfxDisasmReadNative(src, size);
				for (int i = 0; i < size; i++)
					dst[i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
				break;
			}
			// Big, and any order not listed, keeps the bytes as stored.
			default:
				std::memcpy(dst, src, size);
				break;
		}
	}
	*hi = (uint32_t{scratch[0]} << 24) | (uint32_t{scratch[1]} << 16) | (uint32_t{scratch[2]} << 8) |
	      uint32_t{scratch[3]};
	*lo = (uint32_t{scratch[4]} << 24) | (uint32_t{scratch[5]} << 16) | (uint32_t{scratch[6]} << 8) |
	      uint32_t{scratch[7]};
}

// Reads input and decodes it until GfxWindowWords commands are decoded or the reader returns
// nothing; only whole 8-byte words are decoded, so macros[i] always comes from words[i].
void GfxDisasmFillAndDecode()
{
	GfxDisasmState& st = gfxState;
	// After a rejected word no more input is read, so the run loop only drains the words already
	// decoded and then ends with the stored result.
	if (st.stopped)
		return;
	unsigned char* bytes = reinterpret_cast<unsigned char*>(st.words);
	while (st.decodedCount < GfxWindowWords)
	{
		// Reads into the free tail of the byte window; the default reader returns 0 once its
		// buffer is exhausted, which ends the filling.
		int got = GfxDisasmBufferReader(bytes + st.bufferedBytes, GfxWindowBytes - st.bufferedBytes);
		if (got <= 0)
			return;
		st.bufferedBytes += got;
		// Decodes each newly completed word; for example 20 buffered bytes with 1 word decoded
		// decodes only word 1, since 20 / 8 is 2.
		while (st.decodedCount < st.bufferedBytes / 8)
		{
			uint32_t hi;
			uint32_t lo;
			GfxDisasmLoadWord(&st.words[st.decodedCount], &hi, &lo);
			int r = gfxConfig.microcode->decodeWord(&st.macros[st.decodedCount], hi, lo);
			// With StopOnInvalidWord on, the rejected word is not counted, so it is never handled
			// and the run later returns r; with the option off the macro is kept as the decoder
			// filled it.
			if (r != 0 && GfxDisasmOptionOn(GfxDisasmOption::StopOnInvalidWord))
			{
				st.stopped = 1;
				st.result = r;
				return;
			}
			st.decodedCount++;
		}
	}
}

// Drops the head macro together with the extra words its row covers, so a 7-word row with 10
// decoded leaves 3, and shifts the rest of both arrays to the front so macros[i] still matches
// words[i].
void GfxDisasmConsume()
{
	GfxDisasmState& st = gfxState;
	const GfxMacroInfo* row = GfxDisasmRowOf(st.macros[0].id);
	int n = row != nullptr ? row->wordCount : 1;
	// A row that covers no word still consumes its own, so the loop moves on.
	if (n < 1)
		n = 1;
	// Near the end of the input a row may claim more words than remain decoded; clamping keeps
	// left from going negative.
	if (n > st.decodedCount)
		n = st.decodedCount;
	int left = st.decodedCount - n;
	std::memmove(&st.macros[0], &st.macros[n], sizeof(GfxMacro) * left);
	std::memmove(&st.words[0], &st.words[n], sizeof(uint64_t) * left);
	st.decodedCount = left;
	// Only the remaining decoded words stay buffered, so the next read appends right after them.
	st.bufferedBytes = left * 8;
}

// Each turn fills the window, lets the microcode merge the following words into a multi-word macro
// at the head, passes the head to the macro handler and consumes it; the loop ends on empty input,
// a nonzero handler result, or with StopAtListEnd a branch or end command.
int GfxDisasmRunLoop()
{
	GfxDisasmState& st = gfxState;
	const GfxUcodeDescriptor* ucode = gfxConfig.microcode;
	st.bufferedBytes = 0;
	st.decodedCount = 0;
	st.stopped = 0;
	st.result = 0;
	for (;;)
	{
		GfxDisasmFillAndDecode();
		if (st.decodedCount == 0)
			break;
		// combine sees only macros already in the window, from the head on, and its return value
		// is not used here.
		if (ucode->combine != nullptr)
			ucode->combine(st.macros, st.decodedCount);
		const GfxMacroInfo* row = GfxDisasmRowOf(st.macros[0].id);
		// With ExtendedMacros off, a head whose row is marked extended is decoded again from its
		// first word by row 0's decoder, so the handler gets it in that row's form.
		if (row != nullptr && row->extended && !GfxDisasmOptionOn(GfxDisasmOption::ExtendedMacros))
		{
			uint32_t hi;
			uint32_t lo;
			GfxDisasmLoadWord(&st.words[0], &hi, &lo);
			GfxDecodeFn unknown = ucode->macroTable[0].decode;
			if (unknown != nullptr)
				unknown(&st.macros[0], hi, lo);
		}
		// The handler runs while the head is in macros[0], which is what every query function
		// reads.
		int handled = gfxConfig.macroHandler();
		if (handled != 0)
		{
			st.result = handled;
			break;
		}
		GfxMacroId id = st.macros[0].id;
		// The check comes after the handler, so the branch or end command is still printed before
		// the loop stops.
		if (GfxDisasmOptionOn(GfxDisasmOption::StopAtListEnd) &&
		    (id == GfxMacroId::SPBranchList || id == GfxMacroId::SPEndDisplayList))
			break;
		GfxDisasmConsume();
	}
	return st.result;
}

}  // namespace

void GfxDisasmSetMicrocode(const GfxUcodeDescriptor* microcode)
{
	gfxConfig.microcode = microcode;
}

// The word size is only checked when a run starts: a size other than 1, 2, 4 or 8 makes
// GfxDisasmRun return -1.
void GfxDisasmSetByteOrder(GfxByteOrder order, int wordSize)
{
	gfxConfig.byteOrder = order;
	gfxConfig.wordSize = wordSize;
}

void GfxDisasmSetUserData(void* userData)
{
	gfxConfig.userData = userData;
}

void* GfxDisasmGetUserData()
{
	return gfxConfig.userData;
}

// Options can only be switched on; a value outside the enum's range is ignored.
void GfxDisasmEnableOption(GfxDisasmOption option)
{
	int index = static_cast<int>(option);
	if (index >= 0 && index < GfxDisasmOptionCount)
		gfxConfig.options[index] = 1;
}

// An out-of-range option reads as off.
int GfxDisasmOptionOn(GfxDisasmOption option)
{
	int index = static_cast<int>(option);
	if (index < 0 || index >= GfxDisasmOptionCount)
		return 0;
	return gfxConfig.options[index];
}

// Only the pointer is stored, so data must stay valid through the run; a null pointer or a count
// of 0 or less leaves nothing to read.
void GfxDisasmReadFromBuffer(const void* data, int byteCount)
{
	gfxConfig.inputData = static_cast<const uint8_t*>(data);
	gfxConfig.inputLeft = data != nullptr && byteCount > 0 ? byteCount : 0;
}

// Also switches output back to the buffer writer, replacing any function set with
// GfxDisasmSetOutputFn.
void GfxDisasmWriteToBuffer(void* buffer, int size)
{
	gfxConfig.outputData = static_cast<uint8_t*>(buffer);
	gfxConfig.outputLeft = buffer != nullptr && size > 0 ? size : 0;
	gfxConfig.outputFn = GfxDisasmBufferWriter;
}

// Null does not leave output unset: it selects the buffer writer with an empty buffer, which drops
// all text.
void GfxDisasmSetOutputFn(GfxOutputFn fn)
{
	if (fn == nullptr)
	{
		GfxDisasmWriteToBuffer(nullptr, 0);
		return;
	}
	gfxConfig.outputFn = fn;
}

void GfxDisasmSetMacroHandler(GfxMacroHandlerFn fn)
{
	// Null restores the default handler, so the run loop never calls through a null macroHandler.
	gfxConfig.macroHandler = fn != nullptr ? fn : GfxDisasmDefaultMacroHandler;
}

void GfxDisasmSetPaletteHandler(GfxPaletteHandlerFn fn)
{
	gfxConfig.paletteHandler = fn;
}

void GfxDisasmSetTextureImageHandler(GfxTextureImageHandlerFn fn)
{
	gfxConfig.textureImageHandler = fn;
}

void GfxDisasmSetDisplayListHandler(GfxAddressHandlerFn fn)
{
	gfxConfig.displayListHandler = fn;
}

void GfxDisasmSetMatrixHandler(GfxAddressHandlerFn fn)
{
	gfxConfig.matrixHandler = fn;
}

void GfxDisasmSetVertexHandler(GfxAddressCountHandlerFn fn)
{
	gfxConfig.vertexHandler = fn;
}

int GfxDisasmRun()
{
	const GfxUcodeDescriptor* ucode = gfxConfig.microcode;
	// Every precondition is checked before the running flag is set, so a refused call leaves the
	// state of a run in progress untouched.
	if (gfxRunning || ucode == nullptr || ucode->decodeWord == nullptr || ucode->macroTable == nullptr ||
	    !GfxDisasmValidWordSize(gfxConfig.wordSize))
		return -1;
	// A client's handler may throw through the run; the thread must still be
	// able to run again afterwards.
	struct RunningFlag
	{
		RunningFlag()
		{
			gfxRunning = 1;
		}
		~RunningFlag()
		{
			gfxRunning = 0;
		}
	} running;
	return GfxDisasmRunLoop();
}

GfxMacroId GfxDisasmCurrentMacroId()
{
	return gfxState.macros[0].id;
}

// Joins prefix, "gs" and suffix, treating a missing part as empty; row 14 gives
// "_gsDPLoadTextureBlockYuvS".
const char* GfxDisasmMacroName()
{
	const GfxMacroInfo* row = GfxDisasmRowOf(gfxState.macros[0].id);
	if (row == nullptr || (row->prefix == nullptr && row->suffix == nullptr))
		return nullptr;
	std::snprintf(gfxMacroName, sizeof(gfxMacroName), "%sgs%s", row->prefix != nullptr ? row->prefix : "",
	              row->suffix != nullptr ? row->suffix : "");
	return gfxMacroName;
}

// Prints the head as name(arg, ...), or as a (Gfx){...} initializer when the row has no name; row
// 0 with 2 arguments prints (Gfx){a, b}.
int GfxDisasmDefaultMacroHandler()
{
	const char* name = GfxDisasmMacroName();
	if (name != nullptr)
	{
		GfxDisasmEmitText(name);
		GfxDisasmEmitText("(");
	}
	else
		GfxDisasmEmitText("(Gfx){");
	const GfxMacroInfo* row = GfxDisasmRowOf(gfxState.macros[0].id);
	int argCount = row != nullptr ? row->argCount : 0;
	// Each argument goes through GfxDisasmDefaultArgHandler, so a client address handler can print
	// it in place of the format function.
	for (int i = 0; i < argCount && i < GfxMaxArgs; i++)
	{
		if (i > 0)
			GfxDisasmEmitText(", ");
		GfxDisasmDefaultArgHandler(i);
	}
	GfxDisasmEmitText(name != nullptr ? ")" : "}");
	return 0;
}

// A client address handler gets the first chance; when it returns nonzero that value is returned
// and the format function is skipped.
int GfxDisasmDefaultArgHandler(int index)
{
	const GfxArg* arg = GfxDisasmArgAt(index);
	if (arg == nullptr)
		return 0;
	int r = GfxDisasmCallAddressHandler(index);
	if (r != 0)
		return r;
	return GfxDisasmFormatValue(arg->type, arg->value);
}

GfxArgType GfxDisasmArgTypeAt(int index)
{
	const GfxArg* arg = GfxDisasmArgAt(index);
	return arg != nullptr ? arg->type : GfxArgType::Absent;
}

// Scans the head's arguments in order, counting only those of type, so with two ImageDimension
// arguments n 0 finds the first and n 1 the second.
int GfxDisasmFindArgValue(GfxArgType type, int n, GfxArgValue* value)
{
	const GfxMacroInfo* row = GfxDisasmRowOf(gfxState.macros[0].id);
	if (row == nullptr)
		return 0;
	for (int i = 0; i < row->argCount && i < GfxMaxArgs; i++)
	{
		const GfxArg& arg = gfxState.macros[0].args[i];
		if (arg.type != type)
			continue;
		if (n == 0)
		{
			if (value != nullptr)
				*value = arg.value;
			return 1;
		}
		n--;
	}
	return 0;
}

int32_t GfxDisasmArgInt(GfxArgType type, int n)
{
	GfxArgValue value;
	if (!GfxDisasmFindArgValue(type, n, &value))
		return -1;
	return static_cast<int32_t>(value);
}

uint32_t GfxDisasmArgAddress(GfxArgType type, int n)
{
	GfxArgValue value;
	if (!GfxDisasmFindArgValue(type, n, &value))
		return 0;
	return value;
}

// Only the five address types have handlers; their other parameters come from the head's first
// argument of each related type, so a related argument the macro lacks arrives as -1, or 0 for an
// address.
int GfxDisasmCallAddressHandler(int index)
{
	const GfxArg* arg = GfxDisasmArgAt(index);
	if (arg == nullptr)
		return 0;
	switch (arg->type)
	{
		case GfxArgType::TlutAddress:
		{
			if (gfxConfig.paletteHandler == nullptr)
				return 0;
			int count;
			GfxMacroId id = gfxState.macros[0].id;
			// The two fixed-size palette loads take their color count from the macro id, 16 or
			// 256; any other macro uses its first Count argument.
			if (id == GfxMacroId::DPLoadTLUT_pal16)
				count = 16;
			else if (id == GfxMacroId::DPLoadTLUT_pal256)
				count = 256;
			else
				count = GfxDisasmArgInt(GfxArgType::Count, 0);
			return gfxConfig.paletteHandler(GfxDisasmArgAddress(GfxArgType::TlutAddress, 0),
			                                GfxDisasmArgInt(GfxArgType::PaletteIndex, 0), count);
		}
		case GfxArgType::TextureAddress:
		{
			if (gfxConfig.textureImageHandler == nullptr)
				return 0;
			int siz = GfxDisasmArgInt(GfxArgType::TexelSize, 0);
			// A missing texel size is passed as 0 rather than -1.
			if (siz == -1)
				siz = 0;
			return gfxConfig.textureImageHandler(
				GfxDisasmArgAddress(GfxArgType::TextureAddress, 0), GfxDisasmArgInt(GfxArgType::ImageFormat, 0), siz,
				GfxDisasmArgInt(GfxArgType::ImageDimension, 0), GfxDisasmArgInt(GfxArgType::ImageDimension, 1),
				GfxDisasmArgInt(GfxArgType::PaletteIndex, 0));
		}
		case GfxArgType::DisplayListAddress:
			if (gfxConfig.displayListHandler == nullptr)
				return 0;
			return gfxConfig.displayListHandler(GfxDisasmArgAddress(GfxArgType::DisplayListAddress, 0));
		case GfxArgType::MatrixAddress:
			if (gfxConfig.matrixHandler == nullptr)
				return 0;
			return gfxConfig.matrixHandler(GfxDisasmArgAddress(GfxArgType::MatrixAddress, 0));
		case GfxArgType::VertexAddress:
			if (gfxConfig.vertexHandler == nullptr)
				return 0;
			return gfxConfig.vertexHandler(GfxDisasmArgAddress(GfxArgType::VertexAddress, 0),
			                               GfxDisasmArgInt(GfxArgType::Count, 0));
		default:
			return 0;
	}
}

// Dispatches on type to the microcode's argTypes row; an unknown type or a row without a format
// function prints nothing and returns 0.
int GfxDisasmFormatValue(GfxArgType type, GfxArgValue value)
{
	const GfxUcodeDescriptor* ucode = gfxConfig.microcode;
	int row = static_cast<int>(type);
	if (ucode == nullptr || ucode->argTypes == nullptr || row < 0 || row >= ucode->argTypeCount)
		return 0;
	GfxFormatFn format = ucode->argTypes[row].format;
	if (format == nullptr)
		return 0;
	// format gets the address of the parameter, a copy, so it cannot change the stored argument.
	return format(&value);
}

// Returns whatever the output function returns; the buffer writer returns less than count once its
// buffer is full, and the rest is dropped.
int GfxDisasmEmitBytes(const char* data, int count)
{
	if (gfxConfig.outputFn == nullptr || count <= 0)
		return 0;
	return gfxConfig.outputFn(data, count);
}

int GfxDisasmEmitText(const char* text)
{
	if (text == nullptr)
		return 0;
	return GfxDisasmEmitBytes(text, static_cast<int>(std::strlen(text)));
}

int GfxDisasmEmitFormatted(const char* format, ...)
{
	char buffer[GfxFormatBufferSize];
	va_list args;
	va_start(args, format);
	// vsnprintf returns the full length even when it cuts the text, for example 300 for a
	// 300-character result, hence the clamp below to what buffer holds.
	int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	// A format error, which gives a negative length, or an empty text emits nothing.
	if (length <= 0)
		return 0;
	if (length > GfxFormatBufferSize - 1)
		length = GfxFormatBufferSize - 1;
	return GfxDisasmEmitBytes(buffer, length);
}

// Copies at most inputLeft bytes and advances the cursor, so repeated calls stream the buffer:
// with 20 bytes left a request for 64 returns 20, and the next call returns 0.
int GfxDisasmBufferReader(void* destination, int count)
{
	int k = count < gfxConfig.inputLeft ? count : gfxConfig.inputLeft;
	if (k <= 0)
		return 0;
	std::memcpy(destination, gfxConfig.inputData, k);
	gfxConfig.inputData += k;
	gfxConfig.inputLeft -= k;
	return k;
}

// No terminator is written; text past the end of the buffer is dropped and not counted in the
// return value.
int GfxDisasmBufferWriter(const char* data, int count)
{
	int k = count < gfxConfig.outputLeft ? count : gfxConfig.outputLeft;
	if (k <= 0)
		return 0;
	std::memcpy(gfxConfig.outputData, data, k);
	gfxConfig.outputData += k;
	gfxConfig.outputLeft -= k;
	return k;
}

// The run loop: reading, look-ahead, combining, handing out and consuming
// commands; byte orders; handler dispatch; argument queries; output.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GfxRunHarness.h"
#include "gfxdis/GfxDecoders.h"

namespace
{

using gfxrun::OnFreshThread;

// Three big-endian 8-byte commands that print as a vertex load, a one-triangle draw and the list
// end. Big-endian reading gives the same words whether the word size is 4 or 8.
const uint8_t workedRun[24] = {0x01, 0x00, 0x30, 0x06, 0x06, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02, 0x04,
                               0x00, 0x00, 0x00, 0x00, 0xDF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Runs on the current thread into a buffer and returns the text.
std::string RunIntoBuffer(const void* data, int size, int* result)
{
	// Being thread_local, each fresh thread gets its own buffer. It is cleared before every run so
	// that no text from an earlier run remains.
	static thread_local char buffer[4096];
	std::memset(buffer, 0, sizeof(buffer));
	// The writer gets one byte less than the buffer, so the last zero always survives and the
	// returned string stops at the written text.
	GfxDisasmWriteToBuffer(buffer, sizeof(buffer) - 1);
	GfxDisasmReadFromBuffer(data, size);
	*result = GfxDisasmRun();
	return buffer;
}

// Count of macro-handler calls on the current thread. Each test resets it before the run it
// checks.
thread_local int handled;

// Counts each macro, then prints it through the default handler and passes that handler's return
// value on to the run loop.
int CountingHandler()
{
	handled++;
	return GfxDisasmDefaultMacroHandler();
}

// The default macro handler adds no separator, so the three macros run together in the buffer.
TEST(RunLoop, WorkedRunPrintsTheMacrosBackToBack)
{
	OnFreshThread([] {
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 4);
		int result = 99;
		std::string text = RunIntoBuffer(workedRun, sizeof(workedRun), &result);
		EXPECT_EQ(text, "gsSPVertex(0x06000000, 3, 0)gsSP1Triangle(0, 1, 2, 0)gsSPEndDisplayList()");
		EXPECT_EQ(result, 0);
	});
}

TEST(RunLoop, InputSizes)
{
	OnFreshThread([] {
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetMacroHandler(CountingHandler);
		int result = 99;

		handled = 0;
		// An empty input prints nothing, calls no handler and still returns 0.
		EXPECT_EQ(RunIntoBuffer(workedRun, 0, &result), "");
		EXPECT_EQ(handled, 0);
		EXPECT_EQ(result, 0);

		// A word and a half: the trailing bytes are never decoded.
		handled = 0;
		// 12 bytes at word size 8 hold one whole command, which is handled. The remaining 4 bytes
		// make no command and cause no error.
		EXPECT_EQ(RunIntoBuffer(workedRun, 12, &result), "gsSPVertex(0x06000000, 3, 0)");
		EXPECT_EQ(handled, 1);
		EXPECT_EQ(result, 0);
	});
}

// Run uses F3dex2 with big-endian 8-byte words and collects one string per macro.
TEST(RunLoop, StopsAtARejectedWordAfterHandlingTheWordsBeforeIt)
{
	// The second command is rejected by the decoder. The first is handled, the third never is, and
	// the run returns -1.
	gfxrun::RunResult run = gfxrun::Run({0x0502040600000000, 0x0503040600000000, 0x0502040600000000});
	ASSERT_EQ(run.macros.size(), 1u);
	EXPECT_EQ(run.macros[0], "gsSP1Triangle(1, 2, 3, 0)");
	EXPECT_EQ(run.result, -1);
}

TEST(RunLoop, EndsAtTheListEnd)
{
	const uint64_t end = 0xDF00000000000000;
	const uint64_t tri = 0x0502040600000000;
	// A command the decoder rejects, used below only inside the look-ahead after an end marker.
	const uint64_t bad = 0x0900000000000000;

	// The end marker's own macro is handled and the two triangles after it are not, giving two
	// macros and result 0.
	gfxrun::RunResult run = gfxrun::Run({tri, end, tri, tri});
	EXPECT_EQ(run.macros.size(), 2u);
	EXPECT_EQ(run.result, 0);

	// A display-list command that prints as gsSPBranchList ends the run just as the end marker
	// does, so the triangle after it is never handled.
	gfxrun::RunResult branch = gfxrun::Run({0xDE01000006000000, tri});
	ASSERT_EQ(branch.macros.size(), 1u);
	EXPECT_EQ(branch.macros[0], "gsSPBranchList(0x06000000)");
	EXPECT_EQ(branch.result, 0);

	// The look-ahead decodes up to 8 words behind the list end: a rejected
	// word among them makes the result -1, one further behind does not.
	std::vector<uint64_t> near = {end, tri, tri, tri, tri, tri, tri, tri, bad};
	// In near, bad is the eighth word after the end marker, inside the look-ahead. In far it is
	// the ninth, just outside, so the run returns 0.
	gfxrun::RunResult nearRun = gfxrun::Run(near);
	EXPECT_EQ(nearRun.macros.size(), 1u);
	EXPECT_EQ(nearRun.result, -1);
	std::vector<uint64_t> far = {end, tri, tri, tri, tri, tri, tri, tri, tri, bad};
	EXPECT_EQ(gfxrun::Run(far).result, 0);
}

// The handled count at which StoppingHandler returns a nonzero value.
thread_local int stopAfter;

int StoppingHandler()
{
	handled++;
	GfxDisasmDefaultMacroHandler();
	// A nonzero return from the macro handler ends the run, and GfxDisasmRun returns that same
	// value.
	return handled == stopAfter ? 5 : 0;
}

// The run stops after the third of four triangles. The fourth is never handled, and the result is
// the handler's 5.
TEST(RunLoop, AMacroHandlerValueEndsTheRun)
{
	OnFreshThread([] {
		std::vector<uint8_t> bytes = gfxrun::CommandBytes(
			{0x0502040600000000, 0x0502040600000000, 0x0502040600000000, 0x0502040600000000});
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetMacroHandler(StoppingHandler);
		handled = 0;
		stopAfter = 3;
		int result = 0;
		RunIntoBuffer(bytes.data(), static_cast<int>(bytes.size()), &result);
		EXPECT_EQ(result, 5);
		EXPECT_EQ(handled, 3);
	});
}

TEST(RunLoop, TheInputPositionCarriesOverToTheNextRun)
{
	OnFreshThread([] {
		// Ten words: the first run reads nine of them and stops at the end
		// marker; the second reads only the tenth.
		std::vector<uint64_t> words(10, 0x0502040600000000);
		// With the end marker first, the first run reads the eight triangles behind it as
		// look-ahead. The second run does not hand them out again.
		words[0] = 0xDF00000000000000;
		words[9] = 0x0600020400060402;
		std::vector<uint8_t> bytes = gfxrun::CommandBytes(words);
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		int result = 99;
		EXPECT_EQ(RunIntoBuffer(bytes.data(), static_cast<int>(bytes.size()), &result), "gsSPEndDisplayList()");
		// This is a new writer for the second run, so the buffer holds only the second run's text.
		static char buffer[256] = {};
		GfxDisasmWriteToBuffer(buffer, sizeof(buffer) - 1);
		// There is no new ReadFromBuffer here, so this run continues at the tenth word, which
		// prints as gsSP2Triangles.
		EXPECT_EQ(GfxDisasmRun(), 0);
		EXPECT_STREQ(buffer, "gsSP2Triangles(0, 1, 2, 0, 3, 2, 1, 0)");
	});
}

// A microcode whose decoder shows the two halves it was given as the
// unknown word's text, to watch the byte order at work.
int EchoDecode(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// The macro is filled with the raw halves, so the printed (Gfx){hi, lo} shows exactly the
	// words the byte order produced.
	GfxDecodeUnknownWord(macro, hi, lo);
	return 0;
}

// Only the decode function is replaced. No combine function is given, and F3dex2's argument types
// and macro table print the result.
const GfxUcodeDescriptor echoMicrocode = {EchoDecode, nullptr, GfxF3dex2ArgTypes, GfxF3dex2MacroTable,
                                          GfxArgTypeCount, GfxMacroCount};

struct ByteOrderCase
{
	GfxByteOrder order;
	int wordSize;
	const char* text;
};

// Big ignores the word size. Little reverses the bytes inside each word of the given size: size 1
// changes nothing, 2 swaps pairs, 4 reverses each half, and 8 reverses the whole command so the
// high half comes from bytes 7 to 4.
TEST(RunLoop, ByteOrders)
{
	const ByteOrderCase cases[] = {
		{GfxByteOrder::Big, 1, "(Gfx){0x00010203, 0x04050607}"},
		{GfxByteOrder::Big, 4, "(Gfx){0x00010203, 0x04050607}"},
		{GfxByteOrder::Big, 8, "(Gfx){0x00010203, 0x04050607}"},
		{GfxByteOrder::Little, 1, "(Gfx){0x00010203, 0x04050607}"},
		{GfxByteOrder::Little, 2, "(Gfx){0x01000302, 0x05040706}"},
		{GfxByteOrder::Little, 4, "(Gfx){0x03020100, 0x07060504}"},
		{GfxByteOrder::Little, 8, "(Gfx){0x07060504, 0x03020100}"},
		// An order the library does not know reads the bytes as stored.
		{static_cast<GfxByteOrder>(7), 4, "(Gfx){0x00010203, 0x04050607}"},
	};
	// Bytes 0 to 7 in order, so each printed byte shows which input position it came from.
	const uint8_t bytes[8] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
	for (const ByteOrderCase& c : cases)
	{
		// Each case gets its own thread, so no earlier case's byte order or input position carries
		// over.
		OnFreshThread([&] {
			GfxDisasmSetMicrocode(&echoMicrocode);
			GfxDisasmSetByteOrder(c.order, c.wordSize);
			int result = 99;
			EXPECT_EQ(RunIntoBuffer(bytes, sizeof(bytes), &result), c.text)
				<< static_cast<int>(c.order) << " " << c.wordSize;
			EXPECT_EQ(result, 0);
		});
	}
}

TEST(RunLoop, HostOrderReadsNativeIntegers)
{
	OnFreshThread([] {
		// Host order reads native integers. One uint64 at size 8, or two uint32 halves high first
		// at size 4, yield the same command on a little-endian or big-endian host.
		const uint64_t command = 0x0100300606000000;
		const uint32_t halves[2] = {0x01003006, 0x06000000};
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		int result = 99;
		GfxDisasmSetByteOrder(GfxByteOrder::Host, 8);
		EXPECT_EQ(RunIntoBuffer(&command, sizeof(command), &result), "gsSPVertex(0x06000000, 3, 0)");
		GfxDisasmSetByteOrder(GfxByteOrder::Host, 4);
		EXPECT_EQ(RunIntoBuffer(halves, sizeof(halves), &result), "gsSPVertex(0x06000000, 3, 0)");
	});
}

thread_local int nestedResult;

// Starts a run from inside a macro handler of a run already in progress and keeps its result for
// the test.
int NestingHandler()
{
	nestedResult = GfxDisasmRun();
	return GfxDisasmDefaultMacroHandler();
}

TEST(RunLoop, RefusedRunsReadNothing)
{
	OnFreshThread([] {
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		int result = 0;
		// No microcode yet.
		EXPECT_EQ(RunIntoBuffer(workedRun, sizeof(workedRun), &result), "");
		EXPECT_EQ(result, -1);

		GfxDisasmSetMicrocode(&F3dex2Microcode);
		// A word size of 3 is refused the same way.
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 3);
		GfxDisasmReadFromBuffer(workedRun, sizeof(workedRun));
		EXPECT_EQ(GfxDisasmRun(), -1);

		// The refused runs left the input where it was.
		char buffer[256] = {};
		GfxDisasmWriteToBuffer(buffer, sizeof(buffer) - 1);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		// With size 8 restored, a run with no new ReadFromBuffer prints the whole input from its
		// first command. This shows that neither refused run moved the position.
		EXPECT_EQ(GfxDisasmRun(), 0);
		EXPECT_STREQ(buffer, "gsSPVertex(0x06000000, 3, 0)gsSP1Triangle(0, 1, 2, 0)gsSPEndDisplayList()");
	});
}

TEST(RunLoop, ANestedRunIsRefusedAndTheOuterRunGoesOn)
{
	OnFreshThread([] {
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetMacroHandler(NestingHandler);
		nestedResult = 0;
		int result = 99;
		std::string text = RunIntoBuffer(workedRun, sizeof(workedRun), &result);
		// Every nested call is refused with -1, yet the outer run still prints all three macros
		// and returns 0.
		EXPECT_EQ(nestedResult, -1);
		EXPECT_EQ(text, "gsSPVertex(0x06000000, 3, 0)gsSP1Triangle(0, 1, 2, 0)gsSPEndDisplayList()");
		EXPECT_EQ(result, 0);
	});
}

// Sets a word size that would be refused if it were set before a run.
int WordSizeChangingHandler()
{
	GfxDisasmSetByteOrder(GfxByteOrder::Big, 3);
	return GfxDisasmDefaultMacroHandler();
}

TEST(RunLoop, AWordSizeChangedDuringARunReadsWholeWords)
{
	OnFreshThread([] {
		// Ten commands, so that words are still read after the change.
		std::vector<uint64_t> words(10, 0x0502040600000000);
		words[9] = 0xDF00000000000000;
		std::vector<uint8_t> bytes = gfxrun::CommandBytes(words);
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetMacroHandler(WordSizeChangingHandler);
		int result = 99;
		std::string text = RunIntoBuffer(bytes.data(), static_cast<int>(bytes.size()), &result);
		std::string expected;
		for (int i = 0; i < 10; i++)
			expected += i < 9 ? "gsSP1Triangle(1, 2, 3, 0)" : "gsSPEndDisplayList()";
		// The change made mid-run does not cut the reading short. All ten commands decode as whole
		// 8-byte words, and the result is 0.
		EXPECT_EQ(text, expected);
		EXPECT_EQ(result, 0);
	});
}

// Throws an int, which passes out of GfxDisasmRun to its caller.
int ThrowingHandler()
{
	throw 7;
}

TEST(RunLoop, AHandlerThatThrowsLeavesTheThreadReadyForTheNextRun)
{
	OnFreshThread([] {
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetMacroHandler(ThrowingHandler);
		GfxDisasmReadFromBuffer(workedRun, sizeof(workedRun));
		EXPECT_THROW(GfxDisasmRun(), int);
		// A null macro handler restores the default printing for the next run.
		GfxDisasmSetMacroHandler(nullptr);
		int result = 99;
		// A new run on the same thread succeeds after the throw, printing all three macros with
		// result 0.
		EXPECT_EQ(RunIntoBuffer(workedRun, sizeof(workedRun), &result),
		          "gsSPVertex(0x06000000, 3, 0)gsSP1Triangle(0, 1, 2, 0)gsSPEndDisplayList()");
		EXPECT_EQ(result, 0);
	});
}

// A microcode whose decoder copies prepared records, indexed by the low byte
// of hi, so that any row can be handed to the handlers.
thread_local GfxMacro scripted[4];
// The window size passed to each ScriptedCombine call, in call order.
thread_local std::vector<int> combineCounts;

// Only the low two bits of hi choose the record. lo is ignored.
int ScriptedDecode(GfxMacro* macro, uint32_t hi, uint32_t)
{
	*macro = scripted[hi & 3];
	return 0;
}

// Folds a head record marked by the name "group" with the two behind it.
int ScriptedCombine(GfxMacro* macros, int count)
{
	combineCounts.push_back(count);
	// Returns -1, meaning no combination, unless the window holds at least three records and the
	// head's first argument is named "group".
	if (count < 3 || macros[0].args[0].name == nullptr || std::strcmp(macros[0].args[0].name, "group") != 0)
		return -1;
	// On success the head becomes SPSetLights1 with one lights-block address argument. The run
	// then consumes the two records after it.
	macros[0].id = GfxMacroId::SPSetLights1;
	GfxMacroSetArg(&macros[0], 0, "l", 0x06000000, GfxArgType::LightsBlockAddress);
	return 0;
}

const GfxUcodeDescriptor scriptedMicrocode = {ScriptedDecode, ScriptedCombine, GfxF3dex2ArgTypes,
                                              GfxF3dex2MacroTable, GfxArgTypeCount, GfxMacroCount};

// Copies the given arguments into the first slots. The remaining slots stay zero from
// value-initialisation.
GfxMacro Record(GfxMacroId id, std::vector<GfxArg> args)
{
	GfxMacro macro {};
	macro.id = id;
	for (size_t i = 0; i < args.size(); i++)
		macro.args[i] = args[i];
	return macro;
}

// Runs one command per selector n, each decoding to scripted[n], through the
// scripted microcode. A record of a multi-word row consumes the commands
// behind it, like a folded group.
std::string RunScripted(const std::vector<uint64_t>& selectors, int* result)
{
	// Kept alive after return, because the input position refers into these bytes across runs on
	// the thread.
	static thread_local std::vector<uint8_t> bytes;
	std::vector<uint64_t> commands;
	for (uint64_t selector : selectors)
		commands.push_back(selector << 32);
	bytes = gfxrun::CommandBytes(commands);
	GfxDisasmSetMicrocode(&scriptedMicrocode);
	GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
	return RunIntoBuffer(bytes.data(), static_cast<int>(bytes.size()), result);
}

thread_local std::vector<std::string> calls;

int PaletteHandler(uint32_t address, int paletteIndex, int colorCount)
{
	calls.push_back("palette " + std::to_string(address) + " " + std::to_string(paletteIndex) + " " +
	                std::to_string(colorCount));
	return 0;
}

int TextureHandler(uint32_t address, int fmt, int siz, int width, int height, int paletteIndex)
{
	calls.push_back("texture " + std::to_string(address) + " " + std::to_string(fmt) + " " + std::to_string(siz) +
	                " " + std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(paletteIndex));
	return 0;
}

int VertexClaimingHandler(uint32_t address, int count)
{
	calls.push_back("vertex " + std::to_string(address) + " " + std::to_string(count));
	// Returning the written count reports the argument as printed by the handler, so its default
	// format is skipped.
	return GfxDisasmEmitText("Vtx_1");
}

int DisplayListClaimingHandler(uint32_t address)
{
	calls.push_back("displaylist " + std::to_string(address));
	return GfxDisasmEmitText("Gfx_1");
}

int MatrixDecliningHandler(uint32_t address)
{
	calls.push_back("matrix " + std::to_string(address));
	// Returning 0 leaves the argument to its default format, so the matrix address still prints in
	// hex.
	return 0;
}

TEST(AddressHandlers, PaletteCountsFollowTheMacro)
{
	OnFreshThread([] {
		scripted[0] = Record(GfxMacroId::DPLoadTLUT_pal256, {{GfxArgType::TlutAddress, "dram", 0x100}});
		scripted[1] = Record(GfxMacroId::DPLoadTLUT_pal16,
		                     {{GfxArgType::PaletteIndex, "pal", 3}, {GfxArgType::TlutAddress, "dram", 0x200}});
		scripted[2] = Record(GfxMacroId::DPLoadTLUT, {{GfxArgType::Count, "count", 32},
		                                              {GfxArgType::TmemOffset, "tmem", 0x180},
		                                              {GfxArgType::TlutAddress, "dram", 0x300}});
		scripted[3] = Record(GfxMacroId::DPPipeSync, {});
		GfxDisasmSetPaletteHandler(PaletteHandler);
		calls.clear();
		int result = 99;
		// Each palette load covers six commands.
		std::string text = RunScripted({0, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3}, &result);
		EXPECT_EQ(text, "gsDPLoadTLUT_pal256(0x00000100)gsDPLoadTLUT_pal16(3, 0x00000200)"
		                "gsDPLoadTLUT(32, 0x0180, 0x00000300)");
		// pal256 passes 256 colours and index -1. pal16 passes its index 3 and 16 colours. The
		// plain load passes its count argument 32 and index -1. Addresses are shown in decimal, so
		// 0x100 is 256.
		EXPECT_EQ(calls, (std::vector<std::string>{"palette 256 -1 256", "palette 512 3 16", "palette 768 -1 32"}));
	});
}

TEST(AddressHandlers, TextureImageGathersItsMacrosValues)
{
	OnFreshThread([] {
		scripted[0] = Record(GfxMacroId::DPSetTextureImage, {{GfxArgType::ImageFormat, "fmt", 2},
		                                                     {GfxArgType::TexelSize, "siz", 1},
		                                                     {GfxArgType::ImageDimension, "width", 64},
		                                                     {GfxArgType::TextureAddress, "timg", 0x06000000}});
		// A load without a size argument passes size 0; the second dimension
		// is the height.
		scripted[1] = Record(GfxMacroId::DPLoadTextureBlock_4b, {{GfxArgType::TextureAddress, "timg", 0x06000800},
		                                                         {GfxArgType::ImageFormat, "fmt", 2},
		                                                         {GfxArgType::ImageDimension, "width", 64},
		                                                         {GfxArgType::ImageDimension, "height", 32},
		                                                         {GfxArgType::PaletteIndex, "pal", 5}});
		scripted[3] = Record(GfxMacroId::DPPipeSync, {});
		GfxDisasmSetTextureImageHandler(TextureHandler);
		calls.clear();
		int result = 99;
		RunScripted({0, 1, 3, 3, 3, 3, 3, 3}, &result);
		// The image-setting macro passes fmt, siz and width, with -1 for height and palette. The
		// 4b block load passes siz 0, width 64, height 32 and palette 5. 0x06000000 prints as
		// 100663296.
		EXPECT_EQ(calls, (std::vector<std::string>{"texture 100663296 2 1 64 -1 -1",
		                                           "texture 100665344 2 0 64 32 5"}));
	});
}

TEST(AddressHandlers, AClaimedArgumentIsNotPrintedAgain)
{
	OnFreshThread([] {
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetVertexHandler(VertexClaimingHandler);
		GfxDisasmSetDisplayListHandler(DisplayListClaimingHandler);
		GfxDisasmSetMatrixHandler(MatrixDecliningHandler);
		calls.clear();
		std::vector<uint8_t> bytes =
			gfxrun::CommandBytes({0x0100300606000000, 0xDA3800030D000040, 0xDE00000006001000});
		int result = 99;
		std::string text = RunIntoBuffer(bytes.data(), static_cast<int>(bytes.size()), &result);
		EXPECT_EQ(text, "gsSPVertex(Vtx_1, 3, 0)"
		                "gsSPMatrix(0x0D000040, G_MTX_NOPUSH | G_MTX_LOAD | G_MTX_MODELVIEW)"
		                "gsSPDisplayList(Gfx_1)");
		// The matrix handler still receives its address, 0x0D000040 as 218103872, even though it
		// declines to print it.
		EXPECT_EQ(calls, (std::vector<std::string>{"vertex 100663296 3", "matrix 218103872", "displaylist 100667392"}));
	});
}

thread_local std::vector<std::string> queries;

int QueryingHandler()
{
	// Type of argument i of the current row as an integer. An index outside the row's arguments
	// gives -1.
	auto type = [](int i) { return std::to_string(static_cast<int>(GfxDisasmArgTypeAt(i))); };
	queries.push_back(type(0) + " " + type(2) + " " + type(3) + " " + type(17) + " " + type(18) + " " + type(-1));
	queries.push_back(std::to_string(GfxDisasmArgInt(GfxArgType::Count, 0)) + " " +
	                  std::to_string(GfxDisasmArgInt(GfxArgType::Count, 1)) + " " +
	                  std::to_string(GfxDisasmArgAddress(GfxArgType::TextureAddress, 0)) + " " +
	                  std::to_string(GfxDisasmDefaultArgHandler(3)) + " " +
	                  std::to_string(GfxDisasmCallAddressHandler(40)));
	const char* name = GfxDisasmMacroName();
	queries.push_back(name != nullptr ? name : "(null)");
	queries.push_back(std::to_string(static_cast<int>(GfxDisasmCurrentMacroId())));
	return GfxDisasmDefaultMacroHandler();
}

TEST(ArgumentQueries, OnlyTheRowsArgumentsAreVisible)
{
	OnFreshThread([] {
		// Slots behind the row's three arguments hold stale values that no
		// query may see.
		scripted[0] = Record(GfxMacroId::SPVertex, {{GfxArgType::VertexAddress, "v", 0x06000000},
		                                            {GfxArgType::Count, "n", 3},
		                                            {GfxArgType::VertexIndex, "v0", 0},
		                                            {GfxArgType::Count, "stale", 9},
		                                            {GfxArgType::TextureAddress, "stale", 7}});
		scripted[1] = Record(GfxMacroId::PrefixedDPLoadTextureBlock, {});
		scripted[2] = Record(GfxMacroId::UnknownWord, {{GfxArgType::RawWord, "hi", 1}, {GfxArgType::RawWord, "lo", 2}});
		scripted[3] = Record(GfxMacroId::DPPipeSync, {});
		GfxDisasmSetMacroHandler(QueryingHandler);
		queries.clear();
		int result = 99;
		std::string text = RunScripted({0, 1, 3, 3, 3, 3, 3, 3, 2}, &result);
		// Three macros reach the handler, with four entries each. The six pipe syncs after the
		// prefixed load are consumed with it.
		ASSERT_EQ(queries.size(), 12u);
		// Type numbers for SPVertex's arguments 0 and 2. Slot 3 holds a stale Count but lies
		// outside the row, so it reads -1, as do indexes 17, 18 and -1.
		EXPECT_EQ(queries[0], "81 50 -1 -1 -1 -1");
		// The first Count is 3. A second Count exists only in a stale slot and gives -1. There is
		// no TextureAddress, which gives 0, and both handler calls return 0.
		EXPECT_EQ(queries[1], "3 -1 0 0 0");
		EXPECT_EQ(queries[2], "gsSPVertex");
		EXPECT_EQ(queries[3], "111");
		// The second macro's name and id sit at entries 6 and 7. The prefixed row prints with a
		// leading underscore.
		EXPECT_EQ(queries[6], "_gsDPLoadTextureBlock");
		EXPECT_EQ(queries[7], "19");
		// The unknown word has no macro name and id 0.
		EXPECT_EQ(queries[10], "(null)");
		EXPECT_EQ(queries[11], "0");
		EXPECT_EQ(result, 0);
	});
}

TEST(RunLoop, CombiningSeesTheLookAheadWindowAndConsumesTheGroup)
{
	OnFreshThread([] {
		scripted[0] = Record(GfxMacroId::DPPipeSync, {});
		scripted[1] = Record(GfxMacroId::SPNumLights, {{GfxArgType::LightCount, "group", 1}});
		combineCounts.clear();
		int result = 99;
		std::string text = RunScripted({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, &result);
		// The window holds the current record plus up to eight ahead. With 12 commands it stays 9
		// until the head reaches index 4, then shrinks by one per record down to 3 at index 9.
		// There the group combines and consumes the last two, so no further call is made.
		EXPECT_EQ(combineCounts, (std::vector<int>{9, 9, 9, 9, 8, 7, 6, 5, 4, 3}));
		std::string expected;
		for (int i = 0; i < 9; i++)
			expected += "gsDPPipeSync()";
		expected += "gsSPSetLights1(*(Lightsn *)0x06000000)";
		EXPECT_EQ(text, expected);
		EXPECT_EQ(result, 0);
	});
}

TEST(RunLoop, ARowCoveringNoWordStillMovesOn)
{
	OnFreshThread([] {
		scripted[0] = Record(GfxMacroId::EmptyRow, {});
		GfxDisasmSetMacroHandler(CountingHandler);
		handled = 0;
		int result = 99;
		// A row covering no word still moves on by one command per record. Three commands give
		// three handled macros, each printed as (Gfx){}.
		EXPECT_EQ(RunScripted({0, 0, 0}, &result), "(Gfx){}(Gfx){}(Gfx){}");
		EXPECT_EQ(handled, 3);
		EXPECT_EQ(result, 0);
	});
}

TEST(Output, FormattedTextIsCutAt255Characters)
{
	OnFreshThread([] {
		char buffer[512] = {};
		GfxDisasmWriteToBuffer(buffer, sizeof(buffer) - 1);
		std::string longText(300, 'x');
		// The formatted text is cut at 255 characters, and the return value counts only what was
		// kept.
		EXPECT_EQ(GfxDisasmEmitFormatted("%s", longText.c_str()), 255);
		EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
	});
}

TEST(Output, TheBufferWriterDropsWhatDoesNotFit)
{
	OnFreshThread([] {
		char buffer[8] = {};
		// With capacity 5, "abc" fits, only "de" of "defg" fits, and "h" writes nothing. Each call
		// returns the bytes actually written.
		GfxDisasmWriteToBuffer(buffer, 5);
		EXPECT_EQ(GfxDisasmEmitText("abc"), 3);
		EXPECT_EQ(GfxDisasmEmitText("defg"), 2);
		EXPECT_EQ(GfxDisasmEmitText("h"), 0);
		EXPECT_STREQ(buffer, "abcde");
	});
}

TEST(Output, ANullOutputFunctionDropsTextOnly)
{
	OnFreshThread([] {
		GfxDisasmSetMicrocode(&F3dex2Microcode);
		GfxDisasmSetByteOrder(GfxByteOrder::Big, 8);
		GfxDisasmSetOutputFn(nullptr);
		GfxDisasmSetMacroHandler(CountingHandler);
		handled = 0;
		GfxDisasmReadFromBuffer(workedRun, sizeof(workedRun));
		// With a null output function the run still decodes and calls the handler for all three
		// macros. Only the text is lost.
		EXPECT_EQ(GfxDisasmRun(), 0);
		EXPECT_EQ(handled, 3);
		// With no output function set, emitting text returns 0.
		EXPECT_EQ(GfxDisasmEmitText("dropped"), 0);
	});
}

TEST(Configuration, IsKeptPerThread)
{
	int marker = 0;
	GfxDisasmSetUserData(&marker);
	GfxDisasmEnableOption(GfxDisasmOption::DecimalColors);
	// A fresh thread sees none of the main thread's settings. It starts with no user data,
	// DecimalColors off, and StopOnInvalidWord and StopAtListEnd on.
	OnFreshThread([] {
		EXPECT_EQ(GfxDisasmGetUserData(), nullptr);
		EXPECT_EQ(GfxDisasmOptionOn(GfxDisasmOption::DecimalColors), 0);
		EXPECT_EQ(GfxDisasmOptionOn(GfxDisasmOption::StopOnInvalidWord), 1);
		EXPECT_EQ(GfxDisasmOptionOn(GfxDisasmOption::StopAtListEnd), 1);
		// Option values outside the named ones are passed here. The test only requires these calls
		// to return without effect on the main thread.
		GfxDisasmEnableOption(static_cast<GfxDisasmOption>(5));
		GfxDisasmEnableOption(static_cast<GfxDisasmOption>(-1));
	});
	EXPECT_EQ(GfxDisasmGetUserData(), &marker);
	EXPECT_EQ(GfxDisasmOptionOn(GfxDisasmOption::DecimalColors), 1);
	// Clears the main thread's user data so later tests on this thread never see a pointer to this
	// test's local.
	GfxDisasmSetUserData(nullptr);
}

}  // namespace

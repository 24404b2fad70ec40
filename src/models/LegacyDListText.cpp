/*
 * Turns one 64-bit F3DEX or F3DEX2 display-list command into a line of macro text built with
 * FormatString. LegacyCommandText takes the opcode from the top byte of the high word and returns
 * nothing for opcodes whose text depends on the list's state. For the rest it dispatches to a
 * per-microcode switch, which falls back to the printers both microcodes share and then to an
 * "unimplemented" comment line. The exported helpers for matrices, tiles, TLUT loads, blocks and
 * vertices take the extra inputs they need, such as symbol names. Render-mode text uses two
 * function-local static tables built once from renderModeTable: a value-to-name map and per-cycle
 * candidate lists.
 */
#include "models/LegacyDListText.h"

#include <array>
#include <utility>
#include <vector>

#include "core/StringHelpers.h"
#include "gfxdis/GfxArgFormat.h"
#include "models/ZDisplayList.h"

namespace
{
// The high word. Its top byte is the opcode that LegacyCommandText and the printers switch on.
uint32_t Hi(uint64_t command)
{
	return static_cast<uint32_t>(command >> 32);
}

uint32_t Lo(uint64_t command)
{
	return static_cast<uint32_t>(command);
}

// Printed with %i: the field's bits read as a signed 32-bit value.
int32_t Int(uint32_t value)
{
	// Fields masked to fewer than 32 bits stay non-negative. Only full words can read negative,
	// for example 0xFFFF8000 prints as -32768.
	return static_cast<int32_t>(value);
}

struct RenderModeEntry
{
	const char* name;
	uint32_t value;
};

// In this order: a value listed twice keeps its first name, and the two
// cycles' candidate lists are taken from here.
constexpr RenderModeEntry renderModeTable[] = {
	{"G_RM_FOG_SHADE_A", 0xC8000000},
	{"G_RM_FOG_PRIM_A", 0xC4000000},
	{"G_RM_PASS", 0x0C080000},
	{"G_RM_AA_ZB_OPA_SURF", 0x00442078},
	{"G_RM_AA_ZB_OPA_SURF2", 0x00112078},
	{"G_RM_AA_ZB_XLU_SURF", 0x004049D8},
	{"G_RM_AA_ZB_XLU_SURF2", 0x001049D8},
	{"G_RM_AA_ZB_OPA_DECAL", 0x00442D58},
	{"G_RM_AA_ZB_OPA_DECAL2", 0x00112D58},
	{"G_RM_AA_ZB_XLU_DECAL", 0x00404DD8},
	{"G_RM_AA_ZB_XLU_DECAL2", 0x00104DD8},
	{"G_RM_AA_ZB_OPA_INTER", 0x00442478},
	{"G_RM_AA_ZB_OPA_INTER2", 0x00112478},
	{"G_RM_AA_ZB_XLU_INTER", 0x004045D8},
	{"G_RM_AA_ZB_XLU_INTER2", 0x001045D8},
	{"G_RM_AA_ZB_XLU_LINE", 0x00407858},
	{"G_RM_AA_ZB_XLU_LINE2", 0x00107858},
	{"G_RM_AA_ZB_DEC_LINE", 0x00407F58},
	{"G_RM_AA_ZB_DEC_LINE2", 0x00107F58},
	{"G_RM_AA_ZB_TEX_EDGE", 0x00443078},
	{"G_RM_AA_ZB_TEX_EDGE2", 0x00113078},
	{"G_RM_AA_ZB_TEX_INTER", 0x00443478},
	{"G_RM_AA_ZB_TEX_INTER2", 0x00113478},
	{"G_RM_AA_ZB_SUB_SURF", 0x00442878},
	{"G_RM_AA_ZB_SUB_SURF2", 0x00112278},
	{"G_RM_AA_ZB_PCL_SURF", 0x0040007B},
	{"G_RM_AA_ZB_PCL_SURF2", 0x0010007B},
	{"G_RM_AA_ZB_OPA_TERR", 0x00402078},
	{"G_RM_AA_ZB_OPA_TERR2", 0x00102078},
	{"G_RM_AA_ZB_TEX_TERR", 0x00403078},
	{"G_RM_AA_ZB_TEX_TERR2", 0x00103078},
	{"G_RM_AA_ZB_SUB_TERR", 0x00402278},
	{"G_RM_AA_ZB_SUB_TERR2", 0x00102278},
	{"G_RM_RA_ZB_OPA_SURF", 0x00442038},
	{"G_RM_RA_ZB_OPA_SURF2", 0x00112038},
	{"G_RM_RA_ZB_OPA_DECAL", 0x00442D18},
	{"G_RM_RA_ZB_OPA_DECAL2", 0x00112D18},
	{"G_RM_RA_ZB_OPA_INTER", 0x00442438},
	{"G_RM_RA_ZB_OPA_INTER2", 0x00112438},
	{"G_RM_AA_OPA_SURF", 0x00442048},
	{"G_RM_AA_OPA_SURF2", 0x00112048},
	{"G_RM_AA_XLU_SURF", 0x004041C8},
	{"G_RM_AA_XLU_SURF2", 0x001041C8},
	{"G_RM_AA_XLU_LINE", 0x00407048},
	{"G_RM_AA_XLU_LINE2", 0x00107048},
	{"G_RM_AA_DEC_LINE", 0x00407248},
	{"G_RM_AA_DEC_LINE2", 0x00107248},
	{"G_RM_AA_TEX_EDGE", 0x00443048},
	{"G_RM_AA_TEX_EDGE2", 0x00113048},
	{"G_RM_AA_SUB_SURF", 0x00442248},
	{"G_RM_AA_SUB_SURF2", 0x00112248},
	{"G_RM_AA_PCL_SURF", 0x0040004B},
	{"G_RM_AA_PCL_SURF2", 0x0010004B},
	{"G_RM_AA_OPA_TERR", 0x00402048},
	{"G_RM_AA_OPA_TERR2", 0x00102048},
	{"G_RM_AA_TEX_TERR", 0x00403048},
	{"G_RM_AA_TEX_TERR2", 0x00103048},
	{"G_RM_AA_TEX_TERR", 0x00403048},
	{"G_RM_AA_TEX_TERR2", 0x00103048},
	{"G_RM_AA_SUB_TERR", 0x00402248},
	{"G_RM_AA_SUB_TERR2", 0x00102248},
	{"G_RM_RA_OPA_SURF", 0x00442008},
	{"G_RM_RA_OPA_SURF2", 0x00112008},
	{"G_RM_ZB_OPA_SURF", 0x00442230},
	{"G_RM_ZB_OPA_SURF2", 0x00112230},
	{"G_RM_ZB_XLU_SURF", 0x00404A50},
	{"G_RM_ZB_XLU_SURF2", 0x00104A50},
	{"G_RM_ZB_OPA_DECAL", 0x00442E10},
	{"G_RM_ZB_OPA_DECAL2", 0x00112E10},
	{"G_RM_ZB_XLU_DECAL", 0x00404E50},
	{"G_RM_ZB_XLU_DECAL2", 0x00104E50},
	{"G_RM_ZB_CLD_SURF", 0x00404B50},
	{"G_RM_ZB_CLD_SURF2", 0x00104B50},
	{"G_RM_ZB_OVL_SURF", 0x00404F50},
	{"G_RM_ZB_OVL_SURF2", 0x00104F50},
	{"G_RM_ZB_PCL_SURF", 0x0C080233},
	{"G_RM_ZB_PCL_SURF2", 0x03020233},
	{"G_RM_OPA_SURF", 0x0C084000},
	{"G_RM_OPA_SURF2", 0x03024000},
	{"G_RM_XLU_SURF", 0x00404200},
	{"G_RM_XLU_SURF2", 0x00104240},
	{"G_RM_CLD_SURF", 0x00404340},
	{"G_RM_CLD_SURF2", 0x00104340},
	{"G_RM_TEX_EDGE", 0x0C087008},
	{"G_RM_TEX_EDGE2", 0x03027008},
	{"G_RM_PCL_SURF", 0x0C084203},
	{"G_RM_PCL_SURF2", 0x03024203},
	{"G_RM_ADD", 0x04484340},
	{"G_RM_ADD2", 0x01124340},
	{"G_RM_NOOP", 0x00000000},
	{"G_RM_NOOP2", 0x00000000},
	{"G_RM_VISCVG", 0x0C844040},
	{"G_RM_VISCVG2", 0x03214040},
	{"G_RM_OPA_CI", 0x0C080000},
	{"G_RM_OPA_CI2", 0x03020000},
};

// The two cycles' candidates span the blender modes of the table: after the
// fog and pass modes, up to the no-op mode.
constexpr size_t firstBlenderEntry = 3;

// The values each cycle's half of a render mode may be named with. PickRenderMode uses a strict
// comparison, so repeated values in a list change nothing.
struct RenderModeCandidates
{
	std::vector<uint32_t> firstCycle;
	std::vector<uint32_t> secondCycle;
};

const RenderModeCandidates& Candidates()
{
	// Built on the first call only and reused after that.
	static const RenderModeCandidates candidates = [] {
		RenderModeCandidates result;
		// The fog and pass modes are offered only for the first cycle.
		result.firstCycle = {0xC8000000, 0xC4000000, 0x0C080000};
		std::vector<std::string> seen;
		// The loop stops at the entry named G_RM_NOOP, so the table must keep such an entry after
		// index 3.
		for (size_t i = firstBlenderEntry; std::string(renderModeTable[i].name) != "G_RM_NOOP"; i++)
		{
			std::string name = renderModeTable[i].name;
			// Names are compared here, not values: the second G_RM_AA_TEX_TERR and
			// G_RM_AA_TEX_TERR2 entries are skipped.
			bool duplicate = false;
			for (const std::string& other : seen)
				duplicate = duplicate || other == name;
			if (duplicate)
				continue;
			seen.push_back(name);
			// A trailing "2" marks a second-cycle value, for example G_RM_AA_ZB_OPA_SURF2.
			if (TextEndsWith(name, "2"))
				result.secondCycle.push_back(renderModeTable[i].value);
			else
				result.firstCycle.push_back(renderModeTable[i].value);
		}
		// G_RM_NOOP, G_RM_VISCVG, G_RM_OPA_CI and their second-cycle values.
		result.firstCycle.insert(result.firstCycle.end(), {0x00000000, 0x0C844040, 0x0C080000});
		result.secondCycle.insert(result.secondCycle.end(), {0x00000000, 0x03214040, 0x03020000});
		return result;
	}();
	return candidates;
}

// The largest candidate whose bits are all set in the word, if it is larger
// than the word's own bits of that cycle.
uint32_t PickRenderMode(uint32_t word, uint32_t start, const std::vector<uint32_t>& candidates)
{
	// The word's own bits of the cycle are the value to beat. When no candidate is fully set in
	// the word and larger, those bits are returned unchanged.
	uint32_t picked = start;
	for (uint32_t candidate : candidates)
	{
		if ((candidate & word) == candidate && candidate > picked)
			picked = candidate;
	}
	return picked;
}

std::string SecondCycleBitsText(uint32_t c2)
{
	std::string text;
	constexpr std::pair<uint32_t, const char*> lowFlags[] = {
		{0x8, "AA_EN | "},   {0x10, "Z_CMP | "}, {0x20, "Z_UPD | "},
		{0x40, "IM_RD | "}, {0x80, "CLR_ON_CVG | "},
	};
	for (const auto& [bit, name] : lowFlags)
	{
		if (c2 & bit)
			text += name;
	}
	constexpr const char* coverageNames[] = {"CVG_DST_CLAMP | ", "CVG_DST_WRAP | ",
	                                         "CVG_DST_FULL | ", "CVG_DST_SAVE | "};
	// Each mask keeps its index inside its four-entry table. A depth mode of 0 adds no text.
	text += coverageNames[(c2 >> 8) & 3];
	constexpr const char* zModeNames[] = {"", "ZMODE_INTER | ", "ZMODE_XLU | ", "ZMODE_DEC | "};
	text += zModeNames[(c2 >> 10) & 3];
	constexpr std::pair<uint32_t, const char*> highFlags[] = {
		{0x1000, "CVG_X_ALPHA | "}, {0x2000, "ALPHA_CVG_SEL | "}, {0x4000, "FORCE_BL | "}};
	for (const auto& [bit, name] : highFlags)
	{
		if (c2 & bit)
			text += name;
	}
	// The four 2-bit cycle-2 blender selectors at bits 28, 24, 20 and 16, printed as plain
	// numbers.
	text += FormatString("GBL_c2(%i, %i, %i, %i)", Int((c2 >> 28) & 3), Int((c2 >> 24) & 3),
	                     Int((c2 >> 20) & 3), Int((c2 >> 16) & 3));
	return text;
}

std::string GeometryModeText(uint64_t command, DListType type)
{
	uint32_t clear = Hi(command) & 0xFFFFFF;
	uint32_t set = Lo(command);
	// The set word is used when it is non-zero; otherwise the inverted clear mask is. Example
	// (F3DEX2): set 0 and clear 0xFFFFFE give 0xFF000001, printing
	// gsSPClearGeometryMode(G_TEXTURE_ENABLE | G_ZBUFFER).
	uint32_t bits = set != 0 ? set : ~clear;

	static constexpr std::pair<uint32_t, const char*> f3dex2Flags[] = {
		{0x1, " | G_ZBUFFER"},           {0x4, " | G_SHADE"},
		{0x200, " | G_CULL_FRONT"},      {0x400, " | G_CULL_BACK"},
		{0x10000, " | G_FOG"},           {0x20000, " | G_LIGHTING"},
		{0x40000, " | G_TEXTURE_GEN"},   {0x80000, " | G_TEXTURE_GEN_LINEAR"},
		{0x200000, " | G_SHADING_SMOOTH"}, {0x800000, " | G_CLIPPING"},
	};
	static constexpr std::pair<uint32_t, const char*> f3dexFlags[] = {
		{0x2, " | G_TEXTURE_ENABLE"},    {0x200, " | G_SHADING_SMOOTH"},
		{0x1000, " | G_CULL_FRONT"},     {0x2000, " | G_CULL_BACK"},
		{0x1, " | G_ZBUFFER"},           {0x4, " | G_SHADE"},
		{0x10000, " | G_FOG"},           {0x20000, " | G_LIGHTING"},
		{0x40000, " | G_TEXTURE_GEN"},   {0x80000, " | G_TEXTURE_GEN_LINEAR"},
		{0x800000, " | G_CLIPPING"},
	};

	// Every result starts with this name, and matched flags are appended after it.
	std::string flags = "G_TEXTURE_ENABLE";
	bool clearing;
	if (type == DListType::F3DEX)
	{
		for (const auto& [bit, name] : f3dexFlags)
		{
			if (bits & bit)
				flags += name;
		}
		// F3DEX decides between clear and set by opcode, 0xB6 against 0xB7. F3DEX2 decides by a
		// zero set word.
		clearing = (Hi(command) >> 24) == 0xB6;
	}
	else
	{
		for (const auto& [bit, name] : f3dex2Flags)
		{
			if (bits & bit)
				flags += name;
		}
		clearing = set == 0;
	}
	return FormatString(clearing ? "gsSPClearGeometryMode(%s)," : "gsSPSetGeometryMode(%s),",
	                    flags.c_str());
}

std::string OtherModeLText(uint64_t command, DListType type)
{
	uint32_t hi = Hi(command);
	int32_t shift;
	int32_t length;
	if (type == DListType::F3DEX)
	{
		shift = Int((hi >> 8) & 0xFF);
		length = Int(hi & 0xFF);
	}
	else
	{
		// F3DEX2 stores the length less one and counts the shift from the top. Example: shift byte
		// 0 and length byte 28 give shift 31 - 28 - 0 = 3 and length 29.
		shift = 31 - Int(hi & 0xFF) - Int((hi >> 8) & 0xFF);
		length = Int(hi & 0xFF) + 1;
	}
	// Only a shift of 3 prints as a render mode; any other shift prints the raw command with
	// opcode 0xE2.
	if (shift != 3)
		return FormatString("gsSPSetOtherMode(0xE2, %i, %i, 0x%08X),", shift, length, Lo(command));
	return LegacyRenderModeText(Lo(command));
}

std::string OtherModeHText(uint64_t command)
{
	uint32_t hi = Hi(command);
	int32_t shift = 31 - Int(hi & 0xFF) - Int((hi >> 8) & 0xFF);
	// Example: shift byte 16 and length byte 1 give 31 - 1 - 16 = 14, the texture-LUT case.
	if (shift == 14)
	{
		// Example: a low word of 0x8000 gives mode 2, "G_TT_RGBA16".
		std::string mode = LegacyPaletteModeName(Int(Lo(command)) >> 14);
		return FormatString("gsDPSetTextureLUT(%s),", mode.c_str());
	}
	return FormatString("gsSPSetOtherMode(0xE3, %i, %i, 0x%08X),", shift, Int(hi & 0xFF) + 1,
	                    Lo(command));
}

std::string TextureText(uint64_t command, DListType type)
{
	uint32_t hi = Hi(command);
	uint32_t lo = Lo(command);
	// Only a value of exactly 1 prints as G_ON; every other value prints G_OFF.
	uint32_t on = type == DListType::F3DEX ? (hi & 0xFF) : ((hi >> 1) & 0x7F);
	// The low word holds the two 16-bit scales. The high word holds the 3-bit fields at bits 11
	// and 8.
	return FormatString("gsSPTexture(%i, %i, %i, %i, %s),", Int(lo >> 16), Int(lo & 0xFFFF),
	                    Int((hi >> 11) & 7), Int((hi >> 8) & 7), on == 1 ? "G_ON" : "G_OFF");
}

// Indexed by a 4-bit selector, so a 0xF mask keeps the index inside the 16 entries.
const std::array<const char*, 16> colorA = {
	"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "1",  "NOISE",
	"0",        "9",      "10",     "11",        "12",    "13",          "14", "0"};
const std::array<const char*, 16> colorB = {
	"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "CENTER", "K4",
	"8",        "9",      "10",     "11",        "12",    "13",          "14",     "0"};
// Indexed by a 5-bit selector, so a 0x1F mask keeps the index inside the 32 entries.
const std::array<const char*, 32> colorC = {
	"COMBINED",     "TEXEL0",     "TEXEL1",        "PRIMITIVE",     "SHADE",
	"ENVIRONMENT",  "1",          "COMBINED_ALPHA", "TEXEL0_ALPHA", "TEXEL1_ALPHA",
	"PRIMITIVE_ALPHA", "SHADE_ALPHA", "ENV_ALPHA",  "LOD_FRACTION",  "PRIM_LOD_FRAC",
	"K5",           "16",         "17",            "18",            "19",
	"20",           "21",         "22",            "23",            "24",
	"25",           "26",         "27",            "28",            "29",
	"30",           "0"};
// The 3-bit selectors name their inputs as the disassembler does.
const auto& colorD = GfxCombineColorDNames;
const auto& alphaABD = GfxCombineAlphaABDNames;
const auto& alphaC = GfxCombineAlphaCNames;

// Arguments follow the macro's order: cycle-1 color a, b, c, d and alpha a, b, c, d, then the same
// for cycle 2. The selectors are scattered across both words, and the output spans two lines.
std::string CombinerText(uint64_t command)
{
	uint32_t hi = Hi(command);
	uint32_t lo = Lo(command);
	return FormatString(
		"gsDPSetCombineLERP(%s, %s, %s, %s, %s, %s, %s, %s,\n"
		"                       %s, %s, %s, %s, %s, %s, %s, %s),",
		colorA[(hi >> 20) & 0xF], colorB[(lo >> 28) & 0xF], colorC[(hi >> 15) & 0x1F],
		colorD[(lo >> 15) & 7], alphaABD[(hi >> 12) & 7], alphaABD[(lo >> 12) & 7],
		alphaC[(hi >> 9) & 7], alphaABD[(lo >> 9) & 7], colorA[(hi >> 5) & 0xF],
		colorB[(lo >> 24) & 0xF], colorC[hi & 0x1F], colorD[(lo >> 6) & 7],
		alphaABD[(lo >> 21) & 7], alphaABD[(lo >> 3) & 7], alphaC[(lo >> 18) & 7],
		alphaABD[lo & 7]);
}

std::string TwoTrianglesText(uint64_t command)
{
	uint32_t hi = Hi(command);
	uint32_t lo = Lo(command);
	// Each vertex is a 7-bit field starting at bit 1 of its byte. Example: a byte of 0x0A prints
	// as vertex 5.
	return FormatString("gsSP2Triangles(%i, %i, %i, 0, %i, %i, %i, 0),", Int((hi >> 17) & 0x7F),
	                    Int((hi >> 9) & 0x7F), Int((hi >> 1) & 0x7F), Int((lo >> 17) & 0x7F),
	                    Int((lo >> 9) & 0x7F), Int((lo >> 1) & 0x7F));
}

std::string ModifyVertexText(uint64_t command)
{
	uint32_t hi = Hi(command);
	// Bits 1-15 and 16-23 of the high word come first, then the whole low word.
	return FormatString("gsSPModifyVertex(%i, %i, %i),", Int((hi >> 1) & 0x7FFF),
	                    Int((hi >> 16) & 0xFF), Int(Lo(command)));
}

std::string CullDisplayListText(uint64_t command)
{
	// Bits 1-15 of each word, printed in the same way from both.
	return FormatString("gsSPCullDisplayList(%i, %i),", Int((Hi(command) >> 1) & 0x7FFF),
	                    Int((Lo(command) >> 1) & 0x7FFF));
}

// Takes a single word: F3DEX2 passes the high word and F3DEX the low word.
std::string OneTriangleText(uint32_t word)
{
	return FormatString("gsSP1Triangle(%i, %i, %i, 0),", Int((word >> 17) & 0x7F),
	                    Int((word >> 9) & 0x7F), Int((word >> 1) & 0x7F));
}

std::string NoOpTagText(uint64_t command)
{
	return FormatString("gsDPNoOpTag(0x%08llX),", static_cast<unsigned long long>(Lo(command)));
}

// The commands both microcodes print alike.
std::optional<std::string> SharedRdpText(uint32_t opcode, uint64_t command)
{
	uint32_t lo = Lo(command);
	// Unmatched opcodes give nullopt so each microcode's printer can fall back to the
	// unimplemented text.
	switch (opcode)
	{
	case 0xE6:
		return "gsDPLoadSync(),";
	case 0xE7:
		return "gsDPPipeSync(),";
	case 0xE8:
		return "gsDPTileSync(),";
	case 0xE9:
		return "gsDPFullSync(),";
	case 0xFA:
		// Two bytes from the high word (bits 8-15, then 0-7), followed by the four bytes of the
		// low word from the top down.
		return FormatString("gsDPSetPrimColor(%i, %i, %i, %i, %i, %i),",
		                    Int((Hi(command) >> 8) & 0xFF), Int(Hi(command) & 0xFF),
		                    Int(lo >> 24), Int((lo >> 16) & 0xFF), Int((lo >> 8) & 0xFF),
		                    Int(lo & 0xFF));
	case 0xFC:
		return CombinerText(command);
	default:
		return std::nullopt;
	}
}

// Opcodes whose printers read or change the list's state.
bool IsStatefulOpcode(uint32_t opcode, DListType type)
{
	// Opcodes listed here get no text from LegacyCommandText, which returns nullopt for them.
	switch (opcode)
	{
	case 0xF0:
	case 0xF2:
	case 0xF3:
	case 0xF5:
	case 0xFD:
		return true;
	default:
		break;
	}
	if (type == DListType::F3DEX)
		return opcode == 0x01 || opcode == 0x04 || opcode == 0x06 || opcode == 0xB8;
	return opcode == 0x01 || opcode == 0xDA || opcode == 0xDE || opcode == 0xDF ||
	       opcode == 0xE1;
}

std::string F3dex2Text(uint32_t opcode, uint64_t command)
{
	uint32_t hi = Hi(command);
	switch (opcode)
	{
	case 0x00:
		return NoOpTagText(command);
	case 0x02:
		return ModifyVertexText(command);
	case 0x03:
		return CullDisplayListText(command);
	case 0x05:
		return OneTriangleText(hi);
	case 0x06:
		return TwoTrianglesText(command);
	case 0x07:
		// The fourth vertex comes from bits 1-7 of the low word.
		return FormatString("gsSP1Quadrangle(%i, %i, %i, %i, 0),", Int((hi >> 17) & 0x7F),
		                    Int((hi >> 9) & 0x7F), Int((hi >> 1) & 0x7F),
		                    Int((Lo(command) >> 1) & 0x7F));
	case 0xD7:
		return TextureText(command, DListType::F3DEX2);
	case 0xD8:
		return FormatString("gsSPPopMatrix(%lli),", static_cast<long long>(command));
	case 0xD9:
		return GeometryModeText(command, DListType::F3DEX2);
	case 0xE2:
		return OtherModeLText(command, DListType::F3DEX2);
	case 0xE3:
		return OtherModeHText(command);
	case 0xEF:
		// The low 24 bits of the high word, then the whole low word.
		return FormatString("gsDPSetOtherMode(%i, %i),", Int(hi & 0xFFFFFF), Int(Lo(command)));
	case 0xFB:
		// The four bytes of the low word from the top down.
		return FormatString("gsDPSetEnvColor(%i, %i, %i, %i),", Int(Lo(command) >> 24),
		                    Int((Lo(command) >> 16) & 0xFF), Int((Lo(command) >> 8) & 0xFF),
		                    Int(Lo(command) & 0xFF));
	default:
		return SharedRdpText(opcode, command).value_or(LegacyUnimplementedText(opcode));
	}
}

std::string F3dexText(uint32_t opcode, uint64_t command)
{
	switch (opcode)
	{
	case 0xB1:
		return TwoTrianglesText(command);
	case 0xB2:
		return ModifyVertexText(command);
	case 0xB6:
	case 0xB7:
		return GeometryModeText(command, DListType::F3DEX);
	case 0xB9:
		return OtherModeLText(command, DListType::F3DEX);
	case 0xBA:
		return OtherModeHText(command);
	case 0xBB:
		return TextureText(command, DListType::F3DEX);
	case 0xBE:
		return CullDisplayListText(command);
	case 0xBF:
		// F3DEX keeps its triangle in the low word.
		return OneTriangleText(Lo(command));
	case 0xC0:
		return NoOpTagText(command);
	default:
		return SharedRdpText(opcode, command).value_or(LegacyUnimplementedText(opcode));
	}
}
}  // namespace

std::string LegacyImageFormatName(uint32_t fmt)
{
	// A value with no name prints in decimal.
	if (const char* name = GfxImageFormatName(fmt))
		return name;
	return FormatString("%u", fmt);
}

std::string LegacyImageSizeName(uint32_t siz)
{
	if (const char* name = GfxTexelSizeName(siz))
		return name;
	return FormatString("%u", siz);
}

std::string LegacyPaletteModeName(int32_t mode)
{
	// Modes 0 and 1 both read G_TT_NONE. A mode outside 0-3 prints as a number, for example -1.
	constexpr const char* names[] = {"G_TT_NONE", "G_TT_NONE", "G_TT_RGBA16", "G_TT_IA16"};
	if (mode >= 0 && mode < 4)
		return names[mode];
	return FormatString("%i", mode);
}

const std::map<uint32_t, std::string>& LegacyRenderModeNames()
{
	// emplace keeps the first name a value receives: 0 maps to G_RM_NOOP and 0x0C080000 to
	// G_RM_PASS.
	static const std::map<uint32_t, std::string> names = [] {
		std::map<uint32_t, std::string> result;
		for (const RenderModeEntry& entry : renderModeTable)
			result.emplace(entry.value, entry.name);  // keeps the first name of a value
		return result;
	}();
	return names;
}

std::string LegacyRenderModeText(uint32_t lo)
{
	const RenderModeCandidates& candidates = Candidates();
	const std::map<uint32_t, std::string>& names = LegacyRenderModeNames();
	// Example: a low word of 0 leaves both picks at 0, and both name as G_RM_NOOP.
	uint32_t c1 = PickRenderMode(lo, lo & 0xCCCC0000, candidates.firstCycle);
	uint32_t c2 = PickRenderMode(lo, lo & 0x3333FFFF, candidates.secondCycle);

	auto found1 = names.find(c1);
	std::string name1 = found1 != names.end() ? found1->second : FormatString("0x%08X", c1);
	auto found2 = names.find(c2);
	// An unnamed first cycle prints in hex. An unnamed second cycle is spelled out from its flag
	// and blender bits.
	std::string name2 = found2 != names.end() ? found2->second : SecondCycleBitsText(c2);
	return FormatString("gsDPSetRenderMode(%s, %s),", name1.c_str(), name2.c_str());
}

std::optional<std::string> LegacyCommandText(uint64_t command, DListType type)
{
	uint32_t opcode = Hi(command) >> 24;
	if (IsStatefulOpcode(opcode, type))
		return std::nullopt;
	if (type == DListType::F3DEX)
		return F3dexText(opcode, command);
	return F3dex2Text(opcode, command);
}

std::string LegacyMatrixText(uint64_t command, DListType type,
                             const std::map<uint32_t, std::string>& symbolNames)
{
	uint32_t hi = Hi(command);
	uint32_t lo = Lo(command);
	// F3DEX keeps the parameter bits in byte 2 of the high word, F3DEX2 in its low byte.
	uint32_t params = type == DListType::F3DEX ? ((hi >> 16) & 0xFF) : (hi & 0xFF);
	auto symbol = symbolNames.find(lo);
	// A known symbol prints as its address-of expression; anything else prints as a hex address.
	std::string name = symbol != symbolNames.end() ? FormatString("&%s", symbol->second.c_str())
	                                               : FormatString("0x%08X", lo);
	// The bits read with one meaning for both microcodes.
	return FormatString("gsSPMatrix(%s, %s | %s | %s),", name.c_str(),
	                    (params & 4) ? "G_MTX_PROJECTION" : "G_MTX_MODELVIEW",
	                    (params & 1) == 0 ? "G_MTX_PUSH" : "G_MTX_NOPUSH",
	                    (params & 2) ? "G_MTX_LOAD" : "G_MTX_MUL");
}

std::string LegacySetTileText(uint64_t command)
{
	uint32_t hi = Hi(command);
	uint32_t lo = Lo(command);
	// The high word gives format (bits 21-23), size (19-20) and two 9-bit fields (9 and 0). The
	// low word gives the tile, the palette and the two axes' clamp, mask and shift fields.
	std::string format = LegacyImageFormatName((hi >> 21) & 7);
	std::string size = LegacyImageSizeName((hi >> 19) & 3);
	return FormatString("gsDPSetTile(%s, %s, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i),",
	                    format.c_str(), size.c_str(), Int((hi >> 9) & 0x1FF), Int(hi & 0x1FF),
	                    Int((lo >> 24) & 7), Int((lo >> 20) & 0xF), Int((lo >> 18) & 3),
	                    Int((lo >> 14) & 0xF), Int((lo >> 10) & 0xF), Int((lo >> 8) & 3),
	                    Int((lo >> 4) & 0xF), Int(lo & 0xF));
}

std::string LegacySetTileSizeText(uint64_t command)
{
	uint32_t hi = Hi(command);
	uint32_t lo = Lo(command);
	// The tile comes from low-word bits 24-27, followed by 12-bit fields from the high word and
	// then the low word.
	return FormatString("gsDPSetTileSize(%i, %i, %i, %i, %i),", Int((lo >> 24) & 0xF),
	                    Int((hi >> 12) & 0xFFF), Int(hi & 0xFFF), Int((lo >> 12) & 0xFFF),
	                    Int(lo & 0xFFF));
}

std::string LegacyLoadTlutText(uint64_t command)
{
	uint32_t lo = Lo(command);
	// The tile comes from low-word bits 24-26 and the count from bits 14-21.
	return FormatString("gsDPLoadTLUTCmd(%i, %i),", Int((lo >> 24) & 7), Int((lo >> 14) & 0xFF));
}

std::string LegacyLoadBlockText(uint64_t command)
{
	uint32_t hi = Hi(command);
	uint32_t lo = Lo(command);
	return FormatString("gsDPLoadBlock(%i, %i, %i, %i, %i),", Int((lo >> 24) & 0xF),
	                    Int((hi >> 16) & 0xFF), Int((hi >> 4) & 0xFF), Int((lo >> 12) & 0xFFF),
	                    Int(lo & 0xFFF));
}

std::string LegacyVertexText(uint64_t command, DListType type)
{
	uint32_t hi = Hi(command);
	if (type == DListType::F3DEX)
	{
		// F3DEX prints bits 10-15 first and then bits 17-23 of the high word.
		return FormatString("gsSPVertex(@r, %i, %i),", Int((hi >> 10) & 0x3F),
		                    Int((hi >> 17) & 0x7F));
	}
	int32_t count = Int((hi >> 12) & 0xFF);
	// Example: a low byte of 0x10 with a count of 4 gives a second argument of 8 - 4 = 4.
	return FormatString("gsSPVertex(@r, %i, %i),", count, Int((hi & 0xFF) >> 1) - count);
}

std::string LegacyUnimplementedText(uint32_t opcode)
{
	// The opcode prints as two hex digits, for example "// Opcode 0x0A unimplemented!".
	return FormatString("// Opcode 0x%02X unimplemented!", opcode);
}

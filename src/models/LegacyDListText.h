#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

enum class DListType;

// The text of the legacy display-list printer ("-ulzdl 1") for the commands
// whose line depends on nothing but the command itself. The commands that
// touch a list's state (vertices, calls, textures, tiles) are printed by
// ZDisplayList::PrintLegacy, which uses the names below.
//
// A command is its 8 bytes read big-endian: hi is the first word, the opcode
// its top byte.

// G_IM_FMT and G_IM_SIZ names; a value without a name prints as its number.
std::string LegacyImageFormatName(uint32_t fmt);
std::string LegacyImageSizeName(uint32_t siz);
// The palette mode of a texture-LUT command; outside 0 to 3 (other mode
// bits above the field) it prints as its number.
std::string LegacyPaletteModeName(int32_t mode);

// Render-mode value to name; where a value has two names the first listed wins.
const std::map<uint32_t, std::string>& LegacyRenderModeNames();
// "gsDPSetRenderMode(first, second)," for the other-mode-L word.
std::string LegacyRenderModeText(uint32_t lo);

// The line of a command that needs no list state, or nothing for the
// commands PrintLegacy handles itself (vertex, call, end, branch, matrix,
// texture image, set tile, tile size, palette load).
std::optional<std::string> LegacyCommandText(uint64_t command, DListType type);

// The lines of the commands that read list state, split from that state.
std::string LegacyMatrixText(uint64_t command, DListType type,
                             const std::map<uint32_t, std::string>& symbolNames);
std::string LegacySetTileText(uint64_t command);
std::string LegacySetTileSizeText(uint64_t command);
std::string LegacyLoadTlutText(uint64_t command);
std::string LegacyLoadBlockText(uint64_t command);
std::string LegacyVertexText(uint64_t command, DListType type);
std::string LegacyUnimplementedText(uint32_t opcode);

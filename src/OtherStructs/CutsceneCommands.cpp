/*
 * Implements the cutscene base classes that both titles share. An entry constructor reads its
 * big-endian fields at a given offset, and RawSize tells the reader how far to step to the next
 * entry. A command reads its entry count from the first word of its body, and the derived
 * constructors fill entries through ReadEntries. RenderSource writes the list macro and then each
 * entry's RenderBody on its own indented line. AssignCommandId copies the command id into every
 * entry, since some entries choose their macro by it.
 */
#include "OtherStructs/CutsceneCommands.h"

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"

void RequireCutsceneRecords(CutsceneData data, int64_t offset, uint64_t count, uint64_t size)
{
	// count and size both fit in 32 bits, so the product cannot wrap.
	RequireDataRange(data, offset, count * size);
}

const EnumNameTables& CutsceneEnumNames()
{
	static const EnumNameTables empty;
	// Without a Globals instance, a default-built table set is returned, so callers always get a
	// reference to look names up in.
	return Globals::singleton != nullptr ? Globals::singleton->config.enumNames : empty;
}

CutsceneSubCommandEntry::CutsceneSubCommandEntry(CutsceneData data, int64_t offset)
	: word0(ReadUInt16BE(data, offset)),
	  word1(ReadUInt16BE(data, offset + 2)),
	  word2(ReadUInt16BE(data, offset + 4)),
	  word3(ReadUInt16BE(data, offset + 6))
{
}

std::string CutsceneSubCommandEntry::RenderBody() const
{
	// Fallback text for entries with no macro of their own: the four words printed as two hex
	// pairs.
	return FormatString("CMD_HH(0x%04X, 0x%04X), CMD_HH(0x%04X, 0x%04X)", word0, word1, word2, word3);
}

size_t CutsceneSubCommandEntry::RawSize() const
{
	return 8;
}

CutsceneSubCommandEntry_ActorCue::CutsceneSubCommandEntry_ActorCue(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  word4(ReadUInt16BE(data, offset + 8)),
	  word5(ReadUInt16BE(data, offset + 10)),
	  long3(ReadInt32BE(data, offset + 12)),
	  long4(ReadInt32BE(data, offset + 16)),
	  long5(ReadInt32BE(data, offset + 20)),
	  long6(ReadInt32BE(data, offset + 24)),
	  long7(ReadInt32BE(data, offset + 28)),
	  long8(ReadInt32BE(data, offset + 32)),
	  float9(ReadFloatBE(data, offset + 36)),
	  float10(ReadFloatBE(data, offset + 40)),
	  float11(ReadFloatBE(data, offset + 44))
{
}

size_t CutsceneSubCommandEntry_ActorCue::RawSize() const
{
	return 48;
}

std::string CutsceneSubCommandEntry_ActorCue::RenderCueArguments() const
{
	// word0 is left out because each title's RenderBody prints it first, by name or by number. The
	// floats print as %.8e with an f suffix, so 1.5 becomes 1.50000000e+00f.
	return FormatString("%i, %i, 0x%04X, 0x%04X, 0x%04X, %i, %i, %i, %i, %i, %i, %.8ef, %.8ef, %.8ef",
	                    word1, word2, word3, word4, word5, long3, long4, long5, long6, long7, long8,
	                    double(float9), double(float10), double(float11));
}

CutsceneSubCommandEntry_Text::CutsceneSubCommandEntry_Text(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  word4(ReadUInt16BE(data, offset + 8)),
	  word5(ReadUInt16BE(data, offset + 10))
{
}

size_t CutsceneSubCommandEntry_Text::RawSize() const
{
	return 12;
}

// commandID stays 0 here; it is set later by AssignCommandId or by a subclass constructor.
CutsceneCommand::CutsceneCommand(CutsceneData data, int64_t bodyOffset)
	: numEntries(ReadUInt32BE(data, bodyOffset))
{
}

std::string CutsceneCommand::RenderListMacro() const
{
	return FormatString("CMD_W(0x%08X), CMD_W(0x%08X)", commandID, numEntries);
}

std::string CutsceneCommand::RenderSource() const
{
	std::string text = RenderListMacro() + ",\n";
	for (const auto& entry : entries)
		text += "        " + entry->RenderBody() + ",\n";
	return text;
}

size_t CutsceneCommand::RawSize() const
{
	// Every entry is taken to have the first one's size: three 12-byte entries give 3 * 12 + 8 =
	// 44. With no entries read, numEntries entries of 8 bytes are assumed.
	if (entries.empty())
		return size_t(numEntries) * 8 + 8;
	return entries.front()->RawSize() * entries.size() + 8;
}

void CutsceneCommand::AssignCommandId(uint32_t id)
{
	// Must run after the entries exist, because entries added later keep their own id.
	commandID = id;
	for (auto& entry : entries)
		entry->commandID = id;
}

// byte6 and byte7 are the two halves of word3. Bytes 8 to 11 are not read, yet RawSize steps over
// them, and ReadEntries checks all 12 bytes.
CutsceneSubCommandEntry_SetTime::CutsceneSubCommandEntry_SetTime(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  byte6(ReadUInt8(data, offset + 6)),
	  byte7(ReadUInt8(data, offset + 7))
{
}

std::string CutsceneSubCommandEntry_SetTime::RenderBody() const
{
	return FormatString("CS_TIME(%i, %i, %i, %i, %i)", word0, word1, word2, byte6, byte7);
}

size_t CutsceneSubCommandEntry_SetTime::RawSize() const
{
	return 12;
}

CutsceneCommand_Time::CutsceneCommand_Time(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneSubCommandEntry_SetTime>(data, bodyOffset, 12);
}

std::string CutsceneCommand_Time::RenderListMacro() const
{
	return FormatString("CS_TIME_LIST(%i)", numEntries);
}

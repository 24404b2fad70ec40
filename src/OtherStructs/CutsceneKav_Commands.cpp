/*
 * Title A's cutscene commands. Generic commands look up their id in a small macro table and print
 * a 48-byte record through that row's format. Actor cues, camera splines, rumble and text have
 * their own classes, while destination and transition print as a single line through RenderSource.
 * Names come from the configuration's enum tables through CutsceneEnumNames, and renderers fall
 * back to the raw number when a value has no name. Camera spline lists are read until a point
 * marked 0xFF.
 */
#include "OtherStructs/CutsceneKav_Commands.h"

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"

const CutsceneMacroTable& CutsceneKavMacroTable()
{
	// Built once, on the first call. Each format takes its values in the order the generic
	// RenderBody passes them: the first value, word1 to word3, then long2 onward. The CS_MISC row
	// uses all fourteen values, and the other rows use the leading eleven.
	static const CutsceneMacroTable table = {
		{3, {"CS_MISC", "(%s, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i)"}},
		{4, {"CS_LIGHT_SETTING", "(0x%02X, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i)"}},
		{86, {"CS_START_SEQ", "(%s, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i)"}},
		{87, {"CS_STOP_SEQ", "(%s, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i)"}},
		{124, {"CS_FADE_OUT_SEQ", "(%s, %i, %i, %i, %i, %i, %i, %i, %i, %i, %i)"}},
	};
	return table;
}

// Actor cues

std::string CutsceneKavSubCommandEntry_ActorCue::RenderBody() const
{
	// Id 10 is the player's list, so word0 is printed by its playerCueId name rather than as a
	// number.
	if (commandID == 10)
		return "CS_PLAYER_CUE(" + EnumNameOrEmpty(CutsceneEnumNames().playerCueId, word0) + ", " +
		       RenderCueArguments() + ")";
	return FormatString("CS_ACTOR_CUE(%i, ", word0) + RenderCueArguments() + ")";
}

CutsceneKavCommand_ActorCue::CutsceneKavCommand_ActorCue(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneKavSubCommandEntry_ActorCue>(data, bodyOffset, 48);
}

std::string CutsceneKavCommand_ActorCue::RenderListMacro() const
{
	const auto& names = CutsceneEnumNames().cmd;
	// Counts come from entries.size(), which equals numEntries once ReadEntries has run.
	if (commandID == 10)
		return FormatString("CS_PLAYER_CUE_LIST(%zu)", entries.size());
	// Only the id's low 16 bits are looked up in the cmd names; without a name, the full id prints
	// in hex.
	if (EnumHas(names, commandID & 0xFFFF))
		return FormatString("CS_ACTOR_CUE_LIST(%s, %zu)", names.at(commandID & 0xFFFF).c_str(),
		                    entries.size());
	return FormatString("CS_ACTOR_CUE_LIST(0x%04X, %zu)", commandID, entries.size());
}

// Camera splines

CutsceneKavCommand_CameraPoint::CutsceneKavCommand_CameraPoint(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  byte0(ReadUInt8(data, offset)),
	  byte1(int8_t(ReadUInt8(data, offset + 1))),
	  word1s(int16_t(ReadUInt16BE(data, offset + 2))),
	  float1(ReadFloatBE(data, offset + 4)),
	  word4(int16_t(ReadUInt16BE(data, offset + 8))),
	  word5(int16_t(ReadUInt16BE(data, offset + 10))),
	  word6(int16_t(ReadUInt16BE(data, offset + 12))),
	  word7(int16_t(ReadUInt16BE(data, offset + 14)))
{
}

// Any nonzero byte0 prints CS_CAM_STOP, the 0xFF end marker included. byte1 and word7 are
// sign-extended before hex printing, so a byte1 of -1 prints 0xFFFFFFFF rather than 0xFF.
std::string CutsceneKavCommand_CameraPoint::RenderBody() const
{
	return FormatString("CS_CAM_POINT(%s, 0x%02X, %i, %ff, %i, %i, %i, 0x%04X)",
	                    byte0 != 0 ? "CS_CAM_STOP" : "CS_CAM_CONTINUE", uint32_t(int32_t(byte1)),
	                    word1s, double(float1), word4, word5, word6, uint32_t(int32_t(word7)));
}

size_t CutsceneKavCommand_CameraPoint::RawSize() const
{
	// A fixed stride: GenericCameraCmd steps 16 bytes per point itself and sizes its list by the
	// same number.
	return 16;
}

// word0 to word3 are read from the same first body bytes as numEntries, whose value the point loop
// does not use.
CutsceneKavCommand_GenericCameraCmd::CutsceneKavCommand_GenericCameraCmd(CutsceneData data,
                                                                         int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset),
	  word0(ReadUInt16BE(data, bodyOffset)),
	  word1(ReadUInt16BE(data, bodyOffset + 2)),
	  word2(ReadUInt16BE(data, bodyOffset + 4)),
	  word3(ReadUInt16BE(data, bodyOffset + 6))
{
	// The list has no count: it ends with its marked point, or with the data,
	// whose end stops the run through the bounds-checked reads.
	int64_t offset = bodyOffset + 8;
	while (true)
	{
		auto point = std::make_unique<CutsceneKavCommand_CameraPoint>(data, offset);
		offset += 16;
		// The marked point is kept as the list's last entry, so it is rendered and counted by
		// RawSize.
		const bool last = point->byte0 == 0xFF;
		entries.push_back(std::move(point));
		if (last)
			break;
	}
}

std::string CutsceneKavCommand_GenericCameraCmd::RenderListMacro() const
{
	const char* macro = "CS_CAM_EYE_SPLINE";
	// Id 2 and the relative ids 6 and 5 choose their own spline macro; any other id, 1 included,
	// prints as an eye spline.
	if (commandID == 2)
		macro = "CS_CAM_AT_SPLINE";
	else if (commandID == 6)
		macro = "CS_CAM_AT_SPLINE_REL_TO_PLAYER";
	else if (commandID == 5)
		macro = "CS_CAM_EYE_SPLINE_REL_TO_PLAYER";
	return FormatString("%s(%i, %i)", macro, word1, word2);
}

size_t CutsceneKavCommand_GenericCameraCmd::RawSize() const
{
	// Example: three points, the marked one included, give 3 * 16 + 12 = 60.
	return 16 * entries.size() + 12;
}

// Single-line commands

CutsceneKavCommand_Destination::CutsceneKavCommand_Destination(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset),
	  word2(ReadUInt16BE(data, bodyOffset + 4)),
	  word3(ReadUInt16BE(data, bodyOffset + 6)),
	  word4(ReadUInt16BE(data, bodyOffset + 8)),
	  word5(ReadUInt16BE(data, bodyOffset + 10))
{
}

// The whole command is one line: word2 by its destination name when it has one, and word3 and
// word4 as numbers. word5 is read but not printed.
std::string CutsceneKavCommand_Destination::RenderSource() const
{
	const auto& names = CutsceneEnumNames().destination;
	if (EnumHas(names, word2))
		return FormatString("CS_DESTINATION(%s, %i, %i),\n", names.at(word2).c_str(), word3, word4);
	return FormatString("CS_DESTINATION(%i, %i, %i),\n", word2, word3, word4);
}

size_t CutsceneKavCommand_Destination::RawSize() const
{
	// Always 16, whatever numEntries holds, since no entries are read.
	return 16;
}

CutsceneKavCommand_Transition::CutsceneKavCommand_Transition(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset),
	  word2(ReadUInt16BE(data, bodyOffset + 4)),
	  word3(ReadUInt16BE(data, bodyOffset + 6)),
	  word4(ReadUInt16BE(data, bodyOffset + 8))
{
	// Bytes 10 and 11 are not read, yet they are part of the command.
	RequireDataRange(data, bodyOffset, 12);
}

// Same shape as the destination line, with word2 named from the transition types.
std::string CutsceneKavCommand_Transition::RenderSource() const
{
	const auto& names = CutsceneEnumNames().transitionType;
	if (EnumHas(names, word2))
		return FormatString("CS_TRANSITION(%s, %i, %i),\n", names.at(word2).c_str(), word3, word4);
	return FormatString("CS_TRANSITION(%i, %i, %i),\n", word2, word3, word4);
}

size_t CutsceneKavCommand_Transition::RawSize() const
{
	return 16;
}

// Generic commands

CutsceneKavSubCommandEntry_GenericCmd::CutsceneKavSubCommandEntry_GenericCmd(CutsceneData data,
                                                                             int64_t offset,
                                                                             uint32_t id)
	: CutsceneSubCommandEntry(data, offset),
	  long0(ReadUInt32BE(data, offset)),
	  long1(ReadUInt32BE(data, offset + 4)),
	  long2(ReadUInt32BE(data, offset + 8)),
	  long3(ReadUInt32BE(data, offset + 12)),
	  long4(ReadUInt32BE(data, offset + 16)),
	  long5(ReadUInt32BE(data, offset + 20)),
	  long6(ReadUInt32BE(data, offset + 24)),
	  long7(ReadUInt32BE(data, offset + 28)),
	  long8(ReadUInt32BE(data, offset + 32)),
	  long9(ReadUInt32BE(data, offset + 36)),
	  long10(ReadUInt32BE(data, offset + 40)),
	  long11(ReadUInt32BE(data, offset + 44))
{
	// The id picks this entry's table row and name table in RenderBody.
	commandID = id;
}

uint32_t CutsceneKavSubCommandEntry_GenericCmd::Long(int index) const
{
	// Copies the twelve fields into an array so they can be indexed; index must lie in 0 to 11.
	const uint32_t values[12] = {long0, long1, long2, long3, long4,  long5,
	                             long6, long7, long8, long9, long10, long11};
	return values[index];
}

std::string CutsceneKavSubCommandEntry_GenericCmd::RenderBody() const
{
	const auto& table = CutsceneKavMacroTable();
	const auto row = table.find(int32_t(commandID));
	// Ids without a row print all twelve longs in hex.
	if (row == table.end())
		return FormatString("CS_UNK_DATA(0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X, "
		                    "0x%08X, 0x%08X, 0x%08X, 0x%08X, 0x%08X)",
		                    long0, long1, long2, long3, long4, long5, long6, long7, long8, long9,
		                    long10, long11);

	const EnumNameTables& enums = CutsceneEnumNames();
	std::string name;
	// Only ids 3, 124, 86 and 87 have a name table. For 86 and 87 the key is word0 - 1 as 16 bits,
	// so a word0 of 0 looks up 0xFFFF.
	if (commandID == 3 && EnumHas(enums.miscType, word0))
		name = enums.miscType.at(word0);
	else if (commandID == 124 && EnumHas(enums.fadeOutSeqPlayer, word0))
		name = enums.fadeOutSeqPlayer.at(word0);
	else if ((commandID == 86 || commandID == 87) && EnumHas(enums.seqId, uint16_t(word0 - 1)))
		name = enums.seqId.at(uint16_t(word0 - 1));

	std::string format = row->second.macroName + row->second.argumentFormat;
	// Without a name the first argument is the number word0 - 1; a name slot
	// then prints it as a number too.
	const bool named = !name.empty();
	// Only a slot written "(%s," is switched. CS_LIGHT_SETTING's hex slot keeps its format, so a
	// word0 of 3 prints 0x02 there.
	if (!named)
		format = ReplaceAll(format, "(%s,", "(%i,");
	// Generic on its first value, so one argument list serves both a name and a number. word1 to
	// word3 cover the same bytes as long0's low half and long1, so those longs are not passed
	// again; long2 onward print as signed numbers.
	const auto rest = [&](auto first) {
		return FormatString(format.c_str(), first, word1, word2, word3, int32_t(long2), int32_t(long3),
		                    int32_t(long4), int32_t(long5), int32_t(long6), int32_t(long7),
		                    int32_t(long8), int32_t(long9), int32_t(long10), int32_t(long11));
	};
	if (named)
		return rest(name.c_str());
	// Example: id 86 with word0 5 and no name for 4 prints CS_START_SEQ(4, ...).
	return rest(int32_t(word0) - 1);
}

size_t CutsceneKavSubCommandEntry_GenericCmd::RawSize() const
{
	return 48;
}

CutsceneKavCommand_GenericCmd::CutsceneKavCommand_GenericCmd(CutsceneData data, int64_t bodyOffset,
                                                             uint32_t id)
	: CutsceneCommand(data, bodyOffset)
{
	commandID = id;
	// The id reaches each entry as ReadEntries' extra argument.
	ReadEntries<CutsceneKavSubCommandEntry_GenericCmd>(data, bodyOffset, 48, id);
}

std::string CutsceneKavCommand_GenericCmd::RenderListMacro() const
{
	const auto& table = CutsceneKavMacroTable();
	const auto row = table.find(int32_t(commandID));
	// The list macro is the row's macro name with _LIST appended, such as CS_MISC_LIST(2); ids
	// without a row print in hex.
	if (row != table.end())
		return FormatString("%s_LIST(%i)", row->second.macroName.c_str(), numEntries);
	return FormatString("CS_UNK_DATA_LIST(0x%X, %i)", commandID, numEntries);
}

// Rumble

CutsceneKavSubCommandEntry_Rumble::CutsceneKavSubCommandEntry_Rumble(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  byte6(ReadUInt8(data, offset + 6)),
	  byte7(ReadUInt8(data, offset + 7)),
	  byte8(ReadUInt8(data, offset + 8)),
	  byte9(ReadUInt8(data, offset + 9)),
	  byte10(ReadUInt8(data, offset + 10))
{
}

// byte6 and byte7 are word3's two halves, so word3 itself is not printed. Byte 11 is never read,
// though RawSize covers it.
std::string CutsceneKavSubCommandEntry_Rumble::RenderBody() const
{
	return FormatString("CS_RUMBLE_CONTROLLER(%i, %i, %i, %i, %i, %i, 0x%02X, 0x%02X)", word0, word1,
	                    word2, byte6, byte7, byte8, byte9, byte10);
}

size_t CutsceneKavSubCommandEntry_Rumble::RawSize() const
{
	return 12;
}

CutsceneKavCommand_Rumble::CutsceneKavCommand_Rumble(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneKavSubCommandEntry_Rumble>(data, bodyOffset, 12);
}

std::string CutsceneKavCommand_Rumble::RenderListMacro() const
{
	return FormatString("CS_RUMBLE_CONTROLLER_LIST(%i)", numEntries);
}

// Text

std::string CutsceneKavSubCommandEntry_Text::RenderBody() const
{
	const EnumNameTables& enums = CutsceneEnumNames();
	// word3 holds the text type. 0xFFFF marks an empty slot that prints only word1 and word2, and
	// type 2 gets the action macro only when word0 has a pellucaSongActionId name.
	if (word3 == 0xFFFF)
		return FormatString("CS_TEXT_NONE(%i, %i)", word1, word2);
	if (word3 == 2 && EnumHas(enums.pellucaSongActionId, word0))
		return FormatString("CS_TEXT_PELLUCA_ACTION(%s, %i, %i, 0x%X)",
		                    enums.pellucaSongActionId.at(word0).c_str(), word1, word2, word4);
	// Otherwise the type prints by its textType name when it has one, or else as a number.
	if (EnumHas(enums.textType, word3))
		return FormatString("CS_TEXT(0x%X, %i, %i, %s, 0x%X, 0x%X)", word0, word1, word2,
		                    enums.textType.at(word3).c_str(), word4, word5);
	return FormatString("CS_TEXT(0x%X, %i, %i, %i, 0x%X, 0x%X)", word0, word1, word2, word3, word4, word5);
}

CutsceneKavCommand_Text::CutsceneKavCommand_Text(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneKavSubCommandEntry_Text>(data, bodyOffset, 12);
}

std::string CutsceneKavCommand_Text::RenderListMacro() const
{
	return FormatString("CS_TEXT_LIST(%i)", numEntries);
}

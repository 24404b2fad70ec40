/*
 * Title B's cutscene commands. Generic commands hold 8-byte entries whose id selects a macro row
 * and, for some ids, a name table for word0. Actor cues, sequence fade-outs, rumble, text and
 * general transitions each read fixed-size entries through ReadEntries. Spline commands read
 * header-led groups of camera and misc points until a word of 0xFFFF, then a footer, keeping
 * spline and point tallies for RawSize. Names come from the configuration's enum tables, and
 * numbers print when a value has none.
 */
#include "OtherStructs/CutsceneVQ_Commands.h"

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"

const CutsceneMacroTable& CutsceneVQMacroTable()
{
	// Built once, on the first call. Formats take up to four values: a name or number, then word1
	// to word3. Rows with three slots leave word3 out.
	static const CutsceneMacroTable table = {
		{150, {"CS_MISC", "(%s, %i, %i, %i)"}},
		{151, {"CS_LIGHT_SETTING", "(0x%02X, %i, %i)"}},
		{152, {"CS_TRANSITION", "(%s, %i, %i)"}},
		{153, {"CS_MOTION_BLUR", "(%s, %i, %i)"}},
		{154, {"CS_GIVE_TATL", "(%s, %i, %i)"}},
		{300, {"CS_START_SEQ", "(%s, %i, %i)"}},
		{301, {"CS_STOP_SEQ", "(%s, %i, %i, %i)"}},
		{302, {"CS_START_AMBIENCE", "(0x%04X, %i, %i)"}},
		{303, {"CS_FADE_OUT_AMBIENCE", "(0x%04X, %i, %i)"}},
		{304, {"CS_SFX_REVERB_INDEX_2", "(0x%04X, %i, %i)"}},
		{305, {"CS_SFX_REVERB_INDEX_1", "(0x%04X, %i, %i)"}},
		{306, {"CS_MODIFY_SEQ", "(%s, %i, %i)"}},
		{350, {"CS_DESTINATION", "(%s, %i, %i)"}},
		{351, {"CS_CHOOSE_CREDITS_SCENES", "(%s, %i, %i)"}},
	};
	return table;
}

// Actor cues

std::string CutsceneVQSubCommandEntry_ActorCue::RenderBody() const
{
	const std::string rest = RenderCueArguments();
	// Id 200 is the player's list, whose first field prints by its playerCueId name.
	if (commandID == 200)
		return "CS_PLAYER_CUE(" + EnumNameOrEmpty(CutsceneEnumNames().playerCueId, word0) + ", " + rest + ")";
	return FormatString("CS_ACTOR_CUE(%i, ", word0) + rest + ")";
}

CutsceneVQCommand_ActorCue::CutsceneVQCommand_ActorCue(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneVQSubCommandEntry_ActorCue>(data, bodyOffset, 48);
}

std::string CutsceneVQCommand_ActorCue::RenderListMacro() const
{
	const auto& names = CutsceneEnumNames().cmd;
	if (commandID == 200)
		return FormatString("CS_PLAYER_CUE_LIST(%i)", numEntries);
	if (EnumHas(names, commandID & 0xFFFF))
		return FormatString("CS_ACTOR_CUE_LIST(%s, %i)", names.at(commandID & 0xFFFF).c_str(), numEntries);
	return FormatString("CS_ACTOR_CUE_LIST(0x%03X, %i)", commandID, numEntries);
}

// Sequence fade-out

CutsceneSubCommandEntry_FadeOutSeq::CutsceneSubCommandEntry_FadeOutSeq(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset), long2(ReadUInt32BE(data, offset + 8))
{
}

// long2 is read but not printed. The line shows word0 by name or number, then word1 and word2.
std::string CutsceneSubCommandEntry_FadeOutSeq::RenderBody() const
{
	const auto& names = CutsceneEnumNames().fadeOutSeqPlayer;
	if (EnumHas(names, word0))
		return FormatString("CS_FADE_OUT_SEQ(%s, %i, %i)", names.at(word0).c_str(), word1, word2);
	return FormatString("CS_FADE_OUT_SEQ(%i, %i, %i)", word0, word1, word2);
}

size_t CutsceneSubCommandEntry_FadeOutSeq::RawSize() const
{
	return 12;
}

CutsceneVQCommand_FadeOutSeq::CutsceneVQCommand_FadeOutSeq(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneSubCommandEntry_FadeOutSeq>(data, bodyOffset, 12);
}

std::string CutsceneVQCommand_FadeOutSeq::RenderListMacro() const
{
	return FormatString("CS_FADE_OUT_SEQ_LIST(%i)", numEntries);
}

// Generic commands

CutsceneVQSubCommandEntry_GenericCmd::CutsceneVQSubCommandEntry_GenericCmd(CutsceneData data,
                                                                           int64_t offset, uint32_t id)
	: CutsceneSubCommandEntry(data, offset)
{
	// Entries hold only the base words, 8 bytes in all. The id picks the table row and name table
	// in RenderBody.
	commandID = id;
}

std::string CutsceneVQSubCommandEntry_GenericCmd::RenderBody() const
{
	const auto& table = CutsceneVQMacroTable();
	const auto row = table.find(int32_t(commandID));
	// Ids without a row print word0 in hex and the other words as numbers.
	if (row == table.end())
		return FormatString("CS_UNK_DATA(0x%02X, %i, %i, %i)", word0, word1, word2, word3);

	const EnumNameTables& enums = CutsceneEnumNames();
	// An empty string stands for no name, so a value missing from its table falls through to the
	// numeric path below.
	const auto nameFrom = [&](const std::map<uint16_t, std::string>& names, uint32_t key) {
		return EnumHas(names, key) ? names.at(uint16_t(key)) : std::string();
	};
	std::string name;
	switch (commandID)
	{
	case 150: name = nameFrom(enums.miscType, word0); break;
	case 152: name = nameFrom(enums.transitionType, word0); break;
	case 153: name = nameFrom(enums.motionBlurType, word0); break;
	case 306: name = nameFrom(enums.modifySeqType, word0); break;
	case 350: name = nameFrom(enums.destinationType, word0); break;
	case 351: name = nameFrom(enums.chooseCreditsSceneType, word0); break;
	case 300:
	// Sequence ids are keyed by word0 - 1 in 16 bits, so a word0 of 0 looks up 0xFFFF.
	case 301: name = nameFrom(enums.seqId, uint16_t(word0 - 1)); break;
	// Id 154 always gets a name, so it never reaches the numeric path.
	case 154: name = word0 != 0 ? "true" : "false"; break;
	default: break;
	}

	std::string format = row->second.macroName + row->second.argumentFormat;
	if (!name.empty())
		return FormatString(format.c_str(), name.c_str(), word1, word2, word3);
	// Without a name a name slot prints the number.
	format = ReplaceAll(format, "(%s,", "(%i,");
	// Ids 151, 300 and 301 print word0 - 1 when unnamed. 151's hex slot is never switched, so a
	// word0 of 3 prints 0x02, while slots written 0x%04X print word0 unchanged.
	const bool lessOne = commandID == 151 || commandID == 300 || commandID == 301;
	const int32_t first = lessOne ? int32_t(word0) - 1 : int32_t(word0);
	return FormatString(format.c_str(), first, word1, word2, word3);
}

CutsceneVQCommand_GenericCmd::CutsceneVQCommand_GenericCmd(CutsceneData data, int64_t bodyOffset,
                                                           uint32_t id)
	: CutsceneCommand(data, bodyOffset)
{
	commandID = id;
	// 8-byte entries, each given the id.
	ReadEntries<CutsceneVQSubCommandEntry_GenericCmd>(data, bodyOffset, 8, id);
}

std::string CutsceneVQCommand_GenericCmd::RenderListMacro() const
{
	const auto& table = CutsceneVQMacroTable();
	const auto row = table.find(int32_t(commandID));
	if (row != table.end())
		return FormatString("%s_LIST(%i)", row->second.macroName.c_str(), numEntries);
	// Ids without a row print in hex, with their count.
	return FormatString("CS_UNK_DATA_LIST(0x%X, %i)", commandID, numEntries);
}

// Not implemented

CutsceneSubCommandEntry_NonImplemented::CutsceneSubCommandEntry_NonImplemented(CutsceneData data,
                                                                               int64_t offset)
	: CutsceneSubCommandEntry(data, offset)
{
}

// Entries are the base 8-byte kind and the command keeps the base list macro, so both print as raw
// CMD_HH and CMD_W words.
CutsceneVQCommand_NonImplemented::CutsceneVQCommand_NonImplemented(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneSubCommandEntry_NonImplemented>(data, bodyOffset, 8);
}

// Rumble

CutsceneVQSubCommandEntry_Rumble::CutsceneVQSubCommandEntry_Rumble(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  byte6(ReadUInt8(data, offset + 6)),
	  byte7(ReadUInt8(data, offset + 7)),
	  byte8(ReadUInt8(data, offset + 8))
{
}

// byte6 and byte7 are word3's halves. Bytes 9 to 11 are not read, but RawSize steps over them.
// word0 prints by its rumbleType name or in hex.
std::string CutsceneVQSubCommandEntry_Rumble::RenderBody() const
{
	const auto& names = CutsceneEnumNames().rumbleType;
	if (EnumHas(names, word0))
		return FormatString("CS_RUMBLE(%s, %i, %i, 0x%02X, 0x%02X, 0x%02X)", names.at(word0).c_str(), word1,
		                    word2, byte6, byte7, byte8);
	return FormatString("CS_RUMBLE(0x%04X, %i, %i, 0x%02X, 0x%02X, 0x%02X)", word0, word1, word2, byte6,
	                    byte7, byte8);
}

size_t CutsceneVQSubCommandEntry_Rumble::RawSize() const
{
	return 12;
}

CutsceneVQCommand_Rumble::CutsceneVQCommand_Rumble(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneVQSubCommandEntry_Rumble>(data, bodyOffset, 12);
}

std::string CutsceneVQCommand_Rumble::RenderListMacro() const
{
	return FormatString("CS_RUMBLE_LIST(%i)", numEntries);
}

// Text

std::string CutsceneVQSubCommandEntry_Text::RenderBody() const
{
	const auto& actions = CutsceneEnumNames().pellucaSongActionId;
	// word3 is the text type. 0xFFFF is an empty slot with only word1 and word2, and type 2 uses
	// the action macro only when word0 has a name.
	if (word3 == 0xFFFF)
		return FormatString("CS_TEXT_NONE(%i, %i)", word1, word2);
	if (word3 == 2 && EnumHas(actions, word0))
		return FormatString("CS_TEXT_PELLUCA_ACTION(%s, %i, %i, 0x%X)", actions.at(word0).c_str(), word1,
		                    word2, word4);
	const char* typed = nullptr;
	// Types 0, 1 and 3 share one argument list under their own macros, and types 4 and 5 drop
	// word5. Type 2 without a name falls through to CS_TEXT.
	switch (word3)
	{
	case 0: typed = "CS_TEXT_DEFAULT"; break;
	case 1: typed = "CS_TEXT_TYPE_1"; break;
	case 3: typed = "CS_TEXT_TYPE_3"; break;
	case 4: return FormatString("CS_TEXT_BOSSES_REMAINS(0x%X, %i, %i, 0x%X)", word0, word1, word2, word4);
	case 5: return FormatString("CS_TEXT_ALL_NORMAL_MASKS(0x%X, %i, %i, 0x%X)", word0, word1, word2, word4);
	default: break;
	}
	if (typed != nullptr)
		return FormatString("%s(0x%X, %i, %i, 0x%X, 0x%X)", typed, word0, word1, word2, word4, word5);
	// Other types have no macro of their own: every word, the type included.
	return FormatString("CS_TEXT(0x%X, %i, %i, %i, 0x%X, 0x%X)", word0, word1, word2, word3, word4, word5);
}

CutsceneVQCommand_Text::CutsceneVQCommand_Text(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneVQSubCommandEntry_Text>(data, bodyOffset, 12);
}

std::string CutsceneVQCommand_Text::RenderListMacro() const
{
	return FormatString("CS_TEXT_LIST(%i)", numEntries);
}

// General transitions

CutsceneSubCommandEntry_TransitionGeneral::CutsceneSubCommandEntry_TransitionGeneral(CutsceneData data,
                                                                                     int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  byte6(ReadUInt8(data, offset + 6)),
	  byte7(ReadUInt8(data, offset + 7)),
	  byte8(ReadUInt8(data, offset + 8)),
	  byte9(ReadUInt8(data, offset + 9)),
	  byte10(ReadUInt8(data, offset + 10)),
	  byte11(ReadUInt8(data, offset + 11))
{
}

// Prints word0 by name or in hex, then word1, word2 and bytes 6 to 8. Bytes 9 to 11 are read but
// not printed.
std::string CutsceneSubCommandEntry_TransitionGeneral::RenderBody() const
{
	const auto& names = CutsceneEnumNames().transitionGeneralType;
	if (EnumHas(names, word0))
		return FormatString("CS_TRANSITION_GENERAL(%s, %i, %i, %i, %i, %i)", names.at(word0).c_str(), word1,
		                    word2, byte6, byte7, byte8);
	return FormatString("CS_TRANSITION_GENERAL(0x%02X, %i, %i, %i, %i, %i)", word0, word1, word2, byte6,
	                    byte7, byte8);
}

size_t CutsceneSubCommandEntry_TransitionGeneral::RawSize() const
{
	return 12;
}

CutsceneVQCommand_TransitionGeneral::CutsceneVQCommand_TransitionGeneral(CutsceneData data,
                                                                         int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	ReadEntries<CutsceneSubCommandEntry_TransitionGeneral>(data, bodyOffset, 12);
}

std::string CutsceneVQCommand_TransitionGeneral::RenderListMacro() const
{
	return FormatString("CS_TRANSITION_GENERAL_LIST(%i)", numEntries);
}

// Splines

CutsceneSubCommandEntry_SplineHeader::CutsceneSubCommandEntry_SplineHeader(CutsceneData data, int64_t offset)
	: CutsceneSubCommandEntry(data, offset)
{
}

// A header's word0 is its point count n, which the spline command reads.
std::string CutsceneSubCommandEntry_SplineHeader::RenderBody() const
{
	return FormatString("CS_CAM_SPLINE(0x%04X, 0x%04X, 0x%04X, 0x%04X)", word0, word1, word2, word3);
}

// byte0 is word0's high byte and names the interpolation. word5, the last word of the 12 bytes,
// names what the point is relative to.
CutsceneSubCommandEntry_SplineCamPoint::CutsceneSubCommandEntry_SplineCamPoint(CutsceneData data,
                                                                               int64_t offset)
	: CutsceneSubCommandEntry(data, offset),
	  byte0(ReadUInt8(data, offset)),
	  byte1(ReadUInt8(data, offset + 1)),
	  word4(ReadUInt16BE(data, offset + 8)),
	  word5(ReadUInt16BE(data, offset + 10))
{
}

std::string CutsceneSubCommandEntry_SplineCamPoint::RenderBody() const
{
	const EnumNameTables& enums = CutsceneEnumNames();
	// Both names go through EnumNameRequired with their table's name, unlike the optional lookups
	// elsewhere.
	const std::string interp = EnumNameRequired("csSplineInterpType", enums.csSplineInterpType, byte0);
	const std::string relTo = EnumNameRequired("csSplineRelTo", enums.csSplineRelTo, word5);
	return FormatString("CS_CAM_POINT(%s, 0x%02X, 0x%04X, 0x%04X, 0x%04X, 0x%04X, %s)", interp.c_str(), byte1,
	                    word1, word2, word3, word4, relTo.c_str());
}

// Two of these follow each header per point, which makes 24 of the 32 bytes per point.
size_t CutsceneSubCommandEntry_SplineCamPoint::RawSize() const
{
	return 12;
}

CutsceneSubCommandEntry_SplineMiscPoint::CutsceneSubCommandEntry_SplineMiscPoint(CutsceneData data,
                                                                                 int64_t offset)
	: CutsceneSubCommandEntry(data, offset)
{
}

// 8 bytes each, one per point, placed after all the camera points.
std::string CutsceneSubCommandEntry_SplineMiscPoint::RenderBody() const
{
	return FormatString("CS_CAM_MISC(0x%04X, 0x%04X, 0x%04X, 0x%04X)", word0, word1, word2, word3);
}

// Uses the protected default base constructor, since word2 and word3 are read only when they are
// present.
CutsceneSubCommandEntry_SplineFooter::CutsceneSubCommandEntry_SplineFooter(CutsceneData data, int64_t offset)
{
	word0 = ReadUInt16BE(data, offset);
	word1 = ReadUInt16BE(data, offset + 2);
	// The two words after the footer belong to what follows; a footer that
	// ends the data still reads.
	if (DataHasRange(data.size(), offset + 4, 4))
	{
		word2 = ReadUInt16BE(data, offset + 4);
		word3 = ReadUInt16BE(data, offset + 6);
	}
	// A footer must begin 0xFFFF, 0x0004; any other words raise InvalidExtractedData.
	if (word0 != 0xFFFF || word1 != 0x0004)
		RAISE_ERROR(WarningType::InvalidExtractedData, "Invalid Spline Footer",
		            FormatString("Invalid Spline footer. Was expecting 0xFFFF, 0x0004. Got 0x%04X, 0x%04X",
		                         word0, word1));
}

std::string CutsceneSubCommandEntry_SplineFooter::RenderBody() const
{
	return "CS_CAM_END()";
}

size_t CutsceneSubCommandEntry_SplineFooter::RawSize() const
{
	// Only the footer's own two words count, though up to four more are read.
	return 4;
}

CutsceneVQCommand_Spline::CutsceneVQCommand_Spline(CutsceneData data, int64_t bodyOffset)
	: CutsceneCommand(data, bodyOffset)
{
	int64_t offset = bodyOffset + 4;
	// numEntries is not used here: groups run until a leading word of 0xFFFF, which the footer
	// then reads. A body that starts with 0xFFFF gives a footer alone.
	while (ReadUInt16BE(data, offset) != 0xFFFF)
	{
		auto header = std::make_unique<CutsceneSubCommandEntry_SplineHeader>(data, offset);
		// Widened to 32 bits, so 2 * points and the byte count below cannot wrap.
		const uint32_t points = header->word0;
		// 8 header bytes, then 2n camera points of 12 bytes and n misc points of 8.
		RequireCutsceneRecords(data, offset, 1, 8 + uint64_t(points) * 32);
		// These tallies feed RawSize, since the entries here differ in size.
		splineCount++;
		pointCount += points;
		entries.push_back(std::move(header));
		// Example: n = 2 takes 8 + 4 * 12 + 2 * 8 = 72 bytes and adds 7 entries.
		offset += 8;
		for (uint32_t i = 0; i < 2 * points; i++, offset += 12)
			entries.push_back(std::make_unique<CutsceneSubCommandEntry_SplineCamPoint>(data, offset));
		for (uint32_t i = 0; i < points; i++, offset += 8)
			entries.push_back(std::make_unique<CutsceneSubCommandEntry_SplineMiscPoint>(data, offset));
	}
	entries.push_back(std::make_unique<CutsceneSubCommandEntry_SplineFooter>(data, offset));
}

std::string CutsceneVQCommand_Spline::RenderListMacro() const
{
	// Prints numEntries as read, not the number of groups.
	return FormatString("CS_CAM_SPLINE_LIST(%i)", numEntries);
}

size_t CutsceneVQCommand_Spline::RawSize() const
{
	// Example: one spline of 2 points gives 32 * 2 + 8 + 12 = 84.
	return 32 * size_t(pointCount) + 8 * size_t(splineCount) + 12;
}

/*
 * Reads a cutscene as a count, an end frame and a run of commands, and writes it back as
 * CS_BEGIN_CUTSCENE, each command's own source and CS_END. Each id becomes a command object from
 * one of two tables, picked by the current game title. ParseRawData must run first, because
 * RawSize and RenderBody work only from the commands it keeps. Each command's RawSize is also what
 * moves the read position on to the next id.
 */
#include "scenes/ZCutscene.h"

#include <algorithm>
#include <cstdio>

#include "OtherStructs/CutsceneKav_Commands.h"
#include "OtherStructs/CutsceneVQ_Commands.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// Without a Globals singleton this is false, so the Kav table and the 8-byte end marker are used.
bool CurrentTitleIsVQ()
{
	return Globals::singleton != nullptr && Globals::singleton->gameTitle == GameTitle::VQ;
}

// Both bounds are inclusive: with {100, 149}, the ids 100 and 149 match and 150 does not.
bool InRanges(uint32_t id, std::initializer_list<std::pair<uint32_t, uint32_t>> ranges)
{
	return std::any_of(ranges.begin(), ranges.end(),
	                   [id](const auto& range) { return id >= range.first && id <= range.second; });
}

// The smallest command is 8 bytes (its id and count), which bounds how many a
// damaged count can name.
constexpr size_t kSmallestCommandSize = 8;
}  // namespace

ZCutscene::ZCutscene(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
}

ZCutscene::~ZCutscene() = default;

// Never returns null, because an id that no branch names becomes a generic command that keeps the
// id. None of the single ids tested here falls inside the actor-cue ranges, so the order of the
// tests does not change the result.
std::unique_ptr<CutsceneCommand> ZCutscene::CreateCommandVQ(CutsceneData data, uint32_t id, int64_t bodyOffset)
{
	if (id == 10)
		return std::make_unique<CutsceneVQCommand_Text>(data, bodyOffset);
	if (id == 90)
		return std::make_unique<CutsceneVQCommand_Spline>(data, bodyOffset);
	if (IsVQActorCueId(id))
		return std::make_unique<CutsceneVQCommand_ActorCue>(data, bodyOffset);
	if (id == 155)
		return std::make_unique<CutsceneVQCommand_TransitionGeneral>(data, bodyOffset);
	if (id == 156)
		return std::make_unique<CutsceneVQCommand_FadeOutSeq>(data, bodyOffset);
	if (id == 157)
		return std::make_unique<CutsceneCommand_Time>(data, bodyOffset);
	if (id == 400)
		return std::make_unique<CutsceneVQCommand_Rumble>(data, bodyOffset);
	return std::make_unique<CutsceneVQCommand_GenericCmd>(data, bodyOffset, id);
}

bool ZCutscene::IsVQActorCueId(uint32_t id)
{
	return InRanges(id, {{100, 149}, {200, 201}, {450, 599}});
}

bool ZCutscene::IsKavActorCueId(uint32_t id)
{
	return id == 10 || id == 57 || id == 58 || id == 60 || id == 72 || id == 93 || id == 94 || id == 110 ||
	       id == 111 || id == 123 ||
	       InRanges(id, {{14, 18}, {23, 25}, {29, 31}, {34, 44}, {46, 55}, {62, 70}, {74, 85}, {88, 90},
	                     {105, 108}, {114, 121}, {125, 139}, {141, 144}});
}

// No id appears both in the switch and in the actor-cue list, so each id matches at most one of
// them.
std::unique_ptr<CutsceneCommand> ZCutscene::CreateCommandKav(CutsceneData data, uint32_t id, int64_t bodyOffset)
{
	switch (id)
	{
	case 1:
	case 2:
	case 5:
	case 6: return std::make_unique<CutsceneKavCommand_GenericCameraCmd>(data, bodyOffset);
	case 7:
	case 8: return nullptr;
	case 9: return std::make_unique<CutsceneKavCommand_Rumble>(data, bodyOffset);
	case 19: return std::make_unique<CutsceneKavCommand_Text>(data, bodyOffset);
	case 45: return std::make_unique<CutsceneKavCommand_Transition>(data, bodyOffset);
	case 140: return std::make_unique<CutsceneCommand_Time>(data, bodyOffset);
	case 1000: return std::make_unique<CutsceneKavCommand_Destination>(data, bodyOffset);
	default: break;
	}
	if (IsKavActorCueId(id))
		return std::make_unique<CutsceneKavCommand_ActorCue>(data, bodyOffset);
	// 3, 4, 86, 87, 124 have macros; every other id is unknown data.
	return std::make_unique<CutsceneKavCommand_GenericCmd>(data, bodyOffset, id);
}

void ZCutscene::ParseRawData()
{
	ZResource::ParseRawData();
	const std::vector<uint8_t>& bytes = parent->GetFileBytes();
	const CutsceneData data(bytes);
	const int64_t start = rawDataIndex;

	numCommands = ReadInt32BE(data, start);
	// Cleared so that parsing again replaces the commands instead of adding to them.
	commands.clear();
	endFrame = ReadInt32BE(data, start + 4);

	int64_t position = start + 8;
	// Caps the reservation by how many 8-byte commands fit after the header. With 0x100 bytes and
	// the list at 0x40, position is 0x48 and room is (0x100 - 0x48) / 8 = 23, so a count of 1000
	// reserves 23. A negative count reserves nothing, and the loop below does not run.
	const size_t room = (bytes.size() - std::min<size_t>(bytes.size(), size_t(position))) / kSmallestCommandSize;
	commands.reserve(std::min<size_t>(size_t(std::max(numCommands, 0)), room));

	const int32_t verbosity = Globals::singleton != nullptr ? Globals::singleton->verboseLevel : 0;
	for (int32_t i = 0; i < numCommands; i++)
	{
		const uint32_t id = ReadUInt32BE(data, position);
		// The end marker stops the loop before numCommands is reached, and the marker is not kept
		// as a command.
		if (id == 0xFFFFFFFF)
			break;
		if (verbosity >= 2)
			std::printf("Cutscene Command: 0x%X (%i)\n", id, id);
		position += 4;

		std::unique_ptr<CutsceneCommand> command =
			CurrentTitleIsVQ() ? CreateCommandVQ(data, id, position) : CreateCommandKav(data, id, position);
		// Only the Kav ids 7 and 8 reach this branch. They are reported and kept as a
		// not-implemented command read at the body, so the position still advances by its size.
		if (command == nullptr)
		{
			REPORT_RESOURCE_WARNING(
				WarningType::NotImplemented, parent, this, rawDataIndex, "Cutscene command not implemented",
				FormatString("Command ID: 0x%X\nIndex: %d\ncurrentPtr-rawDataIndex: 0x%X", id, i,
			                 uint32_t(position - start)));
			command = std::make_unique<CutsceneVQCommand_NonImplemented>(data, position);
		}
		command->AssignCommandId(id);

		// For a command whose id sits at 0x10 and whose size is 0x30, the body starts at 0x14 and
		// the next id is read at 0x14 + 0x2C = 0x40.
		const size_t size = command->RawSize();
		if (verbosity >= 2)
			std::printf("\t Command size: 0x%zX (%zu)\n", size, size);
		// The size counts the id, which lies before the body.
		position += int64_t(size) - 4;
		commands.push_back(std::move(command));
	}
}

DeclarationRecord* ZCutscene::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	// The default name names the declaration only.
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	// The declaration is added with an item count of 0, and the static mode is copied only when
	// the file returns a record.
	DeclarationRecord* record = parent->AddArrayDeclaration(rawDataIndex, DeclAlignment(), RawSize(),
	                                                        GetSourceTypeName(), declName, 0, body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZCutscene::RenderBody()
{
	// The count printed is the number of commands kept, which is lower than numCommands when the
	// end marker came first.
	std::string text = FormatString("    CS_BEGIN_CUTSCENE(%zu, %i),\n", commands.size(), endFrame);
	for (const auto& command : commands)
		text += "    " + command->RenderSource();
	text += "    CS_END(),";
	return text;
}

std::string ZCutscene::GetSourceTypeName() const
{
	return "CutsceneData";
}

ZResourceType ZCutscene::GetResourceType() const
{
	return ZResourceType::Cutscene;
}

size_t ZCutscene::RawSize() const
{
	size_t size = 8;
	for (const auto& command : commands)
		size += command->RawSize();
	// Starting from 8 for the count and end frame, two commands of 0x10 bytes each give 8 + 0x20 +
	// 8 = 0x30 under Kav and 0x2C under VQ.
	return size + (CurrentTitleIsVQ() ? 4 : 8);
}

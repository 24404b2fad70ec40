/*
 * Parses and declares the scene commands whose data is a list: rooms, entrances, exits, paths and
 * minimap entries. The room list command builds a RomFile resource from paramByte entries and
 * stores that count on the owning room, and the minimap command later reads that count as its own
 * entry count. Entrance, exit and path lists carry no length. Their DeclareReferences puts a
 * placeholder at the list start, ParseRawDataLate measures the distance to the next declaration,
 * and ResolveLateReferences declares the measured array. So the placeholder pass must run before
 * the late parse, and the late parse before resolving.
 */
#include "ZRoom/Commands/SceneListCommands.h"

#include <algorithm>

#include "ZRoom/Commands/ReadEntryList.h"
#include "ZRoom/ZRoom.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

namespace
{
// Indices in this range look up specialEntranceNames: 0x7FF9 maps to element 0 and 0x7FFF to
// element 6.
constexpr uint16_t kFirstSpecialEntrance = 0x7FF9;
constexpr uint16_t kLastSpecialEntrance = 0x7FFF;

std::string EntranceTypeText()
{
	return IsTitleB() ? "EntranceEntry" : "Spawn";
}
}  // namespace

// If either name table is empty, every index is printed as hex. Otherwise a low index is looked up
// in entranceNames. For example, with three names, index 5 outside the special range, or a special
// index past the end of special, gives "0x0005"-style hex.
std::string EntranceNameText(uint16_t index)
{
	const ConfigSettings& config = Globals::singleton->config;
	const auto& names = config.entranceNames;
	const auto& special = config.specialEntranceNames;
	if (names.empty() || special.empty())
		return FormatString("0x%04X", index);
	if (index < names.size())
		return names[index];
	if (index >= kFirstSpecialEntrance && index <= kLastSpecialEntrance &&
	    static_cast<size_t>(index - kFirstSpecialEntrance) < special.size())
		return special[index - kFirstSpecialEntrance];
	return FormatString("0x%04X", index);
}

// Room list file

RomFile::RomFile(ZFile* nParent) : ZResource(nParent)
{
}

// Each room is 8 bytes: a big-endian start word and end word. The whole span is range-checked
// before reserve, so a bad count fails before any allocation. A count of 0 leaves rooms empty.
void RomFile::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	rooms.clear();
	if (numRooms == 0)
		return;
	RequireDataRange(data, rawDataIndex, static_cast<uint64_t>(numRooms) * 8);
	rooms.reserve(numRooms);
	for (uint32_t i = 0; i < numRooms; i++)
	{
		const int64_t at = static_cast<int64_t>(rawDataIndex) + i * 8;
		rooms.push_back(RomFileEntry{ReadUInt32BE(data, at), ReadUInt32BE(data, at + 4)});
	}
}

// Without a set name, one is built from the prefix and offset, e.g. prefix "x" at 0x1A0 gives
// "xRoomList0x0001A0". The array is 8 bytes per parsed room, with rooms.size() elements.
DeclarationRecord* RomFile::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	const std::string declName =
		name.empty() ? FormatString("%sRoomList0x%06X", prefix.c_str(), rawDataIndex) : name;
	return parent->AddArrayDeclaration(rawDataIndex, DeclAlign::Default, RawSize(), "RomFile",
	                                   declName, rooms.size(), body);
}

std::string RomFile::RenderBody()
{
	// The port links the rooms by name, so every room of the pass is listed,
	// whatever this list's own entries hold.
	std::string body;
	for (ZFile* file : Globals::singleton->parsedFiles)
	{
		for (const auto& res : file->GetResources())
		{
			if (res->GetResourceType() != ZResourceType::Room)
				continue;
			// Rows are joined by newlines, with none before the first row. The order follows
			// parsedFiles, then each file's resources.
			if (!body.empty())
				body += "\n";
			const char* roomName = res->GetName().c_str();
			body += FormatString("\t{ (uintptr_t)_%sSegmentRomStart, (uintptr_t)_%sSegmentRomEnd },",
			                     roomName, roomName);
		}
	}
	return body;
}

void RomFile::EmitSource(const std::string& prefix)
{
	// SetRoomList::DeclareReferences declares at this offset with an empty body; this call passes
	// the rendered room rows.
	AddOwnDeclaration(prefix, RenderBody());
}

std::string RomFile::GetSourceTypeName() const
{
	return "RomFile";
}

ZResourceType RomFile::GetResourceType() const
{
	// Being None rather than Room, a room list never appears among the rooms that RenderBody
	// lists.
	return ZResourceType::None;
}

size_t RomFile::RawSize() const
{
	return rooms.size() * 8;
}

// Room list

SetRoomList::SetRoomList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

// The file takes ownership of the RomFile through AddResource; the command keeps only the returned
// pointer. Setting roomCount here is what lets a later minimap command in the same list know how
// many entries to read.
void SetRoomList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	auto file = std::make_unique<RomFile>(parent);
	file->numRooms = paramByte;
	file->ExtractAtOffset(dataOffset);
	roomListFile = static_cast<RomFile*>(parent->AddResource(std::move(file)));
	if (owningRoom != nullptr)
		owningRoom->roomCount = paramByte;
}

void SetRoomList::DeclareReferences(const std::string& prefix)
{
	if (roomListFile != nullptr)
		roomListFile->AddOwnDeclaration(prefix, "");
}

std::string SetRoomList::RenderBody()
{
	// The count is taken from the parsed entries, or 0 when no list was made.
	const int count = roomListFile != nullptr ? static_cast<int>(roomListFile->rooms.size()) : 0;
	return FormatString("SCENE_CMD_ROOM_LIST(%i, %s)", count,
	                    NamePointer(paramWord, "RomFile").c_str());
}

uint8_t SetRoomList::GetCommandId() const
{
	return 0x04;
}

std::string SetRoomList::GetCommandStructName() const
{
	return "SCmdRoomList";
}

// Entrance list

SetEntranceList::SetEntranceList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetEntranceList::DeclareReferences(const std::string& prefix)
{
	// The placeholder marks the start, so that the late step can measure the list.
	if (dataOffset != 0)
		parent->AddPlaceholderDeclaration(
			dataOffset, FormatString("%sEntranceList0x%06X", prefix.c_str(), dataOffset));
}

void SetEntranceList::ParseRawDataLate()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Each entry is two bytes, so an odd distance drops the last byte, e.g. 7 bytes give 3
	// entries. A distance of 0 or 1 leaves the list empty.
	const uint64_t count = parent->DistanceToNextDeclaration(dataOffset) / 2;
	if (count == 0)
		return;
	RequireDataRange(data, dataOffset, count * 2);
	entrances.reserve(count);
	for (uint64_t i = 0; i < count; i++)
	{
		const int64_t at = static_cast<int64_t>(dataOffset) + static_cast<int64_t>(i) * 2;
		entrances.push_back(EntranceListEntry{ReadUInt8(data, at), ReadUInt8(data, at + 1)});
	}
}

void SetEntranceList::ResolveLateReferences(const std::string& prefix)
{
	if (entrances.empty())
		return;
	std::string body = JoinLines(entrances, [](const EntranceListEntry& e) {
		return FormatString("    { 0x%02X, 0x%02X },", e.value0, e.value1);
	});
	// Uses the same name as the placeholder, so both refer to one symbol at dataOffset. The
	// element type depends on the title.
	parent->AddArrayDeclaration(dataOffset, DeclAlign::Default, entrances.size() * 2,
	                            EntranceTypeText(),
	                            FormatString("%sEntranceList0x%06X", prefix.c_str(), dataOffset),
	                            entrances.size(), body);
}

std::string SetEntranceList::RenderBody()
{
	return FormatString("SCENE_CMD_ENTRANCE_LIST(%s)",
	                    NamePointer(paramWord, EntranceTypeText()).c_str());
}

uint8_t SetEntranceList::GetCommandId() const
{
	return 0x06;
}

std::string SetEntranceList::GetCommandStructName() const
{
	return "SCmdEntranceList";
}

// Exit list

SetExitList::SetExitList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetExitList::DeclareReferences(const std::string& prefix)
{
	// The placeholder marks the list start for the late measurement, as for entrances.
	if (dataOffset != 0)
		parent->AddPlaceholderDeclaration(
			dataOffset, FormatString("%sExitList_%06X", prefix.c_str(), dataOffset));
}

void SetExitList::ParseRawDataLate()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Exits are big-endian u16 entrance indices, two bytes each, so the count is half the measured
	// distance.
	const uint64_t count = parent->DistanceToNextDeclaration(dataOffset) / 2;
	if (count == 0)
		return;
	RequireDataRange(data, dataOffset, count * 2);
	exits.reserve(count);
	for (uint64_t i = 0; i < count; i++)
		exits.push_back(
			ReadUInt16BE(data, static_cast<int64_t>(dataOffset) + static_cast<int64_t>(i) * 2));
}

void SetExitList::ResolveLateReferences(const std::string& prefix)
{
	if (exits.empty())
		return;
	// Each index is printed by EntranceNameText: a configured name when one exists, otherwise hex.
	std::string body = JoinLines(exits, [](uint16_t index) {
		return FormatString("    %s,", EntranceNameText(index).c_str());
	});
	parent->AddArrayDeclaration(dataOffset, DeclAlign::Default, exits.size() * 2, "u16",
	                            FormatString("%sExitList_%06X", prefix.c_str(), dataOffset),
	                            exits.size(), body);
}

std::string SetExitList::RenderBody()
{
	return FormatString("SCENE_CMD_EXIT_LIST(%s)", NamePointer(paramWord, "u16").c_str());
}

uint8_t SetExitList::GetCommandId() const
{
	return 0x13;
}

std::string SetExitList::GetCommandStructName() const
{
	return "SCmdExitList";
}

// Path list

SetPathways::SetPathways(ZFile* nParent) : ZRoomCommand(nParent), pathwayList(nParent)
{
}

SetPathways::~SetPathways() = default;

void SetPathways::DeclareReferences(const std::string& prefix)
{
	if (dataOffset != 0)
		parent->AddPlaceholderDeclaration(
			dataOffset, FormatString("%sPathway_%06X", prefix.c_str(), dataOffset));
}

void SetPathways::ParseRawDataLate()
{
	// The distance is recorded before the null check, so measuredLength is set even when no list
	// is read.
	measuredLength = parent->DistanceToNextDeclaration(dataOffset);
	// A null pointer has no list: reading one at offset 0 would take the
	// command list's own bytes as paths.
	if (paramWord == 0)
		return;
	// Title B reads as many entries as fit before the next declaration; the
	// others read until an entry without points.
	if (IsTitleB())
		pathwayList.SetNumPaths(static_cast<uint32_t>(
			std::min<uint64_t>(measuredLength / PathwayEntry::kSize, UINT32_MAX)));
	// A path list the XML declares at the same offset lends its name, count and
	// settings; only a path resource can.
	if (const ZPath* declared = dynamic_cast<const ZPath*>(parent->FindResource(dataOffset)))
		pathwayList = *declared;
	// Extraction runs after any copy from a declared path, so it uses the declared list's count
	// and settings when one exists, and the measured count otherwise.
	pathwayList.ExtractAtOffset(dataOffset);
}

void SetPathways::ResolveLateReferences(const std::string& prefix)
{
	if (paramWord == 0)
		return;
	// The name matches the placeholder declared at dataOffset. The path list then declares its own
	// references before emitting its source.
	pathwayList.SetName(FormatString("%sPathway_%06X", prefix.c_str(), dataOffset));
	pathwayList.DeclareReferences(prefix);
	pathwayList.EmitSource(prefix);
}

std::string SetPathways::RenderBody()
{
	return FormatString("SCENE_CMD_PATH_LIST(%s)", NamePointer(paramWord, "Path").c_str());
}

uint8_t SetPathways::GetCommandId() const
{
	return 0x0D;
}

std::string SetPathways::GetCommandStructName() const
{
	return "SCmdPathList";
}

// Minimap list

SetMinimapList::SetMinimapList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetMinimapList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The header is 8 bytes: a segmented address word, then a u16 at +4. Masking drops the segment
	// byte, e.g. 0x02001234 gives offset 0x001234.
	listAddress = ReadUInt32BE(data, dataOffset);
	listOffset = listAddress & 0xFFFFFF;
	headerValue = ReadUInt16BE(data, static_cast<int64_t>(dataOffset) + 4);

	// No room list before this command in the same list: no entries.
	const int32_t count = owningRoom != nullptr ? owningRoom->roomCount : -1;
	if (count <= 0)
		return;
	entries = ReadEntryList<MinimapRecord>(data, listOffset, static_cast<uint32_t>(count));
}

void SetMinimapList::DeclareReferences(const std::string& prefix)
{
	std::string body = JoinLines(entries, [](const MinimapRecord& e) {
		return FormatString("    { %s },", e.Text().c_str());
	});
	// The entry array is declared even when empty, with size and count 0. Its name uses
	// listOffset, which lets NamePointer on listAddress resolve to it in the header below.
	parent->AddArrayDeclaration(
		listOffset, DeclAlign::Default, entries.size() * MinimapRecord::kSize, "MinimapEntry",
		FormatString("%sMinimapEntryList0x%06X", prefix.c_str(), listOffset), entries.size(),
		body);
	// The 8-byte header body holds the entry list pointer and the u16 value read at +4.
	parent->AddDeclaration(dataOffset, DeclAlign::Default, 8, "MinimapList",
	                       FormatString("%sMinimapList0x%06X", prefix.c_str(), dataOffset),
	                       FormatString("\n\t%s, %d\n",
	                                    NamePointer(listAddress, "MinimapEntry").c_str(),
	                                    headerValue));
}

std::string SetMinimapList::RenderBody()
{
	return FormatString("SCENE_CMD_MINIMAP_INFO(%s)",
	                    NamePointer(paramWord, "MinimapList").c_str());
}

uint8_t SetMinimapList::GetCommandId() const
{
	return 0x1C;
}

std::string SetMinimapList::GetCommandStructName() const
{
	return "SCmdMinimapSettings";
}

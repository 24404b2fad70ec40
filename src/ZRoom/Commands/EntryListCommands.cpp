/*
 * Reads and prints room commands that point at lists of fixed-size records. Each ParseRawData
 * first runs ZRoomCommand::ParseRawData, which fills paramByte, paramWord and dataOffset, then
 * reads the entries from dataOffset in the parent file's bytes. DeclareReferences turns the parsed
 * entries into one array declaration in the parent file, named from the prefix and the offset.
 * RenderBody prints the scene command macro with the entry count and the name that paramWord
 * resolves to. Parsing must come first, because declaring and rendering both use the parsed
 * vectors.
 */
#include "ZRoom/Commands/EntryListCommands.h"

#include "ZRoom/Commands/ReadEntryList.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

namespace
{
std::string LightSettingsTypeText()
{
	// Both the array declaration and RenderBody call this helper, so the declared type and the
	// macro's pointer type always match.
	return IsTitleB() ? "LightSettings" : "EnvLightSettings";
}
}  // namespace

// Fields sit at their byte offsets in a 14-byte big-endian record. Byte 1 is not read, so value2
// starts at offset 2.
LightInfoEntry LightInfoEntry::Read(const std::vector<uint8_t>& data, uint32_t offset)
{
	LightInfoEntry e;
	// Widening to int64_t keeps at + 12 from wrapping when offset is near the top of the uint32_t
	// range.
	const int64_t at = offset;
	e.value0 = ReadUInt8(data, at);
	e.value2 = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
	e.value4 = static_cast<int16_t>(ReadUInt16BE(data, at + 4));
	e.value6 = static_cast<int16_t>(ReadUInt16BE(data, at + 6));
	e.value8 = ReadUInt8(data, at + 8);
	e.value9 = ReadUInt8(data, at + 9);
	e.value10 = ReadUInt8(data, at + 10);
	e.value11 = ReadUInt8(data, at + 11);
	e.value12 = static_cast<int16_t>(ReadUInt16BE(data, at + 12));
	return e;
}

std::string LightInfoEntry::Text() const
{
	// The last value keeps its sign when widened, so a negative one prints eight digits.
	return FormatString("0x%02X, { %i, %i, %i, { 0x%02X, 0x%02X, 0x%02X }, 0x%02X, 0x%04X }",
	                    value0, value2, value4, value6, value8, value9, value10, value11,
	                    static_cast<uint32_t>(static_cast<int32_t>(value12)));
}

// Reads a 16-byte record: four unsigned bytes, the actor number at offset 4, four signed words at
// offsets 6 to 12, and an unsigned word at offset 14.
TransitionActorEntry TransitionActorEntry::Read(const std::vector<uint8_t>& data, uint32_t offset)
{
	TransitionActorEntry e;
	const int64_t at = offset;
	e.value0 = ReadUInt8(data, at);
	e.value1 = ReadUInt8(data, at + 1);
	e.value2 = ReadUInt8(data, at + 2);
	e.value3 = ReadUInt8(data, at + 3);
	e.actorNum = ReadUInt16BE(data, at + 4);
	e.value6 = static_cast<int16_t>(ReadUInt16BE(data, at + 6));
	e.value8 = static_cast<int16_t>(ReadUInt16BE(data, at + 8));
	e.value10 = static_cast<int16_t>(ReadUInt16BE(data, at + 10));
	e.value12 = static_cast<int16_t>(ReadUInt16BE(data, at + 12));
	e.value14 = ReadUInt16BE(data, at + 14);
	return e;
}

std::string TransitionActorEntry::Text() const
{
	// The actor number is printed as its name through ActorNameText. The last word is printed as
	// four hex digits.
	return FormatString("%i, %i, %i, %i, %s, %i, %i, %i, %i, 0x%04X", value0, value1, value2,
	                    value3, ActorNameText(actorNum).c_str(), value6, value8, value10, value12,
	                    value14);
}

LightSettingsEntry LightSettingsEntry::Read(const std::vector<uint8_t>& data, uint32_t offset)
{
	LightSettingsEntry e;
	const int64_t at = offset;
	// The 18 raw bytes and two words at offsets 18 and 20 add up to kSize, which is 22.
	for (int i = 0; i < 18; i++)
		e.bytes[i] = ReadUInt8(data, at + i);
	e.value18 = ReadUInt16BE(data, at + 18);
	e.value20 = ReadUInt16BE(data, at + 20);
	return e;
}

std::string LightSettingsEntry::Text() const
{
	std::string text;
	// Every byte is followed by ", ", so the two words close the list without a trailing comma.
	for (uint8_t b : bytes)
		text += FormatString("0x%02X, ", b);
	text += FormatString("0x%04X, 0x%04X", value18, value20);
	return text;
}

// Five unsigned big-endian words at even offsets, which is 10 bytes.
MinimapRecord MinimapRecord::Read(const std::vector<uint8_t>& data, uint32_t offset)
{
	MinimapRecord e;
	const int64_t at = offset;
	e.value0 = ReadUInt16BE(data, at);
	e.value2 = ReadUInt16BE(data, at + 2);
	e.value4 = ReadUInt16BE(data, at + 4);
	e.value6 = ReadUInt16BE(data, at + 6);
	e.value8 = ReadUInt16BE(data, at + 8);
	return e;
}

std::string MinimapRecord::Text() const
{
	return FormatString("0x%04X, 0x%04X, 0x%04X, 0x%04X, 0x%04X", value0, value2, value4, value6,
	                    value8);
}

// Ids index the configured name list directly. With three names, id 5 falls outside the list and
// prints as "0x0005".
std::string ObjectNameText(uint16_t id)
{
	const std::vector<std::string>& names = Globals::singleton->config.objectNames;
	if (id < names.size())
		return names[id];
	return FormatString("0x%04X", id);
}

// Start positions

SetStartPositionList::SetStartPositionList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetStartPositionList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// With a zero count the method returns before the range check, so an empty list reads no bytes
	// and actors stays empty.
	if (paramByte == 0)
		return;
	// The whole list is range-checked once before any read. The product is taken in 64 bits so a
	// large count cannot wrap.
	RequireDataRange(data, dataOffset, static_cast<uint64_t>(paramByte) * ActorEntry::kSize);
	actors.reserve(paramByte);
	for (uint32_t i = 0; i < paramByte; i++)
		actors.push_back(ReadActorEntry(data, dataOffset + i * ActorEntry::kSize));
}

void SetStartPositionList::DeclareReferences(const std::string& prefix)
{
	// An empty list declares nothing, yet RenderBody still prints the name for paramWord.
	if (actors.empty())
		return;
	std::string body = JoinLines(actors, [](const ActorEntry& e) {
		return FormatString("    { %s },", ActorEntryText(e).c_str());
	});
	// Names differ in separator between commands. At dataOffset 0x1234 this gives
	// "<prefix>StartPositionList0x001234", while the object list gives
	// "<prefix>ObjectList_001234".
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, actors.size() * ActorEntry::kSize, "ActorEntry",
		FormatString("%sStartPositionList0x%06X", prefix.c_str(), dataOffset), actors.size(), body);
}

std::string SetStartPositionList::RenderBody()
{
	return FormatString("SCENE_CMD_SPAWN_LIST(%i, %s)", static_cast<int>(actors.size()),
	                    NamePointer(paramWord, "ActorEntry").c_str());
}

uint8_t SetStartPositionList::GetCommandId() const
{
	return 0x00;
}

std::string SetStartPositionList::GetCommandStructName() const
{
	return "SCmdSpawnList";
}

// Objects

SetObjectList::SetObjectList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetObjectList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The count is read from the command's second byte in the file, not taken from paramByte.
	const uint8_t count = ReadUInt8(data, static_cast<int64_t>(rawDataIndex) + 1);
	if (count == 0)
		return;
	RequireDataRange(data, dataOffset, static_cast<uint64_t>(count) * 2);
	objects.reserve(count);
	for (uint32_t i = 0; i < count; i++)
		objects.push_back(ReadUInt16BE(data, static_cast<int64_t>(dataOffset) + i * 2));
}

void SetObjectList::DeclareReferences(const std::string& prefix)
{
	if (objects.empty())
		return;
	std::string body = JoinLines(objects, [](uint16_t id) {
		return FormatString("    %s,", ObjectNameText(id).c_str());
	});
	parent->AddArrayDeclaration(dataOffset, DeclAlign::Default, objects.size() * 2, "s16",
	                            FormatString("%sObjectList_%06X", prefix.c_str(), dataOffset),
	                            objects.size(), body);
}

std::string SetObjectList::RenderBody()
{
	return FormatString("SCENE_CMD_OBJECT_LIST(%i, %s)", static_cast<int>(objects.size()),
	                    NamePointer(paramWord, "s16").c_str());
}

uint8_t SetObjectList::GetCommandId() const
{
	return 0x0B;
}

std::string SetObjectList::GetCommandStructName() const
{
	return "SCmdObjectList";
}

// Lights

SetLightList::SetLightList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetLightList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// The parameter byte is kept separately, and RenderBody prints it rather than the number of
	// entries read.
	lightCount = paramByte;
	lights = ReadEntryList<LightInfoEntry>(parent->GetFileBytes(), dataOffset, lightCount);
}

void SetLightList::DeclareReferences(const std::string& prefix)
{
	if (lights.empty())
		return;
	std::string body = JoinLines(lights, [](const LightInfoEntry& e) {
		return FormatString("\t{ %s },", e.Text().c_str());
	});
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, lights.size() * LightInfoEntry::kSize, "LightInfo",
		FormatString("%sLightInfo0x%06X", prefix.c_str(), dataOffset), lights.size(), body);
}

std::string SetLightList::RenderBody()
{
	return FormatString("SCENE_CMD_LIGHT_LIST(%i, %s)", lightCount,
	                    NamePointer(paramWord, "LightInfo").c_str());
}

uint8_t SetLightList::GetCommandId() const
{
	return 0x0C;
}

std::string SetLightList::GetCommandStructName() const
{
	return "SCmdLightList";
}

// Transition actors

SetTransitionActorList::SetTransitionActorList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetTransitionActorList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	transitionActors =
		ReadEntryList<TransitionActorEntry>(parent->GetFileBytes(), dataOffset, paramByte);
}

void SetTransitionActorList::DeclareReferences(const std::string& prefix)
{
	// Declared also when empty.
	std::string body = JoinLines(transitionActors, [](const TransitionActorEntry& e) {
		return FormatString("    { %s },", e.Text().c_str());
	});
	// With no entries, the array has size 0 and an empty body, but it still takes its name at
	// dataOffset.
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, transitionActors.size() * TransitionActorEntry::kSize,
		"TransitionActorEntry",
		FormatString("%sTransitionActorList_%06X", prefix.c_str(), dataOffset),
		transitionActors.size(), body);
}

std::string SetTransitionActorList::RenderBody()
{
	return FormatString("SCENE_CMD_TRANSITION_ACTOR_LIST(%i, %s)",
	                    static_cast<int>(transitionActors.size()),
	                    NamePointer(paramWord, "TransitionActorEntry").c_str());
}

uint8_t SetTransitionActorList::GetCommandId() const
{
	return 0x0E;
}

std::string SetTransitionActorList::GetCommandStructName() const
{
	return "SCmdTransiActorList";
}

// Environment light settings

SetLightingSettings::SetLightingSettings(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetLightingSettings::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	settings = ReadEntryList<LightSettingsEntry>(parent->GetFileBytes(), dataOffset, paramByte);
}

void SetLightingSettings::DeclareReferences(const std::string& prefix)
{
	if (settings.empty())
		return;
	std::string body = JoinLines(settings, [](const LightSettingsEntry& e) {
		return FormatString("\t{ %s },", e.Text().c_str());
	});
	// On title B the type is "LightSettings" and otherwise "EnvLightSettings", but the name always
	// ends in "LightSettings0x" followed by the offset.
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, settings.size() * LightSettingsEntry::kSize,
		LightSettingsTypeText(), FormatString("%sLightSettings0x%06X", prefix.c_str(), dataOffset),
		settings.size(), body);
}

std::string SetLightingSettings::RenderBody()
{
	return FormatString("SCENE_CMD_ENV_LIGHT_SETTINGS(%i, %s)", static_cast<int>(settings.size()),
	                    NamePointer(paramWord, LightSettingsTypeText()).c_str());
}

uint8_t SetLightingSettings::GetCommandId() const
{
	return 0x0F;
}

std::string SetLightingSettings::GetCommandStructName() const
{
	return "SCmdLightSettingList";
}

// Minimap chest icons

SetMinimapChests::SetMinimapChests(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetMinimapChests::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	chests = ReadEntryList<MinimapRecord>(parent->GetFileBytes(), dataOffset, paramByte);
}

void SetMinimapChests::DeclareReferences(const std::string& prefix)
{
	// Declared also when empty.
	std::string body = JoinLines(chests, [](const MinimapRecord& e) {
		return FormatString("    { %s },", e.Text().c_str());
	});
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, chests.size() * MinimapRecord::kSize, "MinimapChest",
		FormatString("%sMinimapChests0x%06X", prefix.c_str(), dataOffset), chests.size(), body);
}

std::string SetMinimapChests::RenderBody()
{
	// Unlike the other lists, the count is printed in hex: 12 chests print as 0x0C.
	return FormatString("SCENE_CMD_MINIMAP_COMPASS_ICON_INFO(0x%02X, %s)",
	                    static_cast<unsigned>(chests.size()),
	                    NamePointer(paramWord, "MinimapChest").c_str());
}

uint8_t SetMinimapChests::GetCommandId() const
{
	return 0x1E;
}

std::string SetMinimapChests::GetCommandStructName() const
{
	return "SCmdMinimapChests";
}

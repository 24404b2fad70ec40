/*
 * Turns scene commands whose values sit in their own eight bytes into macro text. Each
 * ParseRawData runs the base step first, then copies chosen bytes, paramByte or a big-endian word
 * into fields; RenderBody later prints those fields inside a macro. Several bodies pick their form
 * with IsTitleB, so the title in force when rendering, not when parsing, decides the text. Ids and
 * struct names are constant answers, and SetWorldMapVisited and SetCameraSettings both answer
 * 0x19.
 */
#include "ZRoom/Commands/SettingsCommands.h"

#include "ZRoom/Commands/EntryListCommands.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

namespace
{
// Byte n of the command; the base step has already read all eight bytes.
uint8_t CommandByte(const ZRoomCommand& command, uint32_t n)
{
	// Offset n is counted from the command's start in the file's bytes, so n runs 0 to 7; for a
	// command at 0x40, n = 7 reads the byte at 0x47.
	return ReadUInt8(command.parent->GetFileBytes(),
	                 static_cast<int64_t>(command.GetRawDataIndex()) + n);
}
}  // namespace

SetWind::SetWind(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetWind::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// Each of bytes 4 to 7 is kept whole and later printed as a plain decimal in byte order.
	byte4 = CommandByte(*this, 4);
	byte5 = CommandByte(*this, 5);
	byte6 = CommandByte(*this, 6);
	byte7 = CommandByte(*this, 7);
}

std::string SetWind::RenderBody()
{
	return FormatString("SCENE_CMD_WIND_SETTINGS(%i, %i, %i, %i)", byte4, byte5, byte6, byte7);
}

uint8_t SetWind::GetCommandId() const
{
	return 0x05;
}

std::string SetWind::GetCommandStructName() const
{
	return "SCmdWindSettings";
}

SetSpecialObjects::SetSpecialObjects(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetSpecialObjects::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// The hint type is the parameter byte; the object id is the big-endian half-word in bytes 6
	// and 7, and bytes 4 and 5 are skipped.
	hintType = paramByte;
	objectId = ReadUInt16BE(parent->GetFileBytes(), static_cast<int64_t>(rawDataIndex) + 6);
}

std::string SetSpecialObjects::RenderBody()
{
	const auto& hints = Globals::singleton->config.enumNames.naviQuestHintType;
	const std::string objectText = ObjectNameText(objectId);
	// A hint type with a configured name prints as that name; any other prints as two hex digits,
	// e.g. an unnamed 3 gives 0x03. The object always goes through ObjectNameText.
	if (EnumHas(hints, hintType))
		return FormatString("SCENE_CMD_SPECIAL_FILES(%s, %s)",
		                    EnumNameOrEmpty(hints, hintType).c_str(), objectText.c_str());
	return FormatString("SCENE_CMD_SPECIAL_FILES(0x%02X, %s)", hintType, objectText.c_str());
}

uint8_t SetSpecialObjects::GetCommandId() const
{
	return 0x07;
}

std::string SetSpecialObjects::GetCommandStructName() const
{
	return "SCmdSpecialFiles";
}

SetRoomBehavior::SetRoomBehavior(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetRoomBehavior::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	behaviorByte = paramByte;
	// All of bytes 4 to 7 are read big-endian; the low byte and bits 8, 10, 11 and 12 are split
	// out, and every other bit stays only in behaviorWord. E.g. 0x00000905 gives low byte 0x05,
	// bit8 1, bit10 0, bit11 1, bit12 0.
	behaviorWord = ReadUInt32BE(parent->GetFileBytes(), static_cast<int64_t>(rawDataIndex) + 4);
	behaviorLowByte = behaviorWord & 0xFF;
	bit8 = (behaviorWord >> 8) & 1;
	bit10 = (behaviorWord >> 10) & 1;
	bit11 = (behaviorWord >> 11) & 1;
	bit12 = (behaviorWord >> 12) & 1;
}

std::string SetRoomBehavior::RenderBody()
{
	// Title B prints six values, with bit11 as boolean text and bit12 as a number; other titles
	// print four, with bit8 and bit10 as boolean text and bit11 and bit12 left out.
	if (IsTitleB())
		return FormatString("SCENE_CMD_ROOM_BEHAVIOR(0x%02X, 0x%02X, %i, %i, %s, %i)",
		                    behaviorByte, behaviorLowByte, bit8, bit10, BoolText(bit11), bit12);
	return FormatString("SCENE_CMD_ROOM_BEHAVIOR(0x%02X, 0x%02X, %s, %s)", behaviorByte,
	                    behaviorLowByte, BoolText(bit8), BoolText(bit10));
}

uint8_t SetRoomBehavior::GetCommandId() const
{
	return 0x08;
}

std::string SetRoomBehavior::GetCommandStructName() const
{
	return "SCmdRoomBehavior";
}

Unused09::Unused09(ZFile* nParent) : ZRoomCommand(nParent)
{
}

std::string Unused09::RenderBody()
{
	// Nothing is parsed beyond the base step, so the body is fixed text.
	return "SCENE_CMD_UNK_09()";
}

uint8_t Unused09::GetCommandId() const
{
	return 0x09;
}

std::string Unused09::GetCommandStructName() const
{
	return "SceneCmd";
}

SetTimeSettings::SetTimeSettings(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetTimeSettings::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// Byte 7 is not read; the three bytes print as decimals in the order 4, 5, 6.
	byte4 = CommandByte(*this, 4);
	byte5 = CommandByte(*this, 5);
	byte6 = CommandByte(*this, 6);
}

std::string SetTimeSettings::RenderBody()
{
	return FormatString("SCENE_CMD_TIME_SETTINGS(%i, %i, %i)", byte4, byte5, byte6);
}

uint8_t SetTimeSettings::GetCommandId() const
{
	return 0x10;
}

std::string SetTimeSettings::GetCommandStructName() const
{
	return "SCmdTimeSettings";
}

SetSkyboxSettings::SetSkyboxSettings(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetSkyboxSettings::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// settingsByte1 comes from paramByte and appears in the text only for title B.
	settingsByte1 = paramByte;
	byte4 = CommandByte(*this, 4);
	byte5 = CommandByte(*this, 5);
	flag6 = CommandByte(*this, 6);
}

std::string SetSkyboxSettings::RenderBody()
{
	// flag6 prints as boolean text, true for any nonzero byte.
	if (IsTitleB())
		return FormatString("SCENE_CMD_SKYBOX_SETTINGS(0x%02X, %i, %i, %s)", settingsByte1,
		                    byte4, byte5, BoolText(flag6 != 0));
	return FormatString("SCENE_CMD_SKYBOX_SETTINGS(%i, %i, %s)", byte4, byte5,
	                    BoolText(flag6 != 0));
}

uint8_t SetSkyboxSettings::GetCommandId() const
{
	return 0x11;
}

std::string SetSkyboxSettings::GetCommandStructName() const
{
	return "SCmdSkyboxSettings";
}

SetSkyboxModifier::SetSkyboxModifier(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetSkyboxModifier::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// Only bytes 4 and 5 are read; each later prints true when nonzero.
	disable4 = CommandByte(*this, 4);
	disable5 = CommandByte(*this, 5);
}

std::string SetSkyboxModifier::RenderBody()
{
	return FormatString("SCENE_CMD_SKYBOX_DISABLES(%s, %s)", BoolText(disable4 != 0),
	                    BoolText(disable5 != 0));
}

uint8_t SetSkyboxModifier::GetCommandId() const
{
	return 0x12;
}

std::string SetSkyboxModifier::GetCommandStructName() const
{
	return "SCmdSkyboxDisables";
}

SetSoundSettings::SetSoundSettings(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetSoundSettings::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// Bytes 4 and 5 are skipped: the macro gets the parameter byte and bytes 6 and 7.
	byte1 = paramByte;
	byte6 = CommandByte(*this, 6);
	byte7 = CommandByte(*this, 7);
}

std::string SetSoundSettings::RenderBody()
{
	return FormatString("SCENE_CMD_SOUND_SETTINGS(%i, %i, %i)", byte1, byte6, byte7);
}

uint8_t SetSoundSettings::GetCommandId() const
{
	return 0x15;
}

std::string SetSoundSettings::GetCommandStructName() const
{
	return "SCmdSoundSettings";
}

SetWorldMapVisited::SetWorldMapVisited(ZFile* nParent) : ZRoomCommand(nParent)
{
}

std::string SetWorldMapVisited::RenderBody()
{
	// The title may have changed since the list was parsed.
	if (IsTitleB())
		return "SCENE_CMD_SET_REGION_VISITED()";
	// Other titles get the misc-settings macro with no arguments; neither form prints any command
	// bytes.
	return "SCENE_CMD_MISC_SETTINGS()";
}

uint8_t SetWorldMapVisited::GetCommandId() const
{
	return 0x19;
}

std::string SetWorldMapVisited::GetCommandStructName() const
{
	return "SCmdWorldMapVisited";
}

Unused1D::Unused1D(ZFile* nParent) : ZRoomCommand(nParent)
{
}

std::string Unused1D::RenderBody()
{
	// Printed as a raw struct initializer of the id text and two zero bytes, whatever the
	// command's own bytes hold.
	return FormatString("{ %s, 0x00, 0x00 }", GetCommandIdText().c_str());
}

uint8_t Unused1D::GetCommandId() const
{
	return 0x1D;
}

std::string Unused1D::GetCommandStructName() const
{
	return "SceneCmd";
}

SetEchoSettings::SetEchoSettings(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetEchoSettings::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// Only byte 7 carries the echo value; bytes 4 to 6 are not read.
	echo = CommandByte(*this, 7);
}

std::string SetEchoSettings::RenderBody()
{
	return FormatString("SCENE_CMD_ECHO_SETTINGS(%i)", echo);
}

uint8_t SetEchoSettings::GetCommandId() const
{
	return 0x16;
}

std::string SetEchoSettings::GetCommandStructName() const
{
	return "SCmdEchoSettings";
}

SetCameraSettings::SetCameraSettings(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetCameraSettings::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	miscByte = paramByte;
	// miscWord is bytes 4 to 7 read big-endian and printed as eight hex digits.
	miscWord = ReadUInt32BE(parent->GetFileBytes(), static_cast<int64_t>(rawDataIndex) + 4);
}

std::string SetCameraSettings::RenderBody()
{
	// This class also prints the region-visited macro for title B, passing the parameter byte and
	// the word.
	if (IsTitleB())
		return FormatString("SCENE_CMD_SET_REGION_VISITED(0x%02X, 0x%08X)", miscByte, miscWord);
	return FormatString("SCENE_CMD_MISC_SETTINGS(0x%02X, 0x%08X)", miscByte, miscWord);
}

uint8_t SetCameraSettings::GetCommandId() const
{
	return 0x19;
}

std::string SetCameraSettings::GetCommandStructName() const
{
	return "SCmdMiscSettings";
}

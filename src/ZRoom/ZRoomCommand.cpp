/*
 * Creates and renders the 8-byte commands of a room's list. CreateRoomCommand picks a class by id
 * from a factory table, with one exception that depends on the title. ZRoom then calls
 * ExtractInRoom, which stores the room and offset and runs ParseRawData to read the fields every
 * command shares. The end marker and the catch-all class for unknown ids live here.
 */
#include "ZRoom/ZRoomCommand.h"

#include "ZRoom/Commands/EntryListCommands.h"
#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/Commands/SceneListCommands.h"
#include "ZRoom/Commands/SettingsCommands.h"
#include "ZRoom/ZRoom.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZRoomCommand::ZRoomCommand(ZFile* nParent) : ZResource(nParent)
{
}

ZRoomCommand::~ZRoomCommand() = default;

void ZRoomCommand::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Byte 0 is the id, byte 1 the parameter byte, and bytes 4 to 7 a big-endian word; bytes 2 and
	// 3 are not read.
	commandId = ReadUInt8(data, rawDataIndex);
	commandOffset = rawDataIndex;
	paramByte = ReadUInt8(data, static_cast<int64_t>(rawDataIndex) + 1);
	paramWord = ReadUInt32BE(data, static_cast<int64_t>(rawDataIndex) + 4);
	// The word is treated as a segmented address and turned into an offset in the file's data
	// using the file's base address.
	dataOffset = Seg2Filespace(paramWord, parent->baseAddress);
}

std::string ZRoomCommand::GetSourceTypeName() const
{
	return GetCommandStructName();
}

ZResourceType ZRoomCommand::GetResourceType() const
{
	return ZResourceType::RoomCommand;
}

size_t ZRoomCommand::RawSize() const
{
	return 8;
}

void ZRoomCommand::ExtractInRoom(ZRoom* room, uint32_t offset)
{
	owningRoom = room;
	rawDataIndex = offset;
	ParseRawData();
}

std::string ZRoomCommand::GetCommandStructName() const
{
	return "SceneCmd";
}

std::string ZRoomCommand::GetCommandIdText() const
{
	// Two uppercase hex digits after "0x": id 5 gives "0x05".
	return FormatString("0x%02X", commandId);
}

std::string ZRoomCommand::NamePointer(uint32_t segmentedAddress,
                                      const std::string& expectedType) const
{
	return Globals::singleton->NamePointerText(segmentedAddress, parent, expectedType);
}

void ZRoomCommand::ReportNotExtracted(const std::string& what) const
{
	// The warning is tied to the owning room at this command's offset, and its detail names the
	// data offset left undeclared.
	REPORT_RESOURCE_WARNING(
		WarningType::NotImplemented, parent, owningRoom, commandOffset,
		FormatString("%s of command %s not extracted", what.c_str(),
	               GetCommandStructName().c_str()),
		FormatString("The data at 0x%06X is left undeclared and unexported.", dataOffset));
}

EndMarker::EndMarker(ZFile* nParent) : ZRoomCommand(nParent)
{
}

std::string EndMarker::RenderBody()
{
	return "SCENE_CMD_END()";
}

uint8_t EndMarker::GetCommandId() const
{
	return 0x14;
}

std::string EndMarker::GetCommandStructName() const
{
	return "SCmdEndMarker";
}

ZRoomCommandUnk::ZRoomCommandUnk(ZFile* nParent) : ZRoomCommand(nParent)
{
}

std::string ZRoomCommandUnk::RenderBody()
{
	// Id 0x2A, parameter byte 3 and word 0x000100 give "{ 0x2A, 0x03, 0x000100 }" followed by the
	// warning comment.
	return FormatString("{ %s, 0x%02X, 0x%06X } /* WARNING: UNIMPLEMENTED ROOM COMMAND */",
	                    GetCommandIdText().c_str(), paramByte, paramWord);
}

uint8_t ZRoomCommandUnk::GetCommandId() const
{
	// Every unknown command answers 0xFF here, while commandId keeps the byte that was read.
	return 0xFF;
}

namespace
{
using CommandFactory = std::unique_ptr<ZRoomCommand> (*)(ZFile* parent);

template <typename T>
std::unique_ptr<ZRoomCommand> MakeCommand(ZFile* parent)
{
	// One instantiation per class gives each table slot a plain function pointer.
	return std::make_unique<T>(parent);
}

// Ids 0x00 to 0x1E; 0x19 is chosen by title apart from this table.
constexpr CommandFactory kCommandFactories[] = {
	MakeCommand<SetStartPositionList>,  // 0x00
	MakeCommand<SetActorList>,  // 0x01
	MakeCommand<SetCsCamera>,  // 0x02
	MakeCommand<SetCollisionHeader>,  // 0x03
	MakeCommand<SetRoomList>,  // 0x04
	MakeCommand<SetWind>,  // 0x05
	MakeCommand<SetEntranceList>,  // 0x06
	MakeCommand<SetSpecialObjects>,  // 0x07
	MakeCommand<SetRoomBehavior>,  // 0x08
	MakeCommand<Unused09>,  // 0x09
	MakeCommand<SetMesh>,  // 0x0A
	MakeCommand<SetObjectList>,  // 0x0B
	MakeCommand<SetLightList>,  // 0x0C
	MakeCommand<SetPathways>,  // 0x0D
	MakeCommand<SetTransitionActorList>,  // 0x0E
	MakeCommand<SetLightingSettings>,  // 0x0F
	MakeCommand<SetTimeSettings>,  // 0x10
	MakeCommand<SetSkyboxSettings>,  // 0x11
	MakeCommand<SetSkyboxModifier>,  // 0x12
	MakeCommand<SetExitList>,  // 0x13
	MakeCommand<EndMarker>,  // 0x14
	MakeCommand<SetSoundSettings>,  // 0x15
	MakeCommand<SetEchoSettings>,  // 0x16
	MakeCommand<SetCutscenes>,  // 0x17
	MakeCommand<SetAlternateHeaders>,  // 0x18
	MakeCommand<SetCameraSettings>,  // 0x19
	MakeCommand<SetAnimatedMaterialList>,  // 0x1A
	MakeCommand<SetActorCutsceneList>,  // 0x1B
	MakeCommand<SetMinimapList>,  // 0x1C
	MakeCommand<Unused1D>,  // 0x1D
	MakeCommand<SetMinimapChests>,  // 0x1E
};
}  // namespace

std::unique_ptr<ZRoomCommand> CreateRoomCommand(uint8_t id, ZFile* parent)
{
	// Id 0x19 is tested before the table because in the VQ title it makes a different command; the
	// table's entry serves the other titles.
	if (id == 0x19 && Globals::singleton->gameTitle == GameTitle::VQ)
		return std::make_unique<SetWorldMapVisited>(parent);
	// The table is indexed by id and has 31 entries, so ids 0x1F and above get ZRoomCommandUnk.
	if (id < std::size(kCommandFactories))
		return kCommandFactories[id](parent);
	return std::make_unique<ZRoomCommandUnk>(parent);
}

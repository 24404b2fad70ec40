/*
 * Writes scenes, rooms and alternate headers as a list of commands: a count, then per command its
 * 32-bit id and a body laid out for that id. WriteCommandBody switches on the id and checks by
 * dynamic_cast that the command is of the class the id stands for; a mismatch or an unlisted id
 * writes no body and prints a notice instead. References to other resources are written as archive
 * paths built from the room and the resource's name or declaration. Cutscenes also get archive
 * files of their own through SubFileBytes, which runs another exporter into a fresh memory stream.
 * Title-dependent layouts are chosen by IsTitleB at write time, not stored in the room.
 */
#include "exporter/RoomExporter.h"

#include <cstdio>
#include <vector>

#include "ZRoom/Commands/EntryListCommands.h"
#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/Commands/SceneListCommands.h"
#include "ZRoom/Commands/SettingsCommands.h"
#include "ZRoom/ZRoom.h"
#include "ZRoom/ZRoomCommand.h"
#include "builds/BuildVariant.h"
#include "core/DeclarationRecord.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/ArchiveFiles.h"
#include "exporter/ArchivePaths.h"
#include "exporter/CutsceneExporter.h"
#include "exporter/RoomExporterParts.h"
#include "scenes/ZCutscene.h"

namespace RoomExport
{
void PrintUnimplemented(uint32_t commandId)
{
	// The id is printed as at least two hex digits, so 0x9 prints "0x09".
	std::fputs(FormatString("UNIMPLEMENTED COMMAND: 0x%02X\n", commandId).c_str(), stdout);
}

std::string PathOfPointer(ZRoom& room, uint32_t pointer, const std::string& expectedType)
{
	// A null pointer gets no special case here; WriteAlternateHeaders, which needs an empty string
	// for "none", calls the namer itself.
	const std::string name = Globals::singleton->NamePointerText(pointer, room.parent, expectedType);
	return GetResourcePath(&room, WithoutAddressSign(name));
}

void WriteSubFile(const std::string& path, ZResourceExporter& exporter, ZResource* res,
                  const std::filesystem::path& outPath)
{
	// The sub-file is built whole in memory before WriteArchiveFile gets its bytes.
	WriteArchiveFile(path, SubFileBytes(exporter, res, outPath));
}

std::vector<uint8_t> SubFileBytes(ZResourceExporter& exporter, ZResource* res, const std::filesystem::path& outPath)
{
	// Each sub-file gets its own stream and writer, so the parent resource's writer and its
	// position are left alone.
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter subWriter(stream);
	exporter.WriteResource(res, outPath, &subWriter);
	return stream->CopyBuffer();
}

std::string PathOfDeclarationAt(ZRoom& room, uint32_t offset)
{
	// A reference the earlier passes left undeclared has no archive entry to
	// point at; an empty string reads as "none" like a null reference.
	const DeclarationRecord* declaration = room.parent->FindDeclaration(offset);
	if (declaration == nullptr)
		return "";
	return GetResourcePath(&room, declaration->name);
}

void WriteActorEntry(BinaryStreamWriter& writer, const ActorEntry& entry)
{
	// Eight 16-bit values make 16 bytes per actor; signed coordinates keep their bit pattern
	// through the cast.
	for (uint16_t value : {entry.actorNum, uint16_t(entry.x), uint16_t(entry.y), uint16_t(entry.z), entry.rotX,
	                       entry.rotY, entry.rotZ, entry.value14})
		writer.WriteU16(value);
}
}  // namespace RoomExport

namespace
{
using namespace RoomExport;

void WriteMinimapRecord(BinaryStreamWriter& writer, const MinimapRecord& record)
{
	// Five 16-bit values make 10 bytes per record.
	for (uint16_t value : {record.value0, record.value2, record.value4, record.value6, record.value8})
		writer.WriteU16(value);
}

void WriteCsCameras(BinaryStreamWriter& writer, ZRoom& room, const SetCsCamera& command)
{
	writer.WriteU32(uint32_t(command.cameras.size()));
	for (const ActorCsCamInfo& camera : command.cameras)
	{
		writer.WriteU16(uint16_t(camera.value0));
		writer.WriteU16(uint16_t(camera.numPoints));
		// The points of all records were read as one run from the first
		// record's pointer; a record pointing elsewhere has no points read.
		const uint32_t first = (camera.pointsOffset - command.cameras[0].pointsOffset) / 6;
		for (int32_t j = 0; j < camera.numPoints; j++)
		{
			const uint32_t k = first + uint32_t(j);
			// Every point is checked before it is written, so a bad record can raise after earlier
			// records are already in the writer.
			if (k >= command.points.size() || command.points[k].scalars.size() < 3)
				RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, room.parent, &room, command.commandOffset,
				                     FormatString("camera point %u of a cutscene camera list was never read", k),
				                     "The records' points do not follow one another from the first record's.");
			for (int axis = 0; axis < 3; axis++)
				writer.WriteU16(command.points[k].scalars[axis].value.u16);
		}
	}
}

void WriteRoomList(BinaryStreamWriter& writer, ZRoom& room, const SetRoomList& command)
{
	const RomFile* list = command.roomListFile;
	// A missing room list file writes a count of 0 and no entries, so the loop never touches the
	// null list.
	const uint32_t count = list != nullptr ? uint32_t(list->rooms.size()) : 0;
	writer.WriteU32(count);

	// The base is the room's name up to "_scene": "spot00_scene" gives "spot00".
	std::string base = SplitText(room.GetName(), "_scene").front();
	const bool titleB = IsTitleB();
	// A title-B alternate header takes its base from the input file name instead of its own name.
	if (titleB && room.zroomType == ZResourceType::AltHeader)
		base = command.parent->GetInputFileName();
	for (uint32_t i = 0; i < count; i++)
	{
		// Title B pads the index to two digits: "spot00_room_03" against "spot00_room_3" for the
		// other titles.
		const std::string name = titleB ? FormatString("%s_room_%02d", base.c_str(), int(i))
		                                : FormatString("%s_room_%i", base.c_str(), int(i));
		writer.WriteString(GetResourcePath(&room, name));
		writer.WriteU32(list->rooms[i].romStart);
		writer.WriteU32(list->rooms[i].romEnd);
	}
}

void WriteCutscenes(BinaryStreamWriter& writer, ZRoom& room, const SetCutscenes& command)
{
	BRXExporter_Cutscene cutsceneExporter;
	if (IsTitleB())
	{
		// Title B's script lists are told apart from the other titles' single
		// cutscene by an id of their own.
		writer.Seek(-4, SeekFrom::Current);
		writer.WriteU32(0x1F);
		// The count written is the entries that follow, so a list read under
		// the other title cannot promise entries that are not there.
		writer.WriteU8(uint8_t(command.scriptEntries.size()));
		for (const CutsceneScriptEntry& entry : command.scriptEntries)
		{
			const std::string path = PathOfPointer(room, entry.dataAddress, "CutsceneData");
			writer.WriteString(path);
			writer.WriteU16(entry.value4);
			writer.WriteU8(entry.value6);
			writer.WriteU8(entry.value7);
			// A pointer outside this file or at nothing made no cutscene; the
			// same offset of this file is something else.
			if (entry.dataAddress == 0 || !command.PointsIntoOwnFile(entry.dataAddress))
				continue;
			auto* cutscene = dynamic_cast<ZCutscene*>(
				room.parent->FindResource(Seg2Filespace(entry.dataAddress, room.parent->baseAddress)));
			if (cutscene != nullptr)
				WriteSubFile(path, cutsceneExporter, cutscene, "");
		}
		return;
	}

	// For the other titles a path is written even when no cutscene was parsed; only then is no
	// sub-file made.
	const std::string path = PathOfPointer(room, command.paramWord, "CutsceneData");
	writer.WriteString(path);
	// Only the first cutscene of the list gets a file of its own.
	if (!command.cutsceneList.empty())
		WriteSubFile(path, cutsceneExporter, command.cutsceneList.front().get(), "");
}

void WriteAlternateHeaders(BinaryStreamWriter& writer, ZRoom& room, const SetAlternateHeaders& command)
{
	writer.WriteU32(uint32_t(command.headers.size()));
	for (uint32_t slot : command.headers)
	{
		const std::string name = Globals::singleton->NamePointerText(slot, room.parent, "");
		// The namer's "NULL" for an unused slot becomes an empty string.
		writer.WriteString(name == "NULL" ? std::string() : GetResourcePath(&room, WithoutAddressSign(name)));
	}
}

// A class mismatch makes the cast give null, so the case breaks and the command keeps only its id.
template <typename T>
const T* As(const ZRoomCommand& command)
{
	return dynamic_cast<const T*>(&command);
}

// Writes the body of one command after its id; false when the command has no
// body of its own.
bool WriteCommandBody(BinaryStreamWriter& writer, ZRoom& room, const ZRoomCommand& command,
                      const std::filesystem::path& outPath)
{
	// Ids with no case here, such as 0x09 and 0x1D, fall to the default and give false.
	switch (command.commandId)
	{
	case 0x00:
		if (const auto* c = As<SetStartPositionList>(command))
		{
			writer.WriteU32(uint32_t(c->actors.size()));
			for (const ActorEntry& actor : c->actors)
				WriteActorEntry(writer, actor);
			return true;
		}
		break;
	case 0x01:
		if (const auto* c = As<SetActorList>(command))
		{
			// The actor-list, mesh and pathway helpers report for themselves whether a body was
			// written.
			return WriteActorListBody(writer, *c);
		}
		break;
	case 0x02:
		if (const auto* c = As<SetCsCamera>(command))
		{
			WriteCsCameras(writer, room, *c);
			return true;
		}
		break;
	case 0x03:
		if (As<SetCollisionHeader>(command) != nullptr)
		{
			// The collision header is found by the declaration at the command's dataOffset rather
			// than by naming a pointer, so an undeclared offset writes "".
			writer.WriteString(PathOfDeclarationAt(room, command.dataOffset));
			return true;
		}
		break;
	case 0x04:
		if (const auto* c = As<SetRoomList>(command))
		{
			WriteRoomList(writer, room, *c);
			return true;
		}
		break;
	case 0x05:
		if (const auto* c = As<SetWind>(command))
		{
			// Four bytes, in the order the fields are named.
			for (uint8_t value : {c->byte4, c->byte5, c->byte6, c->byte7})
				writer.WriteU8(value);
			return true;
		}
		break;
	case 0x06:
		if (const auto* c = As<SetEntranceList>(command))
		{
			writer.WriteU32(uint32_t(c->entrances.size()));
			for (const EntranceListEntry& entrance : c->entrances)
			{
				writer.WriteU8(entrance.value0);
				writer.WriteU8(entrance.value1);
			}
			return true;
		}
		break;
	case 0x07:
		if (const auto* c = As<SetSpecialObjects>(command))
		{
			writer.WriteU8(c->hintType);
			writer.WriteU16(c->objectId);
			return true;
		}
		break;
	case 0x08:
		if (const auto* c = As<SetRoomBehavior>(command))
		{
			writer.WriteU8(c->behaviorByte);
			if (IsTitleB())
			{
				writer.WriteU8(c->behaviorLowByte);
				// Title B writes bit 8 of the word on its own: a word of 0x0123 gives 1. The other
				// titles write the whole word instead.
				writer.WriteU8((c->behaviorWord >> 8) & 1);
				writer.WriteU8(c->bit10);
				writer.WriteU8(c->bit11);
				writer.WriteU8(c->bit12);
			}
			else
				writer.WriteU32(c->behaviorWord);
			return true;
		}
		break;
	case 0x0A:
		if (const auto* c = As<SetMesh>(command))
		{
			return WriteMeshBody(writer, room, *c);
		}
		break;
	case 0x0B:
		if (const auto* c = As<SetObjectList>(command))
		{
			writer.WriteU32(uint32_t(c->objects.size()));
			for (uint16_t object : c->objects)
				writer.WriteU16(object);
			return true;
		}
		break;
	case 0x0C:
		if (const auto* c = As<SetLightList>(command))
		{
			writer.WriteU32(uint32_t(c->lights.size()));
			for (const LightInfoEntry& light : c->lights)
			{
				writer.WriteU8(light.value0);
				writer.WriteU16(uint16_t(light.value2));
				writer.WriteU16(uint16_t(light.value4));
				writer.WriteU16(uint16_t(light.value6));
				for (uint8_t value : {light.value8, light.value9, light.value10, light.value11})
					writer.WriteU8(value);
				writer.WriteU16(uint16_t(light.value12));
			}
			return true;
		}
		break;
	case 0x0D:
		if (const auto* c = As<SetPathways>(command))
		{
			return WritePathwaysBody(writer, room, *c, outPath);
		}
		break;
	case 0x0E:
		if (const auto* c = As<SetTransitionActorList>(command))
		{
			writer.WriteU32(uint32_t(c->transitionActors.size()));
			for (const TransitionActorEntry& actor : c->transitionActors)
			{
				for (uint8_t value : {actor.value0, actor.value1, actor.value2, actor.value3})
					writer.WriteU8(value);
				for (uint16_t value : {actor.actorNum, uint16_t(actor.value6), uint16_t(actor.value8),
				                       uint16_t(actor.value10), uint16_t(actor.value12), actor.value14})
					writer.WriteU16(value);
			}
			return true;
		}
		break;
	case 0x0F:
		if (const auto* c = As<SetLightingSettings>(command))
		{
			writer.WriteU32(uint32_t(c->settings.size()));
			for (const LightSettingsEntry& setting : c->settings)
			{
				for (uint8_t value : setting.bytes)
					writer.WriteU8(value);
				writer.WriteU16(setting.value18);
				writer.WriteU16(setting.value20);
			}
			return true;
		}
		break;
	case 0x10:
		if (const auto* c = As<SetTimeSettings>(command))
		{
			for (uint8_t value : {c->byte4, c->byte5, c->byte6})
				writer.WriteU8(value);
			return true;
		}
		break;
	case 0x11:
		if (const auto* c = As<SetSkyboxSettings>(command))
		{
			for (uint8_t value : {c->settingsByte1, c->byte4, c->byte5, c->flag6})
				writer.WriteU8(value);
			return true;
		}
		break;
	case 0x12:
		if (const auto* c = As<SetSkyboxModifier>(command))
		{
			writer.WriteU8(c->disable4);
			writer.WriteU8(c->disable5);
			return true;
		}
		break;
	case 0x13:
		if (const auto* c = As<SetExitList>(command))
		{
			writer.WriteU32(uint32_t(c->exits.size()));
			for (uint16_t exit : c->exits)
				writer.WriteU16(exit);
			return true;
		}
		break;
	// The end marker has no body, but a matching class gives true so that no notice is printed.
	case 0x14: return As<EndMarker>(command) != nullptr;
	case 0x15:
		if (const auto* c = As<SetSoundSettings>(command))
		{
			for (uint8_t value : {c->byte1, c->byte6, c->byte7})
				writer.WriteU8(value);
			return true;
		}
		break;
	case 0x16:
		if (const auto* c = As<SetEchoSettings>(command))
		{
			writer.WriteU8(c->echo);
			return true;
		}
		break;
	case 0x17:
		if (const auto* c = As<SetCutscenes>(command))
		{
			WriteCutscenes(writer, room, *c);
			return true;
		}
		break;
	case 0x18:
		if (const auto* c = As<SetAlternateHeaders>(command))
		{
			WriteAlternateHeaders(writer, room, *c);
			return true;
		}
		break;
	// Id 0x19 stands for two classes; a world-map-visited command writes nothing after its id.
	case 0x19:
		// The class was chosen by the title the list was read under.
		if (As<SetWorldMapVisited>(command) != nullptr)
			return true;
		if (const auto* c = As<SetCameraSettings>(command))
		{
			writer.WriteU8(c->miscByte);
			writer.WriteU32(c->miscWord);
			return true;
		}
		break;
	case 0x1A:
		if (const auto* c = As<SetAnimatedMaterialList>(command))
			return BuildVariant::WriteAnimatedMaterialList(writer, room, *c, outPath);
		break;
	case 0x1B:
		if (const auto* c = As<SetActorCutsceneList>(command))
		{
			writer.WriteU32(uint32_t(c->entries.size()));
			for (const CutsceneEntry& entry : c->entries)
			{
				for (int16_t value : {entry.value0, entry.value2, entry.value4, entry.value6, entry.value8})
					writer.WriteU16(uint16_t(value));
				writer.WriteU8(entry.value10);
				writer.WriteU8(entry.value11);
				writer.WriteU16(uint16_t(entry.value12));
				writer.WriteU8(entry.value14);
				writer.WriteU8(entry.value15);
			}
			return true;
		}
		break;
	case 0x1C:
		if (const auto* c = As<SetMinimapList>(command))
		{
			writer.WriteU32(uint32_t(c->entries.size()));
			// The layout is the count, the 16-bit header value, then 10 bytes per record.
			writer.WriteU16(c->headerValue);
			for (const MinimapRecord& record : c->entries)
				WriteMinimapRecord(writer, record);
			return true;
		}
		break;
	case 0x1E:
		if (const auto* c = As<SetMinimapChests>(command))
		{
			writer.WriteU32(uint32_t(c->chests.size()));
			for (const MinimapRecord& record : c->chests)
				WriteMinimapRecord(writer, record);
			return true;
		}
		break;
	default: break;
	}
	// False here makes the caller print the unimplemented notice.
	return false;
}
}  // namespace

void BRXExporter_Room::WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer)
{
	ZRoom& room = RequireClass<ZRoom>(res, "a scene, room or alternate header");

	// Commands follow in the room's order, each behind its id.
	WriteResourceHeader(res, outPath, writer, TypeCode::Room, 0);
	writer->WriteU32(uint32_t(room.commands.size()));
	for (const auto& command : room.commands)
	{
		// The id is written before the body is tried, so a command without a body still keeps its
		// id, and WriteCutscenes can rewrite these 4 bytes.
		writer->WriteU32(command->commandId);
		// Ids without a body, and a command of a class its id does not stand
		// for, keep only their id.
		if (!WriteCommandBody(*writer, room, *command, outPath))
			PrintUnimplemented(command->commandId);
	}
}

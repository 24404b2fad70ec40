/*
 * Reads a scene, room or alternate-header command list and turns it into one array declaration of
 * its file. ParseXML sets the list's kind and hack mode from the XML element. ParseRawData then
 * reads 8-byte commands from the resource's offset up to and including the end marker, creating
 * each one through CreateRoomCommand. The later passes go to every command in list order, and
 * EmitSource joins the commands' bodies into the declaration. In hack mode no list is read; a
 * cullable room shape at offset 0 is declared instead.
 */
#include "ZRoom/ZRoom.h"

#include <chrono>
#include <cstdio>

#include <tinyxml2.h>

#include "ZRoom/RoomShapes.h"
#include "ZRoom/ZRoomCommand.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZFileInternal.h"

namespace
{
constexpr uint8_t kEndMarkerId = 0x14;
// When command timing is on, a command whose extraction takes longer than this many milliseconds
// is printed.
constexpr int64_t kSlowCommandMs = 50;

bool IsRoomKind(ZResourceType type)
{
	return type == ZResourceType::Scene || type == ZResourceType::Room ||
	       type == ZResourceType::AltHeader;
}
}  // namespace

ZRoom::ZRoom(ZFile* nParent) : ZResource(nParent)
{
	AddOptionalAttribute("HackMode", "");
}

ZRoom::~ZRoom() = default;

std::unique_ptr<ZResource> CreateRoomResource(ZFile* parent)
{
	return std::make_unique<ZRoom>(parent);
}

void ZRoom::ExtractWithXML(tinyxml2::XMLElement* reader, uint32_t nRawDataIndex)
{
	ZResource::ExtractWithXML(reader, nRawDataIndex);

	// Outside hack mode, a declaration with an empty body goes in now, and EmitSource calls
	// AddOwnDeclaration again later with the rendered body.
	if (IsHackMode())
		DeclareHackModeShape();
	else
		AddOwnDeclaration(name, "");
}

void ZRoom::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);

	// This one name turns hack mode on without the attribute, but a HackMode attribute given below
	// still overrides it.
	if (name == "brisel_room_0")
		hackMode = "brisel_room";

	const std::string elementName = reader->Name();
	if (elementName == "Scene")
		zroomType = ZResourceType::Scene;
	else if (elementName == "Room")
		zroomType = ZResourceType::Room;
	else if (elementName == "AltHeader")
		zroomType = ZResourceType::AltHeader;

	if (IsAttributeGiven("HackMode"))
	{
		hackMode = GetAttributeValue("HackMode");
		// Only "brisel_room" is accepted, so any other value raises a resource error, including an
		// empty one.
		if (hackMode != "brisel_room")
			RAISE_RESOURCE_ERROR(
				WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
				FormatString("invalid value found for 'HackMode' attribute: '%s'",
			               hackMode.c_str()),
				"");
	}
}

void ZRoom::ParseRawData()
{
	if (IsHackMode())
		return;

	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const bool timing = Globals::singleton->timeRoomCommands;
	// The cursor moves 8 bytes per command; if the data ends before an end marker, a read throws
	// DataRangeError.
	uint32_t cursor = rawDataIndex;
	int32_t index = 0;

	while (true)
	{
		const uint8_t id = ReadUInt8(data, cursor);
		const auto start = std::chrono::steady_clock::now();

		std::unique_ptr<ZRoomCommand> command = CreateRoomCommand(id, parent);
		// This holds the offset of the list the command belongs to, not its own offset, which
		// ParseRawData records.
		command->headerOffset = rawDataIndex;
		command->ExtractInRoom(this, cursor);

		if (timing)
		{
			const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
				std::chrono::steady_clock::now() - start);
			if (elapsed.count() > kSlowCommandMs)
				std::printf("OP: %s, TIME: %llims\n", command->GetCommandStructName().c_str(),
				            static_cast<long long>(elapsed.count()));
		}

		command->commandIndex = index;
		commands.push_back(std::move(command));

		// The end marker is stored before the loop stops. Two commands plus the marker give three
		// entries, and RawSize gives 24.
		if (id == kEndMarkerId)
			break;
		cursor += 8;
		index++;
	}
}

void ZRoom::DeclareReferences(const std::string& prefix)
{
	for (size_t i = 0; i < commands.size(); i++)
		commands[i]->DeclareReferences(prefix);
}

void ZRoom::ParseRawDataLate()
{
	for (size_t i = 0; i < commands.size(); i++)
		commands[i]->ParseRawDataLate();
}

void ZRoom::ResolveLateReferences(const std::string& prefix)
{
	for (size_t i = 0; i < commands.size(); i++)
		commands[i]->ResolveLateReferences(prefix);
}

DeclarationRecord* ZRoom::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	// An unnamed Room at offset 0x1A40 with prefix "kak" is declared as "kakSet_001A40Commands";
	// an alternate header gets no suffix.
	std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	if (zroomType == ZResourceType::Scene || zroomType == ZResourceType::Room)
		declName += "Commands";

	DeclarationRecord* record =
		parent->AddArrayDeclaration(rawDataIndex, DeclAlignment(), RawSize(),
	                                GetSourceTypeName(), declName, commands.size(), body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZRoom::RenderBody()
{
	std::string body;
	// Each command becomes a tab-indented line ending in a comma, with newlines only between
	// lines: commands A and B give "\tA,\n\tB,".
	for (size_t i = 0; i < commands.size(); i++)
	{
		if (i != 0)
			body += "\n";
		body += '\t';
		body += commands[i]->RenderBody();
		body += ',';
	}
	return body;
}

std::string ZRoom::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sSet_%06X", prefix.c_str(), rawDataIndex);
}

void ZRoom::EmitSource(const std::string& prefix)
{
	if (IsHackMode())
		return;
	AddOwnDeclaration(prefix, RenderBody());
}

std::string ZRoom::GetSourceTypeName() const
{
	return "SceneCmd";
}

ZResourceType ZRoom::GetResourceType() const
{
	// A room of a "Compilable" file is never parsed and has no kind yet.
	if (zroomType == ZResourceType::None)
		return ZResourceType::None;
	if (!IsRoomKind(zroomType))
		ZFileInternalError("zroomType == ZResourceType::Scene || zroomType == "
		                   "ZResourceType::Room || zroomType == ZResourceType::AltHeader",
		                   __PRETTY_FUNCTION__);
	return zroomType;
}

size_t ZRoom::RawSize() const
{
	return commands.size() * 8;
}

void ZRoom::ExtractAsAlternateHeader(uint32_t offset, ZResourceType ownerType)
{
	// Offset, name and kind must be set before ParseRawData, which reads from rawDataIndex; the
	// owner type is checked before it is stored.
	rawDataIndex = offset;
	name = MakeDefaultName(parent->GetInputFileName());
	zroomType = ZResourceType::AltHeader;
	if (!IsRoomKind(ownerType))
		ZFileInternalError("ownerZroomType == ZResourceType::Scene || ownerZroomType == "
		                   "ZResourceType::Room || ownerZroomType == ZResourceType::AltHeader",
		                   __PRETTY_FUNCTION__);
	ownerZroomType = ownerType;
	ParseRawData();
	AddOwnDeclaration(name, "");
}

void ZRoom::DeclareHackModeShape()
{
	// This room has no command list: its shape header sits at the file's start.
	RoomShapeCullable shape(parent, 0, this);
	// The shape parses and declares what it points to before its own declaration is added at
	// offset 0, named from the room's name.
	shape.ParseRawData();
	shape.DeclareReferences(name);
	parent->AddDeclaration(0, shape.DeclAlignment(), shape.RawSize(), shape.GetSourceTypeName(),
	                       shape.MakeDefaultName(name), shape.RenderBody());
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ZResource.h"

class ZRoom;

// Base of every command of a scene, room or alternate-header list. The raw
// command is 8 big-endian bytes: the id, a parameter byte, two unread bytes
// and a parameter word (usually a segmented address of the command's data).
// Commands belong to their room, never to the file's resource list, and have
// no name of their own.
class ZRoomCommand : public ZResource
{
public:
	uint32_t commandOffset = 0;
	int32_t commandIndex = 0;  // position in the room's list
	uint32_t headerOffset = 0;  // offset of the owning list
	uint8_t commandId = 0;  // the id byte as read
	uint32_t dataOffset = 0;  // paramWord as an offset of the file's data
	ZRoom* owningRoom = nullptr;  // not owned
	uint8_t paramByte = 0;
	uint32_t paramWord = 0;

	explicit ZRoomCommand(ZFile* nParent);
	~ZRoomCommand() override;

	// Reads the fields every command has; derived classes call it first.
	void ParseRawData() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	// The room's entry point: remembers the room and the offset, then parses.
	virtual void ExtractInRoom(ZRoom* room, uint32_t offset);
	virtual uint8_t GetCommandId() const = 0;
	virtual std::string GetCommandStructName() const;
	virtual std::string GetCommandIdText() const;

protected:
	// The text that stands for a pointer of this command's file.
	std::string NamePointer(uint32_t segmentedAddress, const std::string& expectedType) const;
	// Tells that the data this command points at is not read yet.
	void ReportNotExtracted(const std::string& what) const;
};

// The end of every command list.
class EndMarker : public ZRoomCommand
{
public:
	explicit EndMarker(ZFile* nParent);

	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Every id without a class of its own; keeps the raw id in commandId.
class ZRoomCommandUnk : public ZRoomCommand
{
public:
	explicit ZRoomCommandUnk(ZFile* nParent);

	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
};

// The command object for an id byte. Id 0x19 depends on the current title.
std::unique_ptr<ZRoomCommand> CreateRoomCommand(uint8_t id, ZFile* parent);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZRoom/Commands/EntryListCommands.h"
#include "ZRoom/ZRoomCommand.h"
#include "scenes/ZPath.h"

// An exit's entrance index as its name from the configuration's entrance
// lists (indices 0x7FF9 to 0x7FFF name the special entrances), else hex.
std::string EntranceNameText(uint16_t index);

struct EntranceListEntry
{
	uint8_t value0 = 0;
	uint8_t value1 = 0;
};

struct RomFileEntry
{
	uint32_t romStart = 0;
	uint32_t romEnd = 0;
};

// The rooms of a scene, as the room-list command finds them. Made only by
// that command and owned by the file.
class RomFile : public ZResource
{
public:
	uint8_t numRooms = 0;
	std::vector<RomFileEntry> rooms;

	explicit RomFile(ZFile* nParent);
	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	std::string RenderBody() override;
	void EmitSource(const std::string& prefix) override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

class SetRoomList : public ZRoomCommand
{
public:
	RomFile* roomListFile = nullptr;  // owned by the file

	explicit SetRoomList(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// The entrance, exit and path lists carry no count: the late step measures
// them up to the next declaration of the file.
class SetEntranceList : public ZRoomCommand
{
public:
	std::vector<EntranceListEntry> entrances;

	explicit SetEntranceList(ZFile* nParent);
	void DeclareReferences(const std::string& prefix) override;
	void ParseRawDataLate() override;
	void ResolveLateReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetExitList : public ZRoomCommand
{
public:
	std::vector<uint16_t> exits;

	explicit SetExitList(ZFile* nParent);
	void DeclareReferences(const std::string& prefix) override;
	void ParseRawDataLate() override;
	void ResolveLateReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// The path list is measured to the next declaration, then read into the path
// resource the command holds (it is in no file's list).
class SetPathways : public ZRoomCommand
{
public:
	ZPath pathwayList;
	uint64_t measuredLength = 0;  // bytes from the list's start to the next declaration

	explicit SetPathways(ZFile* nParent);
	~SetPathways() override;
	void DeclareReferences(const std::string& prefix) override;
	void ParseRawDataLate() override;
	void ResolveLateReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetMinimapList : public ZRoomCommand
{
public:
	uint32_t listAddress = 0;
	uint32_t listOffset = 0;
	uint16_t headerValue = 0;
	std::vector<MinimapRecord> entries;

	explicit SetMinimapList(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

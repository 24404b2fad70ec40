#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ZResource.h"

class ZRoomCommand;

// A scene, room or alternate header: a list of 8-byte commands from the
// resource's offset through the first end marker (id 0x14). The three XML
// elements "Scene", "Room" and "AltHeader" all make this class; alternate
// headers are also made by the command that lists them.
class ZRoom : public ZResource
{
public:
	std::vector<std::unique_ptr<ZRoomCommand>> commands;  // raw order, end marker included
	// Set by the room-list command of this list, read by the minimap list after it.
	int32_t roomCount = -1;
	std::string hackMode;  // "" or "brisel_room"
	ZResourceType zroomType = static_cast<ZResourceType>(0);
	ZResourceType ownerZroomType = static_cast<ZResourceType>(0);  // alternate headers only

	explicit ZRoom(ZFile* nParent);
	~ZRoom() override;

	void ExtractWithXML(tinyxml2::XMLElement* reader, uint32_t nRawDataIndex) override;
	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	void ParseRawDataLate() override;
	void ResolveLateReferences(const std::string& prefix) override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	void EmitSource(const std::string& prefix) override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	// Sets up a header that an alternate-headers command found at `offset`:
	// named after the file, typed AltHeader, parsed and declared. The caller
	// declares its references and hands it to the file.
	void ExtractAsAlternateHeader(uint32_t offset, ZResourceType ownerType);

	bool IsHackMode() const { return hackMode == "brisel_room"; }

private:
	void DeclareHackModeShape();
};

// The factory bound to "Scene", "Room" and "AltHeader".
std::unique_ptr<ZResource> CreateRoomResource(ZFile* parent);

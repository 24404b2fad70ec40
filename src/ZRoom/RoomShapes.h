#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

class ZBackground;
class ZDisplayList;
class ZRoom;

// A room shape's pair of display lists. Cullable shapes (type 2) also carry a
// bounding sphere, so their entries are 16 bytes instead of 8. Copies share
// the lists, which belong to the file.
class RoomShapeDListsEntry : public ZResource
{
public:
	ZRoom* room = nullptr;  // not owned
	uint8_t shapeType = 0;
	int16_t centerX = 0;
	int16_t centerY = 0;
	int16_t centerZ = 0;
	int16_t radius = 0;
	uint32_t firstDListAddress = 0;  // segmented; 0 for none
	uint32_t secondDListAddress = 0;
	ZDisplayList* firstDList = nullptr;  // owned by the file, or null
	ZDisplayList* secondDList = nullptr;

	RoomShapeDListsEntry(ZFile* nParent, ZRoom* nRoom, uint8_t nShapeType);

	void ParseRawData() override;
	// Makes both display lists.
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	void EmitSource(const std::string& prefix) override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	ZDisplayList* MakeDisplayList(uint32_t address, const std::string& prefix);
};

// One background image of an image shape. The single-image form lacks the
// first four bytes of a list entry; its value0 and value2 stay 0.
class RoomShapeImageMultiBgEntry : public ZResource
{
public:
	bool isSingle = false;
	uint16_t value0 = 0;
	uint8_t value2 = 0;
	uint32_t source = 0;  // segmented address of the image
	uint32_t value8 = 0;
	uint32_t value12 = 0;
	uint16_t value16 = 0;
	uint16_t value18 = 0;
	uint8_t value20 = 0;
	uint8_t value21 = 0;
	uint16_t value22 = 0;
	uint16_t value24 = 0;
	ZBackground* background = nullptr;  // owned by the file, or null

	// An empty entry (the single background of a shape that has none).
	explicit RoomShapeImageMultiBgEntry(ZFile* nParent);
	// Reads the entry at the offset and makes its background.
	RoomShapeImageMultiBgEntry(bool nIsSingle, const std::string& prefix, uint32_t offset,
	                           ZFile* nParent);

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	ZBackground* MakeBackground(uint32_t address, const std::string& prefix);
};

// The header a room's shape command points at.
class PolygonTypeBase : public ZResource
{
public:
	uint8_t shapeType = 0;
	std::vector<RoomShapeDListsEntry> dlistEntries;
	ZRoom* room = nullptr;  // not owned

	PolygonTypeBase(ZFile* nParent, uint32_t offset, ZRoom* nRoom);

	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;

	// Declares the header with its text, or fills a declaration already there.
	void EmitShape(const std::string& prefix);
};

// Header types 0 (normal) and 2 (cullable): a range of display-list entries.
class RoomShapeCullable : public PolygonTypeBase
{
public:
	uint8_t entryCount = 0;
	uint32_t entriesStart = 0;  // segmented
	uint32_t entriesEnd = 0;

	RoomShapeCullable(ZFile* nParent, uint32_t offset, ZRoom* nRoom);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	size_t RawSize() const override;
};

// Header type 1: one display-list entry and one background (format 1) or a
// list of them (format 2).
class PolygonType1 : public PolygonTypeBase
{
public:
	uint8_t format = 0;  // 1 single image, 2 several images
	uint32_t dlistEntryAddress = 0;  // segmented; 0 for none
	RoomShapeImageMultiBgEntry singleBackground;
	uint8_t bgCount = 0;
	uint32_t bgListAddress = 0;  // segmented
	std::vector<RoomShapeImageMultiBgEntry> backgrounds;

	PolygonType1(ZFile* nParent, uint32_t offset, ZRoom* nRoom);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;
};

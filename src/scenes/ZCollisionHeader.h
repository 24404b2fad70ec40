#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ZResource.h"
#include "resources/ZVector.h"
#include "scenes/CollisionElements.h"

class ZCollisionHeader;

struct CameraDataEntry
{
	int16_t type = 0;
	int16_t count = 0;
	uint32_t positionsAddress = 0;  // segmented; 0 = none
};

struct CameraPosition
{
	int16_t x = 0;
	int16_t y = 0;
	int16_t z = 0;
};

// The camera settings of a collision header and the positions they point at.
// Nothing in the data says how long the list is: it runs from its start to
// the bound the header works out, and stops early at the first entry whose
// pointer leaves segment 2. The positions lie either just before the list
// (entries point below it) or just after it (entries point at or past its
// start), which decides where they begin and how many there are.
class CameraDataList
{
public:
	std::vector<CameraDataEntry> entries;
	std::vector<CameraPosition> positions;

	static constexpr uint32_t kEntrySize = 8;
	static constexpr uint32_t kPositionSize = 6;
	// More entries than this is not a camera list but a wrong bound.
	static constexpr uint32_t kMaxEntries = 9999;

	// Reads the entries in [start, end) of the header's file and the positions
	// they point at, and declares both arrays under the header's name.
	CameraDataList(ZCollisionHeader& header, const std::string& headerName, uint32_t start, uint32_t end);
};

// A scene's collision: a 0x2C-byte header pointing at vertices, polygons,
// surface types, camera data and water boxes. It reads all of them into
// objects of its own and declares each array in its file. Made for the element
// "Collision" and by the scene command that names the collision header.
class ZCollisionHeader : public ZResource
{
public:
	int16_t bounds[6] = {};
	uint16_t numVertices = 0;
	uint32_t verticesAddress = 0;
	uint16_t numPolygons = 0;
	uint32_t polygonsAddress = 0;
	uint32_t surfaceTypesAddress = 0;
	uint32_t cameraDataAddress = 0;
	int32_t numWaterBoxes = 0;
	uint32_t waterBoxesAddress = 0;

	// The addresses as offsets in the file's data.
	uint32_t verticesOffset = 0;
	uint32_t polygonsOffset = 0;
	uint32_t surfaceTypesOffset = 0;
	uint32_t cameraDataOffset = 0;
	uint32_t waterBoxesOffset = 0;

	std::vector<ZVector> vertices;
	std::vector<ZCollisionPoly> polygons;
	std::vector<ZSurfaceType> surfaceTypes;
	std::vector<ZWaterbox> waterBoxes;
	std::unique_ptr<CameraDataList> cameraData;  // null without camera data

	static constexpr uint32_t kHeaderSize = 0x2C;
	static constexpr uint32_t kVertexSize = 6;

	explicit ZCollisionHeader(ZFile* nParent);
	~ZCollisionHeader() override;

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	// Ends the run unless `count` records of `recordSize` bytes from `offset`
	// lie inside the file's data; `what` names them in the message.
	void RequireRecords(const char* what, uint32_t offset, uint64_t count, uint32_t recordSize) const;

private:
	uint32_t CameraDataEnd() const;
};

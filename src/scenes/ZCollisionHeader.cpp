/*
 * Decodes a collision header from the parent file and declares the arrays it points at: vertices,
 * polygons, surface types, camera data and water boxes. ParseRawData reads the fixed header and
 * converts each segment address to a file offset. It checks every array against the data through
 * RequireRecords and fills the arrays in order. That order matters because the surface-type count
 * comes from the polygons and the camera list's end from the other offsets. CameraDataList
 * declares its own entry and position arrays as it is built; DeclareReferences declares the rest.
 */
#include "scenes/ZCollisionHeader.h"

#include <algorithm>

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

// Camera data

CameraDataList::CameraDataList(ZCollisionHeader& header, const std::string& headerName, uint32_t start,
                               uint32_t end)
{
	ZFile* file = header.parent;
	const std::vector<uint8_t>& data = file->GetFileBytes();

	// Only whole entries count; a trailing partial entry is dropped.
	const uint32_t count = (end - start) / kEntrySize;
	if (count > kMaxEntries)
		RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, file, &header, start,
		                     "collision camera data holds too many entries",
		                     FormatString("The list from 0x%06X to 0x%06X would hold %u entries; at most %u are "
		                                  "allowed.",
		                                  start, end, count, kMaxEntries));
	header.RequireRecords("camera data entries", start, count, kEntrySize);

	// posStart is where the position array begins, and highest is the last position pointed at
	// past the list.
	uint32_t posStart = start;
	uint32_t highest = start;
	bool pastList = false;
	entries.reserve(count);
	for (uint32_t i = 0; i < count; i++)
	{
		const int64_t at = int64_t(start) + int64_t(i) * kEntrySize;
		CameraDataEntry entry;
		entry.type = static_cast<int16_t>(ReadUInt16BE(data, at));
		entry.count = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
		entry.positionsAddress = ReadUInt32BE(data, at + 4);

		// A pointer out of the scene's segment is no camera entry: the list
		// ends before it.
		if (entry.positionsAddress != 0 && GetSegmentNumber(entry.positionsAddress) != 2)
		{
			// Positions are then taken to start at this entry's offset.
			posStart = static_cast<uint32_t>(at);
			break;
		}
		const uint32_t offset = entry.positionsAddress & 0xFFFFFF;
		// A pointer at or after the list means the positions follow it: they start right after the
		// last counted entry and run to the highest pointer. A nonzero pointer below the list
		// lowers posStart instead.
		if (offset >= start)
		{
			pastList = true;
			posStart = start + count * kEntrySize;
			highest = std::max(highest, offset);
		}
		else if (entry.positionsAddress != 0 && offset < posStart)
			posStart = offset;
		entries.push_back(entry);
	}

	const std::string entriesText = JoinLines(entries, [&](const CameraDataEntry& entry) {
		// Each pointer becomes an index into the position array; one pointing two positions past
		// posStart prints as [2].
		const std::string reference =
			entry.positionsAddress == 0
				? "NULL"
				: FormatString("&%sCamPosData[%i]", headerName.c_str(),
			                   static_cast<int32_t>(((entry.positionsAddress & 0xFFFFFF) - posStart) / kPositionSize));
		// The type goes through int32 to unsigned, so -1 prints as 0xFFFFFFFF.
		return FormatString("    { 0x%04X, %i, %s },", static_cast<uint32_t>(int32_t(entry.type)), entry.count,
		                    reference.c_str());
	});
	// Only the entries kept are declared, which is fewer than count when an out-of-segment pointer
	// ended the loop.
	file->AddArrayDeclaration(start, DeclAlign::Default, uint64_t(entries.size()) * kEntrySize, "BgCamInfo",
	                          headerName + "CamDataList", entries.size(), entriesText);

	// Through the three components of the highest position pointed at, or from
	// the lowest pointed position up to the list. A span that comes out
	// negative (a list cut short, a highest position inside the list) holds no
	// positions.
	const int64_t span = pastList ? int64_t(highest) - int64_t(posStart) + 3 * kPositionSize
	                              : int64_t(start) - int64_t(posStart);
	// With positions before the list, posStart 0x100 and the list at 0x130 give a span of 0x30
	// bytes, cut down to whole positions.
	const uint64_t positionCount = span > 0 ? uint64_t(span) / kPositionSize : 0;
	if (positionCount == 0)
		return;
	header.RequireRecords("camera positions", posStart, positionCount, kPositionSize);

	positions.reserve(positionCount);
	for (uint64_t k = 0; k < positionCount; k++)
	{
		const int64_t at = int64_t(posStart) + int64_t(k) * kPositionSize;
		// Each position is three signed 16-bit values at +0, +2 and +4.
		positions.push_back(CameraPosition {static_cast<int16_t>(ReadUInt16BE(data, at)),
		                                    static_cast<int16_t>(ReadUInt16BE(data, at + 2)),
		                                    static_cast<int16_t>(ReadUInt16BE(data, at + 4))});
	}
	const std::string positionsText = JoinLines(positions, [](const CameraPosition& p) {
		return FormatString("\t{ %6i, %6i, %6i },", p.x, p.y, p.z);
	});
	file->AddArrayDeclaration(posStart, DeclAlign::Default, positionCount * kPositionSize, "Vec3s",
	                          headerName + "CamPosData", positionCount, positionsText);
}

// Collision header

ZCollisionHeader::ZCollisionHeader(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
}

ZCollisionHeader::~ZCollisionHeader() = default;

// count * recordSize is formed in 64 bits, so a large count cannot wrap into a small size.
void ZCollisionHeader::RequireRecords(const char* what, uint32_t offset, uint64_t count, uint32_t recordSize) const
{
	// No records need no data, wherever their unused address points.
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	if (count == 0 || DataHasRange(data.size(), offset, count * recordSize))
		return;
	RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, parent, this, rawDataIndex,
	                     FormatString("collision %s lie outside the file's data", what),
	                     FormatString("%llu records of %u bytes at 0x%06X run past the end of the data (0x%zX "
	                                  "bytes).",
	                                  static_cast<unsigned long long>(count), recordSize, offset, data.size()));
}

// Returns the first nonzero offset in the list's order, not the smallest, and 0 when all are zero.
// The result can lie before the camera data, which ParseRawData handles.
uint32_t ZCollisionHeader::CameraDataEnd() const
{
	// The arrays that normally follow the camera data, nearest first.
	for (uint32_t offset : {surfaceTypesOffset, polygonsOffset, verticesOffset, waterBoxesOffset, rawDataIndex})
	{
		if (offset != 0)
			return offset;
	}
	return 0;
}

void ZCollisionHeader::ParseRawData()
{
	ZResource::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const int64_t at = rawDataIndex;

	// Six signed bounds sit at 0x00 to 0x0A, followed by counts and segment addresses at fixed
	// offsets up to 0x2B.
	for (int64_t i = 0; i < 6; i++)
		bounds[i] = static_cast<int16_t>(ReadUInt16BE(data, at + 2 * i));
	numVertices = ReadUInt16BE(data, at + 0x0C);
	verticesAddress = ReadUInt32BE(data, at + 0x10);
	numPolygons = ReadUInt16BE(data, at + 0x14);
	polygonsAddress = ReadUInt32BE(data, at + 0x18);
	surfaceTypesAddress = ReadUInt32BE(data, at + 0x1C);
	cameraDataAddress = ReadUInt32BE(data, at + 0x20);
	numWaterBoxes = ReadUInt16BE(data, at + 0x24);
	waterBoxesAddress = ReadUInt32BE(data, at + 0x28);

	// Each segment address becomes an offset in this file through the file's base address.
	const uint32_t base = parent->baseAddress;
	verticesOffset = Seg2Filespace(verticesAddress, base);
	polygonsOffset = Seg2Filespace(polygonsAddress, base);
	surfaceTypesOffset = Seg2Filespace(surfaceTypesAddress, base);
	cameraDataOffset = Seg2Filespace(cameraDataAddress, base);
	waterBoxesOffset = Seg2Filespace(waterBoxesAddress, base);

	// Cleared so that a second parse does not append to the arrays of the first.
	vertices.clear();
	polygons.clear();
	surfaceTypes.clear();
	waterBoxes.clear();
	cameraData.reset();

	RequireRecords("vertices", verticesOffset, numVertices, kVertexSize);
	vertices.reserve(numVertices);
	// Vertices are S16 triples packed back to back; the cursor advances by each vertex's parsed
	// size.
	uint32_t cursor = verticesOffset;
	for (uint32_t i = 0; i < numVertices; i++)
	{
		ZVector& vertex = vertices.emplace_back(parent);
		vertex.InitFromFileData(cursor, ScalarValueType::S16, 3);
		cursor += static_cast<uint32_t>(vertex.RawSize());
	}

	RequireRecords("polygons", polygonsOffset, numPolygons, ZCollisionPoly::kSize);
	polygons.reserve(numPolygons);
	uint32_t highestSurface = 0;
	for (uint32_t j = 0; j < numPolygons; j++)
	{
		ZCollisionPoly& polygon = polygons.emplace_back(parent);
		polygon.SetRawDataIndex(polygonsOffset + j * ZCollisionPoly::kSize);
		polygon.ParseRawData();
		// The first word of a polygon is its surface-type index.
		highestSurface = std::max<uint32_t>(highestSurface, polygon.words[0]);
	}

	// Polygons name their surface type by index; the highest index tells the
	// length, and a header without polygons still has the first one.
	const uint32_t surfaceCount = highestSurface + 1;
	RequireRecords("surface types", surfaceTypesOffset, surfaceCount, ZSurfaceType::kSize);
	surfaceTypes.reserve(surfaceCount);
	for (uint32_t k = 0; k < surfaceCount; k++)
	{
		ZSurfaceType& surface = surfaceTypes.emplace_back(parent);
		surface.SetRawDataIndex(surfaceTypesOffset + k * ZSurfaceType::kSize);
		surface.ParseRawData();
	}

	if (cameraDataAddress != 0)
	{
		// The list ends at the nearest following array if that array lies after it.
		uint32_t end = CameraDataEnd();
		if (end < cameraDataOffset)
		{
			// Nothing declared follows the list: it runs while its entries look
			// like camera entries (a zero first byte, a pointer into segment 2),
			// and never past the data.
			end = cameraDataOffset;
			// An entry starting with 00 and holding 02 at +4 extends the list. The first entry
			// that does not, or that would pass the end of the data, stops it.
			while (DataHasRange(data.size(), end, CameraDataList::kEntrySize) && data[end] == 0 &&
			       data[end + 4] == 2)
				end += CameraDataList::kEntrySize;
		}
		// The header's name prefixes the names of the camera arrays.
		cameraData = std::make_unique<CameraDataList>(*this, name, cameraDataOffset, end);
	}

	const uint32_t stride = ZWaterbox::DataStride();
	// The stride is the spacing in the data, 12 or 16 by title; box l is placed at
	// waterBoxesOffset + l * stride.
	RequireRecords("water boxes", waterBoxesOffset, uint32_t(numWaterBoxes), stride);
	waterBoxes.reserve(numWaterBoxes);
	for (int32_t l = 0; l < numWaterBoxes; l++)
	{
		ZWaterbox& box = waterBoxes.emplace_back(parent);
		box.SetRawDataIndex(waterBoxesOffset + l * stride);
		box.ParseRawData();
	}
}

void ZCollisionHeader::DeclareReferences(const std::string& prefix)
{
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;

	// The array size counts 16 bytes per box under every title, matching ZWaterbox::RawSize.
	if (!waterBoxes.empty())
		parent->AddArrayDeclaration(waterBoxesOffset, DeclAlign::Default, waterBoxes.size() * ZWaterbox::kSize,
		                            waterBoxes[0].GetSourceTypeName(), declName + "WaterBoxes", waterBoxes.size(),
		                            "");

	// Water boxes, polygons and vertices are declared with an empty body here; only surface types
	// get theirs.
	if (!polygons.empty())
		parent->AddArrayDeclaration(polygonsOffset, DeclAlign::Default, polygons.size() * ZCollisionPoly::kSize,
		                            "CollisionPoly", declName + "Polygons", polygons.size(), "");

	// Keyed on the address rather than the array, since a header without polygons still has one
	// surface type.
	if (surfaceTypesAddress != 0)
	{
		std::string body;
		for (ZSurfaceType& surface : surfaceTypes)
			body += FormatString("\t%s,", surface.RenderBody().c_str());
		parent->AddArrayDeclaration(surfaceTypesOffset, DeclAlign::Default, surfaceTypes.size() * ZSurfaceType::kSize,
		                            "SurfaceType", declName + "SurfaceType", surfaceTypes.size(), body);
	}

	// Size and alignment come from the first vertex, as every vertex is an S16 triple.
	if (!vertices.empty() && verticesAddress != 0)
	{
		const ZVector& first = vertices.front();
		parent->AddArrayDeclaration(verticesOffset, first.DeclAlignment(), vertices.size() * first.RawSize(),
		                            first.GetSourceTypeName(), declName + "Vertices", vertices.size(), "");
	}
}

std::string ZCollisionHeader::RenderBody()
{
	return "";
}

std::string ZCollisionHeader::MakeDefaultName(const std::string& prefix) const
{
	// With prefix "gFoo" at 0x2000 this gives "gFooCol_002000".
	return FormatString("%sCol_%06X", prefix.c_str(), rawDataIndex);
}

std::string ZCollisionHeader::GetSourceTypeName() const
{
	return "CollisionHeader";
}

ZResourceType ZCollisionHeader::GetResourceType() const
{
	return ZResourceType::CollisionHeader;
}

size_t ZCollisionHeader::RawSize() const
{
	return kHeaderSize;
}

/*
 * Writes a collision header as one binary archive file. The bounds come first, then each list
 * behind a u32 count: vertices, polygons, surface types, camera entries, camera positions and
 * water boxes. Each camera entry refers to its positions by an index, which PositionIndex finds
 * through the parent file's declarations.
 */
#include "exporter/CollisionExporter.h"

#include "core/Stream.h"
#include "core/ZFile.h"
#include "scenes/ZCollisionHeader.h"

namespace
{
// A camera entry's positions as an index into the array that holds them; 0
// when no declaration holds the address.
uint32_t PositionIndex(const ZFile* file, uint32_t positionsAddress)
{
	if (file == nullptr)
		return 0;
	const DeclarationRecord* holder =
		file->FindDeclarationContaining(Seg2Filespace(positionsAddress, file->baseAddress));
	if (holder == nullptr)
		return 0;
	// The low 24 bits are the offset inside the segment. For example, offset 0x1230 in a
	// declaration starting at 0x1200 is 0x30 bytes in, giving index 0x30 / kPositionSize.
	return ((positionsAddress & 0xFFFFFF) - holder->address) / CameraDataList::kPositionSize;
}
}  // namespace

void BRXExporter_Collision::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                          BinaryStreamWriter* writer)
{
	const ZCollisionHeader& header = RequireClass<ZCollisionHeader>(res, "a collision header");
	WriteResourceHeader(res, outPath, writer, TypeCode::Collision, 0);

	for (int16_t bound : header.bounds)
		writer->WriteU16(static_cast<uint16_t>(bound));

	writer->WriteU32(static_cast<uint32_t>(header.vertices.size()));
	for (const ZVector& vertex : header.vertices)
	{
		for (const ZVector::Component& component : vertex.scalars)
			writer->WriteU16(static_cast<uint16_t>(ScalarValueBits(vertex.elementType, component.value)));
	}

	writer->WriteU32(static_cast<uint32_t>(header.polygons.size()));
	for (const ZCollisionPoly& polygon : header.polygons)
	{
		for (uint16_t word : polygon.words)
			writer->WriteU16(word);
	}

	// The port reads a surface type's second word first.
	writer->WriteU32(static_cast<uint32_t>(header.surfaceTypes.size()));
	for (const ZSurfaceType& surface : header.surfaceTypes)
	{
		writer->WriteU32(surface.words[1]);
		writer->WriteU32(surface.words[0]);
	}

	const CameraDataList* camera = header.cameraData.get();
	// Without camera data, both camera counts are 0 and no camera records follow.
	writer->WriteU32(camera != nullptr ? static_cast<uint32_t>(camera->entries.size()) : 0);
	if (camera != nullptr)
	{
		for (const CameraDataEntry& entry : camera->entries)
		{
			writer->WriteU16(static_cast<uint16_t>(entry.type));
			writer->WriteU16(static_cast<uint16_t>(entry.count));
			// Positions outside every declaration, or a header with no parent file, give index 0,
			// which cannot be told apart from a real first position.
			writer->WriteU32(PositionIndex(header.parent, entry.positionsAddress));
		}
	}
	writer->WriteU32(camera != nullptr ? static_cast<uint32_t>(camera->positions.size()) : 0);
	if (camera != nullptr)
	{
		for (const CameraPosition& position : camera->positions)
		{
			writer->WriteU16(static_cast<uint16_t>(position.x));
			writer->WriteU16(static_cast<uint16_t>(position.y));
			writer->WriteU16(static_cast<uint16_t>(position.z));
		}
	}

	writer->WriteU32(static_cast<uint32_t>(header.waterBoxes.size()));
	for (const ZWaterbox& box : header.waterBoxes)
	{
		for (int16_t coord : box.coords)
			writer->WriteU16(static_cast<uint16_t>(coord));
		// A water box record is its 16-bit coordinates followed by its properties as a u32.
		writer->WriteU32(static_cast<uint32_t>(box.properties));
	}
}

/*
 * Writes a path list: the resource header, then each pathway's point count, title-B extras and
 * point components.
 */
#include "exporter/PathExporter.h"

#include "core/ZFile.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "scenes/ZPath.h"

void BRXExporter_Path::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                     BinaryStreamWriter* writer)
{
	const ZPath& path = RequireClass<ZPath>(res, "a path list");
	WriteResourceHeader(res, outPath, writer, TypeCode::Path, 0);

	// The title is read when writing, not from the resource. Under title B, a pathway with 4
	// points of three components takes 4 + 3 + 24 bytes; under the other titles, 4 + 24.
	const bool titleB = Globals::singleton->gameTitle == GameTitle::VQ;
	writer->WriteU32(static_cast<uint32_t>(path.pathways.size()));
	for (const PathwayEntry& entry : path.pathways)
	{
		writer->WriteU32(static_cast<uint32_t>(entry.points.size()));
		if (titleB)
		{
			writer->WriteU8(entry.byte1);
			writer->WriteU16(static_cast<uint16_t>(entry.value2));
		}
		for (const ZVector& point : entry.points)
			for (const ZVector::Component& component : point.scalars)
				writer->WriteU16(component.value.u16);
	}
}

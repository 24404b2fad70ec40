#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/Commands/SceneListCommands.h"
#include "ZRoom/ZRoom.h"
#include "core/Stream.h"
#include "exporter/ArchiveFiles.h"
#include "exporter/PathExporter.h"
#include "exporter/RoomExporter.h"
#include "exporter/RoomExporterParts.h"
#include "scenes/ZActorList.h"
#include "scenes/ZPath.h"

namespace RoomExport
{
bool WriteActorListBody(BinaryStreamWriter& writer, const SetActorList& command)
{
	// The count is of the entries that follow; a list that was never read
	// (its offset lay outside the file) has none.
	const ZActorList* list = command.actorList;
	const uint32_t count = list != nullptr ? uint32_t(list->entries.size()) : 0;
	writer.WriteU32(count);
	for (uint32_t i = 0; i < count; i++)
		WriteActorEntry(writer, list->entries[i]);
	return true;
}

bool WritePathwaysBody(BinaryStreamWriter& writer, ZRoom& room, const SetPathways& command,
                       const std::filesystem::path& outPath)
{
	const ZPath& list = command.pathwayList;
	writer.WriteU32(uint32_t(list.pathways.size()));
	// Each pathway's entry holds the whole list, as the port reads it: the list
	// is written once and all of them share its bytes.
	HeldFileBytes::Buffer listFile;
	for (const PathwayEntry& pathway : list.pathways)
	{
		const std::string path = PathOfDeclarationAt(room, pathway.pointsPtr & 0xFFFFFF);
		writer.WriteString(path);
		// Points nothing declared have no name to store them under.
		if (path.empty())
			continue;
		if (listFile == nullptr)
		{
			BRXExporter_Path pathExporter;
			listFile = std::make_shared<const std::vector<uint8_t>>(
				SubFileBytes(pathExporter, const_cast<ZPath*>(&list), outPath));
		}
		WriteArchiveFile(path, listFile);
	}
	return true;
}
}  // namespace RoomExport

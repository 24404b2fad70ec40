#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/Commands/SceneListCommands.h"
#include "ZRoom/ZRoom.h"
#include "core/Stream.h"
#include "exporter/RoomExporterParts.h"

namespace RoomExport
{
bool WriteActorListBody(BinaryStreamWriter&, const SetActorList&)
{
	return false;
}

bool WritePathwaysBody(BinaryStreamWriter&, ZRoom&, const SetPathways&, const std::filesystem::path&)
{
	return false;
}
}  // namespace RoomExport

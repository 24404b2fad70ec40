#include "exporter/RoomAnimatedMaterial.h"

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/ZRoom.h"
#include "core/Stream.h"
#include "exporter/RoomExporter.h"

namespace RoomExport
{
bool WriteAnimatedMaterialList(BinaryStreamWriter& writer, ZRoom& room, const SetAnimatedMaterialList& command,
                               const std::filesystem::path&)
{
	const std::string path = PathOfPointer(room, command.paramWord, "AnimatedMaterial");
	writer.WriteString(path);
	return true;
}
}  // namespace RoomExport

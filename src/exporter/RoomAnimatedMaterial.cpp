#include "exporter/RoomAnimatedMaterial.h"

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/ZRoom.h"
#include "core/Stream.h"
#include "exporter/RoomExporter.h"
#include "exporter/TextureAnimationExporter.h"

namespace RoomExport
{
bool WriteAnimatedMaterialList(BinaryStreamWriter& writer, ZRoom& room, const SetAnimatedMaterialList& command,
                               const std::filesystem::path& outPath)
{
	const std::string path = PathOfPointer(room, command.paramWord, "AnimatedMaterial");
	writer.WriteString(path);
	// A null list names no resource: "NULL" is no place to store one.
	if (command.paramWord == 0)
		return true;
	BRXExporter_TextureAnimation exporter;
	// The exporter only reads the list; its interface takes it as any resource.
	WriteSubFile(path, exporter, const_cast<ZTextureAnimation*>(&command.textureAnimation), outPath);
	return true;
}
}  // namespace RoomExport

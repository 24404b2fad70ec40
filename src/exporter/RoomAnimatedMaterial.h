#pragma once

#include <filesystem>

class BinaryStreamWriter;
class SetAnimatedMaterialList;
class ZRoom;

namespace RoomExport
{
// The animated-material command's archive path and the texture animation's
// own file. Only the title-B build calls it, so only that executable holds
// the texture-animation exporter.
bool WriteAnimatedMaterialList(BinaryStreamWriter& writer, ZRoom& room, const SetAnimatedMaterialList& command,
                               const std::filesystem::path& outPath);
}  // namespace RoomExport

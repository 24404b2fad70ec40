#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "exporter/BRXExporter.h"

class ZRoom;
class ZRoomCommand;

// QROM: a scene, room or alternate header as its command count and every
// command's id followed by the body that id carries. References to other
// resources are archive path strings; path lists, cutscenes and texture
// animations a command carries are written as archive files of their own.
class BRXExporter_Room : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

// Pieces shared with the build-specific command bodies.
namespace RoomExport
{
// The line a command without a written body leaves on standard output.
void PrintUnimplemented(uint32_t commandId);

// The archive path of what `pointer` names in the room's file (without the
// "&" of its C name), "NULL" for 0.
std::string PathOfPointer(ZRoom& room, uint32_t pointer, const std::string& expectedType);

// Lets `exporter` write `res` as a whole resource file into a fresh stream and
// hands its bytes to the archive under `path`.
void WriteSubFile(const std::string& path, ZResourceExporter& exporter, ZResource* res,
                  const std::filesystem::path& outPath);
// The bytes of that resource file.
std::vector<uint8_t> SubFileBytes(ZResourceExporter& exporter, ZResource* res,
                                  const std::filesystem::path& outPath);
}  // namespace RoomExport

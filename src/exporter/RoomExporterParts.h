#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class BinaryStreamWriter;
struct ActorEntry;
class SetActorList;
class SetMesh;
class SetPathways;
class ZRoom;

// Command bodies of the room file that follow other resources' data.
namespace RoomExport
{
// The archive path of the declaration at `offset` of the room's file; empty
// when nothing is declared there.
std::string PathOfDeclarationAt(ZRoom& room, uint32_t offset);

// The eight 16-bit fields of an actor entry, as every actor list writes them.
void WriteActorEntry(BinaryStreamWriter& writer, const ActorEntry& entry);

// Each writes the body after the command's id; false when there is none to write.
bool WriteActorListBody(BinaryStreamWriter& writer, const SetActorList& command);
bool WriteMeshBody(BinaryStreamWriter& writer, ZRoom& room, const SetMesh& command);
bool WritePathwaysBody(BinaryStreamWriter& writer, ZRoom& room, const SetPathways& command,
                       const std::filesystem::path& outPath);
}  // namespace RoomExport

#pragma once

#include <filesystem>
#include <string>

class BinaryStreamWriter;
class SetAnimatedMaterialList;
class ZRoom;
struct ExporterSet;

// What differs between the title-B build ("vorpex") and the title-A build
// ("vorpex-kav"). Each executable links exactly one of BuildVQ.cpp and
// BuildKav.cpp; shared code asks these functions instead of testing macros.
namespace BuildVariant
{
// True in the title-A build.
bool IsTitleABuild();

// The archive written when "--brxfile" is not given.
const char* DefaultArchiveFileName();

// Whether the ROM reader decodes the uncompressed multi-block archives at
// their list positions (title B only; title A stores them as they lie).
bool RomDecodesMultiBlockFiles();

// The archive prefix of a file's resources, from the file's output name, the
// path of its XML description and the loaded ROM's edition.
std::string ArchivePrefix(const std::string& outputName, const std::string& xmlPath, bool ulvaneRom);

// Puts the exporters of the title-B-only types (TextVQ, KeyFrameSkel,
// KeyFrameAnim, TextureAnimation) into the "BRX" set, in registration order;
// the title-A build adds none, so its executable holds none of them.
void RegisterTitleBOnlyExporters(ExporterSet& set);

// Writes the body of a room's animated-material command (its archive path)
// and the texture animation's own file. The title-A build has no texture
// animations: it writes nothing and answers false, so the command keeps only
// its id like the other commands without a body.
bool WriteAnimatedMaterialList(BinaryStreamWriter& writer, ZRoom& room, const SetAnimatedMaterialList& command,
                               const std::filesystem::path& outPath);
}  // namespace BuildVariant

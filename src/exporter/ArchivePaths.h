#pragma once

#include <string>

class ZFile;
class ZResource;

// Where a resource's file lies in the main archive: a prefix chosen from its
// XML description, a folder from its file's output name, and its name.

// "scenes/yk", "scenes/nonyk", "scenes/shared" (title-A build), "objects",
// "textures", "overlays", "misc", "text", "code" or "".
std::string GetPrefix(ZResource* res);
// The prefix, "/" and the folder; the folder alone for an empty prefix.
std::string GetParentFolderName(ZResource* res);
// The same folder for a file, for files reached by segment that may hold no resource.
std::string GetFileFolderName(const ZFile* file);
// The parent folder, "/" and the name.
std::string GetResourcePath(ZResource* res, const std::string& name);
// A pointer's C name as archive paths hold it: the names of plain declarations
// and of the symbol map carry a leading "&" that no archive entry has.
std::string WithoutAddressSign(const std::string& name);

// The rules themselves, on plain values, shared by both builds.
// The word of the first of "objects/", "textures/", "overlays/", "misc/",
// "text/" and "code/" that the slashed path contains, else "".
std::string ArchiveWordPrefix(const std::string& slashedXmlPath);
// The folder made from a file's output name (scene and room names folded).
std::string ArchiveFolderName(const std::string& outputName, bool titleB);
// Whether a ROM image is loaded and is of the alternative edition.
bool LoadedRomIsUlvane();

#pragma once

#include <filesystem>
#include <string>

#include "core/ZFileMode.h"

// Reads one XML description: a ZFile per "File" element, "ExternalFile"
// elements followed in the external-file mode, then (unless the mode is
// ExternalXml) the extraction pass over the registered files. False when the
// document had no root element and that was not raised as an error.
bool Parse(const std::filesystem::path& xmlFilePath, const std::filesystem::path& basePath,
           const std::filesystem::path& outPath, ZFileMode mode, int workerId);

// One input file of the folder extraction: the configured external files,
// then the file itself; the pass's files are freed afterwards. 1 when a parse
// failed.
int ExtractInputFile(int index, int count, const std::string& path, ZFileMode mode);

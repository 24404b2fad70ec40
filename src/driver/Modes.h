#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/ZFileMode.h"
#include "resources/TextureType.h"

struct ExporterSet;
class RomImage;

// The work the entry dispatches to. Each function lives with the code that
// does the work; the entry only sequences the calls.

// Modes "e", "bsf" and "ed": the extraction loop. Returns the exit status.
int HandleExtract(ZFileMode mode, ExporterSet* set);

// Build modes "btex", "bren" and "bblb": turn one input file into C text.
void BuildTextureSource(const std::filesystem::path& inputPath, TextureType format,
                        const std::filesystem::path& outputPath);
void BuildBackgroundSource(const std::filesystem::path& inputPath,
                           const std::filesystem::path& outputPath);
void BuildBlobSource(const std::filesystem::path& inputPath,
                     const std::filesystem::path& outputPath);

// The pixel format named by a format word ("-tt").
TextureType TextureTypeFromWord(const std::string& word);

// Mode "ed": the ROM image reader over the file at baseromPath.
std::shared_ptr<RomImage> CreateRomImage(const std::string& baseromPath);

// "-se": builds the archive exporter set and registers it as "BRX".
void RegisterArchiveExporterSet();

#pragma once

#include <memory>
#include <string>

#include "core/Globals.h"
#include "core/ZFileMode.h"
#include "core/ZResourceExporter.h"
#include "core/ZResourceType.h"

// The exporter set "BRX": its registration and its hooks.

// Builds a new set with the hooks and this build's exporters, registers it as
// "BRX" (replacing an earlier one) and fills the resource version table.
void RegisterArchiveExporterSet();

// Keeps an exporter object for as long as the process runs.
ZResourceExporter* KeepArchiveExporter(std::unique_ptr<ZResourceExporter> exporter);

template <typename T>
void AddArchiveExporter(ExporterSet& set, ZResourceType type)
{
	set.exportersByType[type] = KeepArchiveExporter(std::make_unique<T>());
}

// "--brxfile", "--customBrxFile", "--customAssetsPath" and "--portVer" take
// the next word as their value and move the index past it.
void ArchiveParseArgument(int argc, char* argv[], int& index);
// "gbrx" (mode 1001) packs the files below "Extract/" into the main archive;
// other words leave the mode alone.
void ArchiveParseModeWord(const std::string& word, ZFileMode& mode);
bool ArchiveHandlesMode(ZFileMode mode);
void ArchiveFileStart(ZFile* file);
void ArchiveEmptyHook();
void ArchiveEmptyHook(ZFile* file);
void ArchiveXmlElement(tinyxml2::XMLElement* element);

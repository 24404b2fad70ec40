#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exporter/HeldFileBytes.h"

class ZResource;
class BinaryStreamWriter;

// Resource files on their way into the main archive.

// In mode "ed" holds the file under its archive path until program end (a
// later file of the same path replaces it); in other modes writes it below
// "Extract/". A path that would leave its folder ends the run.
void WriteArchiveFile(const std::string& path, std::vector<uint8_t> bytes);
// The same for bytes that several files share.
void WriteArchiveFile(const std::string& path, HeldFileBytes::Buffer bytes);

// The set's resource-saved hook: a named resource's file, copied from the
// writer's stream, under the resource's archive path.
void ArchiveResourceSaved(ZResource* res, BinaryStreamWriter* writer);

// The set's program-end hook: in mode "ed" writes the main archive with the
// "version" and "portVersion" entries and every held file, then empties the
// held files; in every mode then builds the custom-assets archive when one is
// asked for, and writes the archive the "gbrx" mode packed. An archive that
// cannot be written ends the run.
void ArchiveProgramFinish();

// The 7-byte "portVersion" record of a "major.minor.patch" text (0.0.0
// unless there are exactly three parts) and the 5-byte "version" record.
std::vector<uint8_t> MakePortVersionRecord(const std::string& portVersionText);
std::vector<uint8_t> MakeVersionRecord(uint32_t romIdentificationWord);

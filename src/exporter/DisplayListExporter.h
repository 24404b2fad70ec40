#pragma once

#include <cstdint>
#include <string>

#include "exporter/BRXExporter.h"

// The hash under which the port finds a resource that a display list points
// at: CRC-64 (polynomial 0x42F0E1EBA9EA3693, MSB first, all-ones start, no
// final XOR) over the archive path up to its first NUL.
uint64_t ArchivePathCrc64(const std::string& text);

// QDLT: the list's commands re-encoded for the port, every pointer replaced
// by the path hash of what it points at. Also writes the vertex arrays, the
// matrices and the called lists the list holds as files of their own.
class BRXExporter_DisplayList : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

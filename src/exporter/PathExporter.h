#pragma once

#include "exporter/BRXExporter.h"

// QPTH: the number of kept path entries, then per entry its point count (title
// B adds its byte1 and value2, by the title current when written) and its
// points as three 16-bit values each. The room exporter writes the path lists
// of its path-list commands through it as well.
class BRXExporter_Path : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

#pragma once

#include "exporter/BRXExporter.h"

// QCVT: the cutscene's count and end frame, then every command as 32-bit
// words in the form of the title current when it is written, then the end
// marker. The first body word counts the words after it.
class BRXExporter_Cutscene : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

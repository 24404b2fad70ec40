#pragma once

#include "exporter/BRXExporter.h"

// QBLB: the blob's size, then its bytes as they lie in its file.
class BRXExporter_Blob : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

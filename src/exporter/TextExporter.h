#pragma once

#include "exporter/BRXExporter.h"

// QTXT: the title-A messages, terminator included: id, text-box type and
// position, then the encoded text as a length-prefixed string.
class BRXExporter_Text : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

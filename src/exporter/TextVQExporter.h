#pragma once

#include "exporter/BRXExporter.h"

// QTXM: the title-B messages, terminator included: id, text-box type and
// position, icon, next message, both prices, then the encoded text as a
// length-prefixed string. Only the title-B build registers it.
class BRXExporter_TextVQ : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

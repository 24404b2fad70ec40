#pragma once

#include "exporter/BRXExporter.h"

// QTAN: the entry count, then per entry its value0, its type and the record
// of its parameters. Title-B builds only.
//
// The room exporter also calls WriteResource directly for the list held by an
// animated-material command; the list need not be in its file's resource list.
class BRXExporter_TextureAnimation : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

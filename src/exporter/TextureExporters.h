#pragma once

#include "exporter/BRXExporter.h"

// QTEX: format, width, height and raw size, then the texture's bytes as they
// lie in its file (none for a texture made from a PNG: the caller appends its
// packed bytes).
class BRXExporter_Texture : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

// QBGI: the screen buffer's size, then that many bytes of the file from the
// background's offset (zero where the file ends first).
class BRXExporter_Background : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

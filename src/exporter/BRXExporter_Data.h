#pragma once

#include "exporter/BRXExporter.h"

class ZVtx;

// QVTX: one vertex behind a count of 1.
class BRXExporter_Vtx : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

// QMTX: the sixteen cells row by row.
class BRXExporter_MtxExporter : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

// QARR: the element type and count, then one record per element.
class BRXExporter_Array : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

// The 16-byte vertex record shared by vertex and array files: six u16 fields,
// then the four colour bytes.
void WriteVtxRecord(const ZVtx& vtx, BinaryStreamWriter* writer);

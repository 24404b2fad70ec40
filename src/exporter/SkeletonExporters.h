#pragma once

#include "exporter/BRXExporter.h"

// QSKL: the skeleton's kinds and counts, then its limb table's kind and one
// archive path per table entry.
class BRXExporter_Skeleton : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

// QSLB: the same fields for every limb kind (those a kind does not read are
// 0 or empty), skin data included.
class BRXExporter_SkeletonLimb : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

#pragma once

#include "exporter/BRXExporter.h"

// Title-B keyframe resources; only the title-B build registers these.

// QKFS: the skeleton's counts and limb kind, then each limb with the archive
// path of its display list.
class BRXExporter_CKeyFrameSkel : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

// QKFA: the skeleton's limb kind, the flags, keyframes, keyframe counts and
// constant values, each list behind its count, then the two trailing values.
class BRXExporter_CKeyFrameAnim : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

#pragma once

#include "exporter/BRXExporter.h"

// QANM: a kind word (0 normal, 1 player, 2 curve, 3 legacy) and the kind's
// fields; the legacy kind writes its word alone.
class BRXExporter_Animation : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

// QPAM: the player's per-frame values behind their count.
class BRXExporter_PlayerAnimationExporter : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                   BinaryStreamWriter* writer) override;
};

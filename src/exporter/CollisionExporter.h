#pragma once

#include "exporter/BRXExporter.h"

// QCOL: the bounds, then the vertices, polygons, surface types, camera
// entries, camera positions and water boxes, each list behind its count.
class BRXExporter_Collision : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

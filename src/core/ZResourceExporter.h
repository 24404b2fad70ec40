#pragma once

#include <filesystem>

class ZResource;
class BinaryStreamWriter;

// Writes one resource's complete binary file (header and body) into a writer.
// Exporter sets map resource types to these; exporters hold no state.
class ZResourceExporter
{
public:
	virtual ~ZResourceExporter() = default;
	virtual void WriteResource(ZResource* res, const std::filesystem::path& outPath,
	                           BinaryStreamWriter* writer) = 0;
};

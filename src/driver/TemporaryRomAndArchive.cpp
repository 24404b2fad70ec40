// Temporary: stands in for the blob build mode, the ROM image reader and the
// archive exporter set until they are written; their code replaces this file.
#include <stdexcept>

#include "driver/Modes.h"

void BuildBlobSource(const std::filesystem::path&, const std::filesystem::path&)
{
	throw std::runtime_error("Error: mode 'bblb' is not built yet\n");
}

void RegisterArchiveExporterSet()
{
	throw std::runtime_error("Error: exporter set 'BRX' is not built yet\n");
}

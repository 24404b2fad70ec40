// Temporary: stands in for the extraction loop until it is written; the
// extraction code replaces this file.
#include <stdexcept>

#include "driver/Modes.h"

int HandleExtract(ZFileMode mode, ExporterSet* set)
{
	(void)set;
	const char* word = mode == ZFileMode::ExtractXml      ? "e"
	                   : mode == ZFileMode::SourceFromXml ? "bsf"
	                                                      : "ed";
	throw std::runtime_error(std::string("Error: mode '") + word + "' is not built yet\n");
}

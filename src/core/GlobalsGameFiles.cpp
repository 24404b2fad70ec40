#include "core/Globals.h"

std::vector<uint8_t> Globals::ReadGameFile(const std::string& name) const
{
	if (runMode == ZFileMode::ExtractFolder)
		return ReadBinaryFile(name);
	// The base folder's text is expected to end with a separator.
	return ReadBinaryFile(baseromPath.string() + name);
}

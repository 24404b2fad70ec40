#include "builds/BuildVariant.h"

namespace BuildVariant
{
bool IsTitleABuild()
{
	return false;
}

const char* DefaultArchiveFileName()
{
	return "vq.bzx";
}

bool RomDecodesMultiBlockFiles()
{
	return true;
}
}  // namespace BuildVariant

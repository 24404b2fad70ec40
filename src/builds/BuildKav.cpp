#include "builds/BuildVariant.h"

namespace BuildVariant
{
bool IsTitleABuild()
{
	return true;
}

const char* DefaultArchiveFileName()
{
	return "kav.bzx";
}

bool RomDecodesMultiBlockFiles()
{
	return false;
}
}  // namespace BuildVariant

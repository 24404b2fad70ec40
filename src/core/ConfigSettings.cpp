#include "core/ConfigSettings.h"

#include <set>
#include <stdexcept>

#include <tinyxml2.h>

#if __has_include("core/ZFile.h")
#include "core/ZFile.h"
#define VORPEX_HAVE_ZFILE 1
#endif

ConfigSettings::~ConfigSettings()
{
#ifdef VORPEX_HAVE_ZFILE
	// A file may in principle be listed twice; free each one once.
	std::set<ZFile*> owned;
	for (auto& [segment, files] : segmentFileMap)
		owned.insert(files.begin(), files.end());
	for (ZFile* file : owned)
		delete file;
#endif
}

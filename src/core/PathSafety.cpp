/*
 * Splits the path at each '/' or '\' and rejects it when any part is exactly "..".
 */
#include "core/PathSafety.h"

bool PathStaysInsideItsFolder(const std::string& path)
{
	if (path.empty() || path[0] == '/' || path[0] == '\\')
		return false;
	size_t partStart = 0;
	while (partStart <= path.size())
	{
		size_t partEnd = path.find_first_of("/\\", partStart);
		if (partEnd == std::string::npos)
			partEnd = path.size();
		// A part such as "..." or "a.." is not equal to ".." and passes.
		if (path.compare(partStart, partEnd - partStart, "..") == 0)
			return false;
		partStart = partEnd + 1;
	}
	return true;
}

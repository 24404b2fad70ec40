#pragma once

#include <string>

// Names from XML or ROM data that become part of a written path (a header, a
// file below "Extract/", an archive entry) must stay inside their folder.
// False for empty text, an absolute path or a ".." part; '/' and '\' both
// separate parts, whatever the host, since the port reads the paths on any
// system. Ordinary sub-folders stay allowed.
bool PathStaysInsideItsFolder(const std::string& path);

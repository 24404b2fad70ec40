#pragma once

#include <cstdint>
#include <string>

class ZFile;

// Makes the display list a limb or its skin data points at: measures it at the
// file offset, names it, declares it and hands it to the file. Its own
// references are left to the file's reference walk, which reaches resources
// appended while it runs; declaring them here too would run them twice.
void MakeModelDisplayList(ZFile* file, uint32_t offset, const std::string& name,
                          const std::string& prefix);

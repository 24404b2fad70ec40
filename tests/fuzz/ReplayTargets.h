#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz targets built into the replay executable, by name (the test
// build makes the table; see CMakeLists.txt).
struct ReplayTarget
{
	const char* name;
	int (*entry)(const uint8_t* data, size_t size);
};

extern const ReplayTarget kReplayTargets[];
extern const size_t kReplayTargetCount;

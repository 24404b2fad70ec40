#pragma once

#include <cstdint>

// The N64 pixel formats a texture can be stored in. The values are written
// into exported texture files, so they must not change.
enum class TextureType : uint32_t
{
	Invalid = 0,
	Rgba32 = 1,
	Rgba16 = 2,
	Ci4 = 3,
	Ci8 = 4,
	I4 = 5,
	I8 = 6,
	Ia4 = 7,
	Ia8 = 8,
	Ia16 = 9,
};

// Yaz0 decoding of one stream and of an archive of blocks, from any bytes,
// into a destination the size of the ROM reader's multi-block buffer, and
// into a small one with the size given by the caller as the ROM reader does.

#include <cstdint>
#include <span>
#include <vector>

#include "core/RomImage.h"
#include "core/Yaz0.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static std::vector<uint8_t> destination(RomImage::kMultiBlockBufferSize);
	const std::span<const uint8_t> source(data, size);
	constexpr uint32_t kGivenSize = 0x1000;
	Yaz0Error error;
	Yaz0Decode(source, destination, kYaz0SizeFromHeader, &error);
	Yaz0Decode(source, std::span(destination).first(kGivenSize), kGivenSize, &error);
	Yaz0DecodeArchive(source, destination, &error);
	return 0;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Decoding of the Yaz0 compression of ROM files and of archives made of
// separately compressed Yaz0 blocks.

// Passed as the size to take the decompressed size from the stream's header.
inline constexpr uint32_t kYaz0SizeFromHeader = 0xFFFFFFFF;

enum class Yaz0Error
{
	None,
	// The source ends before the stream's 16-byte header does.
	TruncatedHeader,
	// The coded data ends before the output is complete.
	TruncatedData,
	// A back-reference points before the first output byte.
	ReferenceBeforeStart,
	// The output (or an archive block) does not fit in the destination.
	DestinationTooSmall,
	// An archive's offset table or a block offset lies outside the source.
	BadArchiveTable,
};

const char* Yaz0ErrorText(Yaz0Error error);

// Decodes one Yaz0 stream into the start of the destination. Returns 0 when
// the source does not begin with "Yaz0" (destination untouched), otherwise the
// size decoded: `size`, or the header's size for kYaz0SizeFromHeader. A
// damaged stream never reads or writes outside the two buffers: decoding stops
// there, `error` (when given) says why and the result is 0. A last
// back-reference that runs past the size is cut at the size.
uint32_t Yaz0Decode(std::span<const uint8_t> source, std::span<uint8_t> destination,
                    uint32_t size = kYaz0SizeFromHeader, Yaz0Error* error = nullptr);

// Decodes every block of an archive one behind the other from the start of
// the destination (nothing for an empty source). Returns the number of bytes
// written; on a damaged archive or block it stops there and sets `error`
// (when given).
size_t Yaz0DecodeArchive(std::span<const uint8_t> source, std::span<uint8_t> destination,
                         Yaz0Error* error = nullptr);

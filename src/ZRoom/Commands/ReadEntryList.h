#pragma once

#include <cstdint>
#include <vector>

#include "core/ByteReaders.h"

// Reads `count` entries of one record type from `offset` on. The whole list
// must lie inside the data before anything is reserved.
template <typename Entry>
std::vector<Entry> ReadEntryList(const std::vector<uint8_t>& data, uint32_t offset, uint32_t count)
{
	std::vector<Entry> entries;
	if (count == 0)
		return entries;
	RequireDataRange(data, offset, static_cast<uint64_t>(count) * Entry::kSize);
	entries.reserve(count);
	for (uint32_t i = 0; i < count; i++)
		entries.push_back(Entry::Read(data, offset + i * Entry::kSize));
	return entries;
}

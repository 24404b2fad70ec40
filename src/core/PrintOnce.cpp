#include "core/PrintOnce.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace
{
// A printed text is remembered by two independent 64-bit hashes rather than
// by itself: a damaged file can make many distinct warnings, whose texts
// would cost as much memory as the output, while two texts that agree in
// both hashes will not occur.
struct TextKey
{
	uint64_t first;
	uint64_t second;
	bool operator==(const TextKey&) const = default;
};

struct TextKeyHash
{
	size_t operator()(const TextKey& key) const { return static_cast<size_t>(key.first); }
};

uint64_t Fnv1a(std::string_view text)
{
	uint64_t hash = 0xCBF29CE484222325ull;
	for (unsigned char c : text)
	{
		hash ^= c;
		hash *= 0x100000001B3ull;
	}
	return hash;
}

std::unordered_set<TextKey, TextKeyHash>& PrintedTexts()
{
	static std::unordered_set<TextKey, TextKeyHash> printed;
	return printed;
}
}  // namespace

void PrintToStderrOnce(const std::string& text)
{
	const TextKey key{std::hash<std::string_view>{}(text), Fnv1a(text)};
	if (PrintedTexts().insert(key).second)
		std::fwrite(text.data(), 1, text.size(), stderr);
}

void ForgetPrintedTexts()
{
	PrintedTexts().clear();
}

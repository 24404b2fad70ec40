/*
 * Benchmarks Yaz0Decode on one synthetic Yaz0 stream built by a fixed-seed generator, so every run
 * decodes identical bytes. Throughput is reported in decoded bytes.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/Yaz0.h"

namespace
{
// A 16 MiB stream shaped like game data: runs of noise, fills and repeated
// records, coded with literals and back-references of all lengths.
struct SyntheticStream
{
	std::vector<uint8_t> coded;
	uint32_t size = 0;

	SyntheticStream()
	{
		constexpr uint32_t target = 16u << 20;
		std::mt19937 random(42);
		// The header is the tag, then the decoded size as big-endian 32 bits, then 8 zero bytes.
		coded = {'Y', 'a', 'z', '0', uint8_t(target >> 24), uint8_t(target >> 16), uint8_t(target >> 8),
		         uint8_t(target), 0, 0, 0, 0, 0, 0, 0, 0};
		while (size < target)
		{
			const size_t controlAt = coded.size();
			coded.push_back(0);
			for (int bit = 0; bit < 8 && size < target; bit++)
			{
				const uint32_t roll = random() % 10;
				// Each control bit, taken from the high bit down, is one chunk, and a set bit
				// means one literal byte. The first 4096 output bytes are all literals, so every
				// back-reference, at most 4096 back, lands in bytes already written.
				if (roll < 3 || size < 4096)
				{
					coded[controlAt] |= uint8_t(0x80 >> bit);
					coded.push_back(uint8_t(random()));
					size++;
					continue;
				}
				const uint32_t distance = (roll < 5) ? 1 + random() % 8 : 1 + random() % 4096;
				uint32_t length = (roll == 9) ? 18 + random() % 256 : 3 + random() % 15;
				// Clipped so that size ends exactly at target. If fewer than 3 bytes are left, a
				// zero literal is written instead, since a back-reference covers at least 3.
				length = std::min(length, target - size);
				if (length < 3)
				{
					coded[controlAt] |= uint8_t(0x80 >> bit);
					coded.push_back(0);
					size++;
					continue;
				}
				const uint32_t d = distance - 1;
				// Example: length 5 at distance 100 gives d = 99 and the bytes 0x30, 0x63. Length
				// 20 takes the three-byte form, with 20 - 18 = 2 in its last byte.
				if (length >= 18)
				{
					coded.push_back(uint8_t(d >> 8));
					coded.push_back(uint8_t(d));
					coded.push_back(uint8_t(length - 18));
				}
				else
				{
					coded.push_back(uint8_t(((length - 2) << 4) | (d >> 8)));
					coded.push_back(uint8_t(d));
				}
				size += length;
			}
		}
	}
};

const SyntheticStream& Stream()
{
	// Built on the first call, which happens before the timed loop.
	static const SyntheticStream stream;
	return stream;
}
}  // namespace

static void BM_Yaz0Decode(benchmark::State& state)
{
	const SyntheticStream& stream = Stream();
	std::vector<uint8_t> out(stream.size);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(Yaz0Decode(stream.coded, out));
		// Keeps the writes into out from being treated as unused.
		benchmark::ClobberMemory();
	}
	// Reported as decoded megabytes per second.
	state.SetBytesProcessed(int64_t(state.iterations()) * stream.size);
}
BENCHMARK(BM_Yaz0Decode)->Unit(benchmark::kMillisecond);

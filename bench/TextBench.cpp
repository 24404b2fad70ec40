#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "resources/MessageTable.h"

namespace
{
// `count` messages of 8-bit text with a colour code each, back to back.
std::vector<uint8_t> EightBitMessages(size_t count)
{
	std::vector<uint8_t> data;
	for (size_t i = 0; i < count; i++)
	{
		for (int c = 0; c < 40; c++)
			data.push_back(static_cast<uint8_t>('A' + c % 26));
		data.insert(data.end(), {0x05, 0x00, 'x', 0x02});
	}
	return data;
}

// The same for 16-bit text: characters, a code with an argument, the end.
std::vector<uint8_t> SixteenBitMessages(size_t count)
{
	std::vector<uint8_t> data;
	for (size_t i = 0; i < count; i++)
	{
		for (int c = 0; c < 40; c++)
			data.insert(data.end(), {0x82, static_cast<uint8_t>(0xA0 + c % 32)});
		data.insert(data.end(), {0x81, 0x9A, 0x00, 0x01, 0x81, 0x70});
	}
	return data;
}

void ScanAll(benchmark::State& state, const std::vector<uint8_t>& data, const MessageEncoding& encoding)
{
	for (auto _ : state)
	{
		uint64_t at = 0;
		size_t kept = 0;
		while (at < data.size())
		{
			const MessageScan scan = ScanMessage(data, at, encoding);
			const std::vector<uint8_t> msg = CopyMessageBytes(data, at, scan.byteCount, encoding.unitSize);
			kept += msg.size();
			at += scan.byteCount;
		}
		benchmark::DoNotOptimize(kept);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
}  // namespace

// A whole message file read message by message, as a table walk does.
static void BM_MessageScan8Bit(benchmark::State& state)
{
	ScanAll(state, EightBitMessages(static_cast<size_t>(state.range(0))), MessageEncodings::kTitleA8Bit);
}
BENCHMARK(BM_MessageScan8Bit)->Arg(2048);

static void BM_MessageScan16Bit(benchmark::State& state)
{
	ScanAll(state, SixteenBitMessages(static_cast<size_t>(state.range(0))), MessageEncodings::kTitleA16Bit);
}
BENCHMARK(BM_MessageScan16Bit)->Arg(2048);

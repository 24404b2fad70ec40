/*
 * Keeps the spans in a vector of nodes whose node 0 is the root over [0, 2^32), halved at every
 * level. Add marks the largest branches lying wholly inside a span. FirstCovering follows the
 * offset's bits down from the root and takes the lowest id on its path, and any span that covers
 * the offset has marked one node on that path.
 */
#include "core/SpanIndex.h"

#include <algorithm>

namespace
{
constexpr uint64_t kOffsetCount = uint64_t(1) << 32;
}

void SpanIndex::Add(uint64_t begin, uint64_t end, uint32_t id)
{
	// Spans that end past 2^32 are cut there, so a span that begins there comes out empty.
	end = std::min(end, kOffsetCount);
	if (begin >= end)
		return;
	if (nodes.empty())
		nodes.emplace_back();
	Add(0, 0, kOffsetCount, begin, end, id);
}

void SpanIndex::Add(uint32_t node, uint64_t low, uint64_t high, uint64_t begin, uint64_t end,
                    uint32_t id)
{
	// The minimum keeps the earliest id when several spans mark the same branch.
	if (begin <= low && high <= end)
	{
		nodes[node].firstId = std::min(nodes[node].firstId, id);
		return;
	}
	const uint64_t middle = low + (high - low) / 2;
	const uint64_t halves[2][2] = {{low, middle}, {middle, high}};
	for (int side = 0; side < 2; side++)
	{
		const auto [halfLow, halfHigh] = halves[side];
		if (end <= halfLow || halfHigh <= begin)
			continue;
		uint32_t child = nodes[node].child[side];
		if (child == 0)
		{
			// Indices, not references: adding a node may move the others.
			child = static_cast<uint32_t>(nodes.size());
			nodes[node].child[side] = child;
			nodes.emplace_back();
		}
		Add(child, halfLow, halfHigh, begin, end, id);
	}
}

std::optional<uint32_t> SpanIndex::FirstCovering(uint32_t offset) const
{
	if (nodes.empty())
		return std::nullopt;
	uint32_t first = kNone;
	uint32_t node = 0;
	for (int bit = 31;; bit--)
	{
		first = std::min(first, nodes[node].firstId);
		if (bit < 0)
			break;
		node = nodes[node].child[(offset >> bit) & 1];
		if (node == 0)
			break;
	}
	if (first == kNone)
		return std::nullopt;
	return first;
}

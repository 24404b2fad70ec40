#include "core/DeclarationEndIndex.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int kBits = 32;
}

void DeclarationEndIndex::Set(uint32_t start, uint64_t end)
{
	const uint64_t value = end > start ? end : 0;
	if (nodes.empty())
	{
		if (value == 0)
			return;
		nodes.emplace_back();
	}

	// Indices, not references: adding a node may move the others.
	std::array<uint32_t, kBits + 1> path;
	uint32_t node = 0;
	for (int bit = kBits - 1; bit >= 0; bit--)
	{
		path[kBits - 1 - bit] = node;
		const int side = (start >> bit) & 1;
		if (nodes[node].child[side] == 0)
		{
			if (value == 0)
				return;  // nothing was there to clear
			nodes[node].child[side] = static_cast<uint32_t>(nodes.size());
			nodes.emplace_back();
		}
		node = nodes[node].child[side];
	}
	nodes[node].furthestEnd = value;

	for (int depth = kBits - 1; depth >= 0; depth--)
	{
		Node& parent = nodes[path[depth]];
		uint64_t furthest = 0;
		for (uint32_t child : parent.child)
		{
			if (child != 0)
				furthest = std::max(furthest, nodes[child].furthestEnd);
		}
		parent.furthestEnd = furthest;
	}
}

std::optional<uint32_t> DeclarationEndIndex::FirstCovering(uint32_t offset) const
{
	if (nodes.empty())
		return std::nullopt;
	return Find(0, kBits - 1, 0, offset);
}

// `node` holds the starts that agree with `low` above `bit`. Only the branches
// along the offset's own bits hold starts past the offset; a branch left of
// them lies wholly at or below it, so when its furthest end passes the offset
// it holds the answer. The walk thus looks at two branches per level at most.
std::optional<uint32_t> DeclarationEndIndex::Find(uint32_t node, int bit, uint32_t low,
                                                  uint32_t offset) const
{
	if (nodes[node].furthestEnd <= offset)
		return std::nullopt;
	if (bit < 0)
		return low;
	for (uint32_t side = 0; side < 2; side++)
	{
		const uint32_t child = nodes[node].child[side];
		const uint32_t childLow = low | (side << bit);
		if (childLow > offset)
			break;
		if (child == 0)
			continue;
		if (auto found = Find(child, bit - 1, childLow, offset))
			return found;
	}
	return std::nullopt;
}

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Where each declaration of a file ends, by its start offset, with the
// furthest end below every branch of a binary tree over the offsets' bits.
// "The first declaration, in offset order, that covers an offset" is then one
// walk down the tree instead of a scan of every declaration before it.
class DeclarationEndIndex
{
public:
	// The declaration at `start` now ends at `end` (exclusive); an end at or
	// before the start covers nothing, which also stands for no declaration.
	void Set(uint32_t start, uint64_t end);
	// The lowest start whose declaration covers the offset.
	std::optional<uint32_t> FirstCovering(uint32_t offset) const;

private:
	struct Node
	{
		uint64_t furthestEnd = 0;
		uint32_t child[2] = {0, 0};  // 0: none (the root is never a child)
	};
	std::vector<Node> nodes;  // nodes[0] is the root once anything was set

	std::optional<uint32_t> Find(uint32_t node, int bit, uint32_t low, uint32_t offset) const;
};

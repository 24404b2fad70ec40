#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Spans of 32-bit offsets that never change once added, each with an id that
// grows with every span added; answers which earliest span covers an offset.
// A span is kept on the few branches of a binary tree over the offsets' bits
// that together hold exactly its offsets, so both operations are one or two
// walks down the tree.
class SpanIndex
{
public:
	// The offsets [begin, end); nothing when the span is empty.
	void Add(uint64_t begin, uint64_t end, uint32_t id);
	// The lowest id among the spans that cover the offset.
	std::optional<uint32_t> FirstCovering(uint32_t offset) const;

private:
	static constexpr uint32_t kNone = UINT32_MAX;
	struct Node
	{
		uint32_t firstId = kNone;    // of the spans that hold this whole branch
		uint32_t child[2] = {0, 0};  // 0: none (the root is never a child)
	};
	std::vector<Node> nodes;

	void Add(uint32_t node, uint64_t low, uint64_t high, uint64_t begin, uint64_t end, uint32_t id);
};

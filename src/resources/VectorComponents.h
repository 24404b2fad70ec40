#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/ScalarValueType.h"

// One component of a vector: a value of the vector's element type.
struct VectorComponent
{
	ScalarValue value;
};

// The components of a vector. Up to three live inside the object, which is
// what vertices and points have (collision headers and camera lists hold them
// by the hundred thousand); longer rows go to the heap.
class VectorComponents
{
public:
	static constexpr uint32_t kInlineCount = 3;

	VectorComponents() = default;
	VectorComponents(const VectorComponents& other);
	VectorComponents& operator=(const VectorComponents& other);
	VectorComponents(VectorComponents&& other) noexcept;
	VectorComponents& operator=(VectorComponents&& other) noexcept;
	~VectorComponents();

	// Replaces the components by `count` zeroed ones.
	void resize(uint32_t count);
	void clear() { resize(0); }

	size_t size() const { return count; }
	bool empty() const { return count == 0; }
	VectorComponent& operator[](size_t i) { return data()[i]; }
	const VectorComponent& operator[](size_t i) const { return data()[i]; }
	VectorComponent* begin() { return data(); }
	VectorComponent* end() { return data() + count; }
	const VectorComponent* begin() const { return data(); }
	const VectorComponent* end() const { return data() + count; }

private:
	bool OnHeap() const { return count > kInlineCount; }
	VectorComponent* data() { return OnHeap() ? heapItems : inlineItems; }
	const VectorComponent* data() const { return OnHeap() ? heapItems : inlineItems; }

	union
	{
		VectorComponent inlineItems[kInlineCount] = {};
		VectorComponent* heapItems;
	};
	uint32_t count = 0;
};

#include "resources/VectorComponents.h"

#include <algorithm>
#include <utility>

VectorComponents::VectorComponents(const VectorComponents& other)
{
	*this = other;
}

VectorComponents& VectorComponents::operator=(const VectorComponents& other)
{
	if (this != &other)
	{
		resize(other.count);
		std::copy(other.begin(), other.end(), begin());
	}
	return *this;
}

VectorComponents::VectorComponents(VectorComponents&& other) noexcept
{
	*this = std::move(other);
}

VectorComponents& VectorComponents::operator=(VectorComponents&& other) noexcept
{
	if (this == &other)
		return *this;
	clear();
	if (other.OnHeap())
		heapItems = other.heapItems;
	else
		std::copy(other.begin(), other.end(), inlineItems);
	count = other.count;
	// The moved-from object is left empty and owns nothing.
	other.count = 0;
	return *this;
}

VectorComponents::~VectorComponents()
{
	clear();
}

void VectorComponents::resize(uint32_t newCount)
{
	if (OnHeap())
		delete[] heapItems;
	// Empty until the new storage stands, so a failed allocation frees nothing twice.
	count = 0;
	if (newCount > kInlineCount)
		heapItems = new VectorComponent[newCount] {};
	else
		std::fill(inlineItems, inlineItems + kInlineCount, VectorComponent {});
	count = newCount;
}

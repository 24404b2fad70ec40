#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The bytes of one archive file held until program end. They never change once
// held, so files of the same contents can share one buffer: every pathway of a
// path list is stored with the whole list.
class HeldFileBytes
{
public:
	using Buffer = std::shared_ptr<const std::vector<uint8_t>>;

	explicit HeldFileBytes(Buffer shared) : buffer(std::move(shared)) {}

	const uint8_t* data() const { return buffer->data(); }
	size_t size() const { return buffer->size(); }
	bool empty() const { return buffer->empty(); }
	const std::vector<uint8_t>& Bytes() const { return *buffer; }
	// Held files with the same buffer hold the same bytes.
	const Buffer& SharedBuffer() const { return buffer; }

	bool operator==(const std::vector<uint8_t>& other) const { return *buffer == other; }

private:
	Buffer buffer;
};

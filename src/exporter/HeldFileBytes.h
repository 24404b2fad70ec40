#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "exporter/ArchiveDeflate.h"

// The bytes of one archive file held until program end. They never change once
// held, so files of the same contents can share one buffer: every pathway of a
// path list is stored with the whole list.
class HeldFileBytes
{
public:
	using Buffer = std::shared_ptr<const std::vector<uint8_t>>;

	explicit HeldFileBytes(Buffer shared, DeflateAhead::Ticket deflated = {})
		: buffer(std::move(shared)), deflated(std::move(deflated))
	{
	}

	const uint8_t* data() const { return buffer->data(); }
	size_t size() const { return buffer->size(); }
	bool empty() const { return buffer->empty(); }
	// Held files that share a buffer give the same vector.
	const std::vector<uint8_t>& Bytes() const { return *buffer; }
	// The bytes' deflated form on its way, when one was asked for.
	const DeflateAhead::Ticket& Deflated() const { return deflated; }

private:
	Buffer buffer;
	DeflateAhead::Ticket deflated;
};

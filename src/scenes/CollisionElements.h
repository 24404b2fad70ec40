#pragma once

#include <cstdint>
#include <string>

#include "core/ZResource.h"

// The records a collision header points at. Each is also a resource of its
// own: it may stand alone in a description or be the element of an "Array".
// A collision header keeps them by value; standing alone, each declares
// itself with its one-line body.

// One polygon: eight big-endian 16-bit words, the first being the index of
// its surface type.
class ZCollisionPoly : public ZResource
{
public:
	uint16_t words[8] = {};

	static constexpr uint32_t kSize = 16;

	explicit ZCollisionPoly(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	bool ArrayElementAllowed() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

// One surface type: two big-endian 32-bit words.
class ZSurfaceType : public ZResource
{
public:
	uint32_t words[2] = {};

	static constexpr uint32_t kSize = 8;

	explicit ZSurfaceType(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	bool ArrayElementAllowed() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

// One water box: five signed 16-bit values, then a properties word. The early
// edition of title A packs it in 12 bytes with a 16-bit properties value; the
// title is read when the box is parsed. Its size counts 16 bytes in every
// title, so that declarations keep the shape the sources use.
class ZWaterbox : public ZResource
{
public:
	int16_t coords[5] = {};
	int32_t properties = 0;

	static constexpr uint32_t kSize = 16;
	static constexpr uint32_t kPackedSize = 12;

	explicit ZWaterbox(ZFile* nParent);

	// The distance between boxes in the data under the current title.
	static uint32_t DataStride();

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	bool ArrayElementAllowed() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

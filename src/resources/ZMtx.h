#pragma once

#include <array>
#include <cstdint>

#include "core/ZResource.h"

// One 4x4 matrix of signed 32-bit words, stored row by row.
class ZMtx : public ZResource
{
public:
	std::array<std::array<int32_t, 4>, 4> cells{};

	explicit ZMtx(ZFile* nParent);
	~ZMtx() override;

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
	DeclAlign DeclAlignment() const override;
};

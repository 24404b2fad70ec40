#pragma once

#include <cstdint>

#include "resources/VectorComponents.h"
#include "resources/ZScalar.h"

// A row of numbers of one type. Only three components of f32, s16 or s32 have
// a C type. Copyable by value: scenes keep their vertex and point lists as
// vectors of these.
class ZVector : public ZResource
{
public:
	// Plain values of elementType, not scalar resources, since collision
	// headers and camera lists hold vectors by the hundred thousand.
	using Component = VectorComponent;

	VectorComponents scalars;
	ScalarValueType elementType = ScalarValueType::None;
	uint32_t dimensions = 0;

	explicit ZVector(ZFile* nParent);
	ZVector(const ZVector&) = default;
	ZVector& operator=(const ZVector&) = default;
	ZVector(ZVector&&) = default;
	ZVector& operator=(ZVector&&) = default;
	~ZVector() override;

	// Sets offset, type and component count, then reads the components unless
	// the file is only declared.
	void InitFromFileData(uint32_t offset, ScalarValueType type, uint32_t nDimensions);

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	std::string RenderBody() override;
	bool ArrayElementAllowed() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
	DeclAlign DeclAlignment() const override;
};

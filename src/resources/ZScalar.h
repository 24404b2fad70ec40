#pragma once

#include <cstdint>

#include "core/ZResource.h"
#include "resources/ScalarValueType.h"

// One number of a type named by the "Type" attribute. Copyable: a vector
// keeps its components by value.
class ZScalar : public ZResource
{
public:
	ScalarValue value {};
	ScalarValueType valueType = ScalarValueType::None;

	explicit ZScalar(ZFile* nParent);
	ZScalar(const ZScalar&) = default;
	ZScalar& operator=(const ZScalar&) = default;
	ZScalar(ZScalar&&) = default;
	ZScalar& operator=(ZScalar&&) = default;
	~ZScalar() override;

	// Sets offset and type, then reads the value unless the file is only declared.
	void InitFromFileData(uint32_t offset, ScalarValueType type);

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	std::string RenderBody() override;
	bool ArrayElementAllowed() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
	DeclAlign DeclAlignment() const override;
};

/*
 * Reads one number whose width and C type come either from the "Type" attribute or from
 * InitFromFileData. The size, the type name, the text and the 8-byte alignment all follow
 * valueType, so valueType must be set before ParseRawData reads the value.
 */
#include "resources/ZScalar.h"

#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZScalar::ZScalar(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("Type");
}

ZScalar::~ZScalar() = default;

void ZScalar::InitFromFileData(uint32_t offset, ScalarValueType type)
{
	rawDataIndex = offset;
	valueType = type;
	// A file declared only by external XML has no bytes to read, so the value is left untouched
	// here.
	if (parent->GetFileMode() != ZFileMode::ExternalXml)
		ParseRawData();
}

void ZScalar::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	valueType = ParseScalarValueType(GetAttributeValue("Type"));
}

void ZScalar::ParseRawData()
{
	if (valueType == ScalarValueType::None)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "invalid value found for 'Type' attribute", "Defaulting to ''");
	value = ReadScalarValue(parent->GetFileBytes(), rawDataIndex, valueType);
}

std::string ZScalar::RenderBody()
{
	return ScalarValueText(valueType, value);
}

bool ZScalar::ArrayElementAllowed() const
{
	return true;
}

std::string ZScalar::GetSourceTypeName() const
{
	return ScalarTypeCName(valueType);
}

ZResourceType ZScalar::GetResourceType() const
{
	return ZResourceType::Scalar;
}

size_t ZScalar::RawSize() const
{
	return ScalarTypeSize(valueType);
}

DeclAlign ZScalar::DeclAlignment() const
{
	return ScalarTypeNeedsAlign8(valueType) ? DeclAlign::Align8 : DeclAlign::Default;
}

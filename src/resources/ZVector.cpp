/*
 * Reads a fixed-length row of same-typed numbers from the parent file's bytes and renders it as a
 * comma-separated C initialiser. Offset, type and count come either from the XML attributes Type
 * and Dimensions or from InitFromFileData. ParseRawData then fills scalars. RawSize, DeclAlignment
 * and RenderBody all work from the filled scalars rather than from dimensions.
 */
#include "resources/ZVector.h"

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZVector::ZVector(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("Type");
	AddRequiredAttribute("Dimensions");
}

ZVector::~ZVector() = default;

void ZVector::InitFromFileData(uint32_t offset, ScalarValueType type, uint32_t nDimensions)
{
	rawDataIndex = offset;
	elementType = type;
	dimensions = nDimensions;
	// A declare-only file keeps scalars empty, so RawSize reports 0 until ParseRawData runs.
	if (parent->GetFileMode() != ZFileMode::ExternalXml)
		ParseRawData();
}

void ZVector::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	elementType = ParseScalarValueType(GetAttributeValue("Type"));
	dimensions = static_cast<uint32_t>(TextToUnsigned(GetAttributeValue("Dimensions"), 16));
}

void ZVector::ParseRawData()
{
	scalars.clear();

	// The component count comes from the XML or from data: check it against the
	// bytes before reserving anything. An unknown type has no size.
	const size_t componentSize = ScalarTypeSize(elementType);
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The size is checked in 64 bits. For example, 3 components of 2 bytes at 0x10 need 6 bytes,
	// which a 0x14-byte file lacks.
	if (componentSize != 0 &&
	    !DataHasRange(data.size(), rawDataIndex, static_cast<uint64_t>(dimensions) * componentSize))
	{
		const std::string body =
			FormatString("%u components of %zu bytes at 0x%06X run past the end of the data "
		                 "(0x%zX bytes)",
		                 dimensions, componentSize, rawDataIndex, data.size());
		// A vector declared in XML is reported against its Dimensions attribute rather than as bad
		// data.
		if (declaredInXml)
			RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
			                     "invalid value found for 'Dimensions' attribute", body);
		RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, parent, this, rawDataIndex,
		                     "vector runs past the end of the data", body);
	}
	if (componentSize == 0)
	{
		// The first component reports the unknown type, as a scalar of it would.
		if (dimensions != 0)
			ZScalar(parent).InitFromFileData(rawDataIndex, elementType);
		return;
	}

	// Each offset is computed in 64 bits, so rawDataIndex plus i times the size cannot wrap.
	scalars.resize(dimensions);
	for (uint32_t i = 0; i < dimensions; i++)
		scalars[i].value = ReadScalarValue(data, rawDataIndex + int64_t(i) * componentSize, elementType);
}

std::string ZVector::RenderBody()
{
	std::string body;
	for (size_t i = 0; i < scalars.size(); i++)
	{
		if (i != 0)
			body += ", ";
		// Each value is right-aligned to six characters, so components 1 and -20 give "     1,
		// -20".
		body += FormatString("%6s", ScalarValueText(elementType, scalars[i].value).c_str());
	}
	return body;
}

bool ZVector::ArrayElementAllowed() const
{
	return true;
}

std::string ZVector::GetSourceTypeName() const
{
	// Only three components of F32, S16 or S32 have a name; any other shape raises NotImplemented.
	if (dimensions == 3)
	{
		switch (elementType)
		{
		case ScalarValueType::F32:
			return "Vec3f";
		case ScalarValueType::S16:
			return "Vec3s";
		case ScalarValueType::S32:
			return "Vec3i";
		default:
			break;
		}
	}
	RAISE_RESOURCE_ERROR(WarningType::NotImplemented, parent, this, rawDataIndex,
	                     FormatString("encountered unsupported vector type: %d dimensions, %s type",
	                                  static_cast<int>(dimensions),
	                                  ScalarTypeCName(elementType).c_str()),
	                     "");
}

ZResourceType ZVector::GetResourceType() const
{
	return ZResourceType::Vector;
}

size_t ZVector::RawSize() const
{
	return scalars.size() * ScalarTypeSize(elementType);
}

DeclAlign ZVector::DeclAlignment() const
{
	// Align8 needs both parsed components and a type that asks for it.
	if (scalars.empty() || !ScalarTypeNeedsAlign8(elementType))
		return DeclAlign::Default;
	return DeclAlign::Align8;
}

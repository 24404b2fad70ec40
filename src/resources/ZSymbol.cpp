/*
 * Describes a symbol through the "Type", "TypeSize" and "Count" attributes without reading or
 * declaring any data. AddOwnDeclaration returns no record, and the header gets one extern line,
 * which is an array when "Count" is present. RawSize gives the span the symbol covers in the file:
 * elementSize bytes, or elementCount elements of that size.
 */
#include "resources/ZSymbol.h"

#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZSymbol::ZSymbol(ZFile* nParent) : ZResource(nParent)
{
	AddOptionalAttribute("Type");
	AddOptionalAttribute("TypeSize");
	AddOptionalAttribute("Count");
}

ZSymbol::~ZSymbol() = default;

void ZSymbol::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);

	const std::string& type = GetAttributeValue("Type");
	if (type.empty())
	{
		REPORT_RESOURCE_WARNING(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                        "missing 'Type' attribute in <Symbol>", "Defaulting to 'void*'.");
		declaredType = "void*";
	}
	else
		declaredType = type;

	const std::string& typeSize = GetAttributeValue("TypeSize");
	if (typeSize.empty())
	{
		REPORT_RESOURCE_WARNING(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                        "missing 'TypeSize' attribute in <Symbol>", "Defaulting to '4'.");
		elementSize = 4;
	}
	else
		elementSize = static_cast<size_t>(TextToUnsigned(typeSize, 0));

	if (IsAttributeGiven("Count"))
	{
		// A "Count" attribute that is present but empty still makes an array, with elementCount 0,
		// which the header writes as an unsized array.
		isArrayDecl = true;
		const std::string& count = GetAttributeValue("Count");
		if (!count.empty())
			elementCount = static_cast<uint32_t>(TextToUnsigned(count, 0));
	}

	if (GetAttributeValue("Static") == "On")
		REPORT_RESOURCE_WARNING(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                        "a <Symbol> cannot be marked as static",
		                        "Disabling static for this resource.");
	// Static is turned off whatever the attribute said; the warning above only reports that static
	// was requested.
	staticMode = StaticMode::Off;
}

DeclarationRecord* ZSymbol::AddOwnDeclaration([[maybe_unused]] const std::string& prefix,
                                              [[maybe_unused]] const std::string& body)
{
	// Returning no record keeps the file from declaring any data for this symbol.
	return nullptr;
}

std::string ZSymbol::GetSourceOutputHeader([[maybe_unused]] const std::string& prefix,
                                           [[maybe_unused]] std::set<std::string>* nameSet)
{
	if (!isArrayDecl)
		return FormatString("extern %s %s;\n", declaredType.c_str(), name.c_str());
	if (elementCount != 0)
		// Unsigned, so that a count above 2^31 still gives a valid length.
		return FormatString("extern %s %s[%u];\n", declaredType.c_str(), name.c_str(),
		                    elementCount);
	return FormatString("extern %s %s[];\n", declaredType.c_str(), name.c_str());
}

std::string ZSymbol::GetSourceTypeName() const
{
	return declaredType;
}

ZResourceType ZSymbol::GetResourceType() const
{
	return ZResourceType::Symbol;
}

size_t ZSymbol::RawSize() const
{
	// Example: Count 3 with TypeSize 4 covers 12 bytes, while an array with no stated count covers
	// 0.
	return isArrayDecl ? elementCount * elementSize : elementSize;
}

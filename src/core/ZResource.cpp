/*
 * Base behaviour of every resource: reading its XML attributes into the registered table, parsing
 * its data at an offset, and adding or filling its declaration in the parent ZFile. Both extract
 * paths set the offset and run ParseRawData and ComputeHash unless the file is in ExternalXml
 * mode. Only the XML path adds a declaration, which EmitSource later fills with RenderBody's text.
 * Most virtual operations here are empty defaults for subclasses to replace.
 */
#include "core/ZResource.h"

#include <tinyxml2.h>

#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

// The attribute table starts with the common attributes: "Name" required;
// "OutName", "Offset", "Custom" and "Static" (default "Global") optional.
ZResource::ZResource(ZFile* nParent) : parent(nParent)
{
}

ZResource::~ZResource() = default;

void ZResource::AddRequiredAttribute(const std::string& attrName)
{
	registeredAttributes.Register(attrName, "", true);
}

void ZResource::AddOptionalAttribute(const std::string& attrName, const std::string& defaultValue)
{
	registeredAttributes.Register(attrName, defaultValue, false);
}

// Returns a reference, so names that were never registered get a shared static empty string rather
// than a temporary.
const std::string& ZResource::GetAttributeValue(const std::string& attrName) const
{
	static const std::string empty;
	const RegisteredAttribute* attr = FindAttribute(registeredAttributes.Records(), attrName);
	return attr == nullptr ? empty : attr->value;
}

// False both for unregistered names and for registered attributes the element did not carry, even
// when they have a default.
bool ZResource::IsAttributeGiven(const std::string& attrName) const
{
	const RegisteredAttribute* attr = FindAttribute(registeredAttributes.Records(), attrName);
	return attr != nullptr && attr->given;
}

void ZResource::ExtractWithXML(tinyxml2::XMLElement* reader, uint32_t nRawDataIndex)
{
	rawDataIndex = nRawDataIndex;
	declaredInXml = true;

	if (reader != nullptr)
		ParseXML(reader);

	// Resources of an ExternalXml file are only declared: their data is not parsed and their hash
	// is not computed here.
	if (parent == nullptr || parent->GetFileMode() != ZFileMode::ExternalXml)
	{
		ParseRawData();
		ComputeHash();
	}

	if (isInnerElement || parent == nullptr)
		return;

	// A nameless resource's declaration is named after the input file, then its type and its
	// offset as six hex digits.
	DeclarationRecord* record = AddOwnDeclaration(parent->GetInputFileName(), "");
	if (record != nullptr)
	{
		record->declaredInXml = true;
		record->staticMode = staticMode;
	}
}

// Used for resources found in data rather than in XML: no attributes are read, no declaration is
// added and declaredInXml keeps its value.
void ZResource::ExtractAtOffset(uint32_t nRawDataIndex)
{
	rawDataIndex = nRawDataIndex;
	if (parent == nullptr || parent->GetFileMode() != ZFileMode::ExternalXml)
	{
		ParseRawData();
		ComputeHash();
	}
}

void ZResource::ParseXML(tinyxml2::XMLElement* reader)
{
	if (reader == nullptr)
		return;

	std::vector<RegisteredAttribute>& attributes = registeredAttributes.OwnRecords();
	// Inner elements may omit Name; this relies on Name being registered, as the constructor's
	// table does.
	if (isInnerElement)
		FindAttribute(attributes, "Name")->required = false;

	for (const tinyxml2::XMLAttribute* attr = reader->FirstAttribute(); attr != nullptr;
	     attr = attr->Next())
	{
		RegisteredAttribute* registered = FindAttribute(attributes, attr->Name());
		// An attribute with no registered record is reported and skipped, so the rest of the
		// element is still read.
		if (registered == nullptr)
		{
			WarningHandler::ReportResourceWarning(
				__FILE__, __LINE__, __PRETTY_FUNCTION__, WarningType::UnknownAttribute, parent,
				this, rawDataIndex,
				FormatString("unexpected '%s' attribute in resource <%s>", attr->Name(),
			               reader->Name()),
				"");
			continue;
		}
		registered->value = attr->Value();
		registered->given = true;
	}

	// The records are in ascending byte order of their names, so of several
	// missing attributes the first by name is the one reported.
	for (const RegisteredAttribute& attr : attributes)
	{
		// A required attribute given as an empty string, such as Name="", counts as missing.
		if (attr.required && attr.value.empty())
		{
			WarningHandler::RaiseResourceError(
				__FILE__, __LINE__, __PRETTY_FUNCTION__, WarningType::MissingAttribute, parent,
				this, rawDataIndex,
				FormatString("missing required attribute '%s' in resource <%s>", attr.name.c_str(),
			               reader->Name()),
				"");
		}
	}

	name = GetAttributeValue("Name");
	outName = GetAttributeValue("OutName");
	if (outName.empty())
		outName = name;

	const std::string& staticText = GetAttributeValue("Static");
	// The comparison is exact: "on" or "global" is rejected as an invalid value.
	if (staticText == "Global")
		staticMode = StaticMode::Global;
	else if (staticText == "On")
		staticMode = StaticMode::On;
	else if (staticText == "Off")
		staticMode = StaticMode::Off;
	else
		WarningHandler::RaiseResourceError(
			__FILE__, __LINE__, __PRETTY_FUNCTION__, WarningType::InvalidAttributeValue, parent,
			this, rawDataIndex,
			FormatString("invalid value '%s' for 'Static' attribute", staticText.c_str()), "");

	declaredInXml = true;
}

void ZResource::ParseRawData()
{
}

void ZResource::DeclareReferences([[maybe_unused]] const std::string& prefix)
{
}

void ZResource::ParseRawDataLate()
{
}

void ZResource::ResolveLateReferences([[maybe_unused]] const std::string& prefix)
{
}

DeclarationRecord* ZResource::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	if (parent == nullptr)
		return nullptr;

	std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	DeclarationRecord* record = parent->AddDeclaration(rawDataIndex, DeclAlignment(), RawSize(),
	                                                   GetSourceTypeName(), declName, body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

ZResource::IncludeFileNames ZResource::MakeIncludeFileNames(const std::string& prefix) const
{
	IncludeFileNames names;
	names.declName = name.empty() ? MakeDefaultName(prefix) : name;
	const std::string fileName = outName.empty() ? MakeDefaultName(prefix) : outName.Get();
	names.includeBase = (Globals::singleton->outputPath / PathStem(fileName)).string();
	return names;
}

// The text "ERROR" marks a resource with nothing to emit; EmitSource then leaves declarations
// untouched.
std::string ZResource::RenderBody()
{
	return "ERROR";
}

std::string ZResource::MakeDefaultName(const std::string& prefix) const
{
	// For example, prefix "obj_", type "Vtx" and offset 0x1A0 give "obj_Vtx_0001A0"; offsets above
	// 0xFFFFFF print more digits.
	return FormatString("%s%s_%06X", prefix.c_str(), GetSourceTypeName().c_str(), rawDataIndex);
}

void ZResource::EmitSource(const std::string& prefix)
{
	std::string body = RenderBody();
	if (body == "ERROR" || parent == nullptr)
		return;

	// A missing or placeholder record gets a new declaration that carries the body; a real record
	// only has its body replaced.
	DeclarationRecord* record = parent->FindDeclaration(rawDataIndex);
	if (record == nullptr || record->isPlaceholder)
		record = AddOwnDeclaration(prefix, body);
	else
		record->body = std::move(body);

	if (record != nullptr)
		record->staticMode = staticMode;
}

void ZResource::ComputeHash()
{
	hash = 0;
}

void ZResource::SaveExternal([[maybe_unused]] const std::filesystem::path& outFolder)
{
}

bool ZResource::HasExternalFile() const
{
	return false;
}

bool ZResource::ArrayElementAllowed() const
{
	return false;
}

std::string ZResource::ExternalFileSuffix() const
{
	return "";
}

DeclAlign ZResource::DeclAlignment() const
{
	return DeclAlign::Default;
}

uint32_t Seg2Filespace(uint32_t segmentedAddress, uint32_t baseAddress)
{
	// The low 24 bits are the offset; for any segment but 0x80 the base is ignored, e.g.
	// 0x06001234 gives 0x1234.
	uint32_t offset = segmentedAddress & 0xFFFFFF;
	if (GetSegmentNumber(segmentedAddress) == 0x80)
	{
		uint32_t base = baseAddress & 0xFFFFFF;
		if (base > offset)
			WarningHandler::RaiseError(
				__FILE__, __LINE__, __PRETTY_FUNCTION__, WarningType::Always,
				FormatString("resource address 0x%08X is smaller than 'BaseAddress' 0x%08X",
			               segmentedAddress, baseAddress),
				"Maybe your 'BaseAddress' is wrong?");
		// For example, 0x80001200 with base 0x80001000 gives 0x200.
		offset -= base;
	}
	return offset;
}

/*
 * Builds an array resource. ParseXML checks Count and the single child element, creates Count
 * elements of the child's registered class, and extracts them back to back from the array's
 * offset. The first element is extracted alone so that its size can bound Count against the
 * remaining data before the others are made. The declaration, type name and alignment all come
 * from the first element, while RawSize sums every element. For vertex arrays, EmitSource also
 * adds each element to the declaration record after the base class has emitted it.
 */
#include "resources/ZArray.h"

#include <tinyxml2.h>

#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZArray::ZArray(ZFile* nParent) : ZResource(nParent)
{
	allowsChildElements = true;
	hasArchivePathDefine = true;
	AddRequiredAttribute("Count");
}

ZArray::~ZArray() = default;

// Depends on childElementName, which ParseXML sets from the child element before the first call.
std::unique_ptr<ZResource> ZArray::CreateElement() const
{
	const auto& factories = ZFile::ElementFactories();
	const auto factory = factories.find(childElementName);
	if (factory == factories.end())
		RAISE_RESOURCE_ERROR(WarningType::InvalidXML, parent, this, rawDataIndex,
		                     FormatString("unknown element <%s> inside an <Array>",
		                                  childElementName.c_str()),
		                     "");

	std::unique_ptr<ZResource> element = factory->second(parent);
	// The element is made before any check, so the refusal happens after the factory has built it.
	if (!element->ArrayElementAllowed())
		RAISE_RESOURCE_ERROR(WarningType::InvalidXML, parent, this, rawDataIndex,
		                     FormatString("resource <%s> does not support being wrapped in an <Array>",
		                                  childElementName.c_str()),
		                     "");
	element->SetInnerElement(true);
	return element;
}

void ZArray::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	if (reader == nullptr)
		return;

	// The library's reader: decimal, or hexadecimal after 0x; no number gives 0.
	const int64_t count = reader->Int64Attribute("Count", 0);
	// A missing, non-numeric, zero or negative Count all end up here, because the reader gives 0
	// for no number.
	if (count < 1)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "invalid value found for 'Count' attribute", "");

	tinyxml2::XMLElement* child = reader->FirstChildElement();
	if (child == nullptr)
		RAISE_RESOURCE_ERROR(WarningType::InvalidXML, parent, this, rawDataIndex,
		                     "<Array> needs one sub-element", "");
	childElementName = child->Name();

	elements.clear();
	uint32_t offset = rawDataIndex;

	// The count is checked against the data before elements are made. Every
	// element takes at least one byte; elements that read no data (vectors of a
	// file that is only declared) are counted as one byte each too, so that no
	// count outruns the data. The first element then tells the size of all of
	// them (they read the same attributes) for the exact check.
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// An offset at or past the end leaves 0 bytes, so any Count fails the first check.
	const uint64_t available = rawDataIndex < data.size() ? data.size() - rawDataIndex : 0;
	const auto requireFits = [&](uint64_t perElement, size_t elementSize)
	{
		// Divides the data rather than multiplying Count, so the check cannot overflow: 0x30 bytes
		// left and 16-byte elements allow at most 3.
		if (static_cast<uint64_t>(count) > available / perElement)
			RAISE_RESOURCE_ERROR(
				WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
				"invalid value found for 'Count' attribute",
				FormatString("%lld elements of %zu bytes from offset 0x%06X need more than the "
			                 "0x%llX bytes of data left",
			                 static_cast<long long>(count), elementSize, rawDataIndex,
			                 static_cast<unsigned long long>(available)));
	};
	// A child that cannot be an element is refused before the data is looked
	// at; making the element parses nothing.
	std::unique_ptr<ZResource> first = CreateElement();
	// This 1-byte check runs before the first extraction and before reserve can allocate Count
	// slots.
	requireFits(1, 1);
	first->ExtractWithXML(child, offset);
	const size_t elementSize = first->RawSize();
	// A zero-size element is checked as one byte, which keeps the divisor nonzero.
	requireFits(elementSize != 0 ? elementSize : 1, elementSize);

	elementCount = static_cast<size_t>(count);
	elements.reserve(elementCount);
	// Offsets advance in 32 bits; each later element then moves by its own RawSize.
	offset += static_cast<uint32_t>(elementSize);
	elements.push_back(std::move(first));

	for (size_t i = 1; i < elementCount; i++)
	{
		std::unique_ptr<ZResource> element = CreateElement();
		element->ExtractWithXML(child, offset);
		offset += static_cast<uint32_t>(element->RawSize());
		elements.push_back(std::move(element));
	}
}

DeclarationRecord* ZArray::AddOwnDeclaration([[maybe_unused]] const std::string& prefix,
                                             const std::string& body)
{
	if (elements.empty())
		return nullptr;

	DeclarationRecord* record = nullptr;
	const ZResource* first = elements.front().get();
	// Arrays whose elements write an external file are declared as an include of
	// "<outputPath>/<name>.<suffix>.inc", with the body kept for that file.
	if (first->HasExternalFile())
	{
		const std::filesystem::path outputPath =
			Globals::singleton != nullptr ? Globals::singleton->outputPath : std::filesystem::path();
		const std::string path = (outputPath / name).string();
		const std::string includePath =
			FormatString("%s.%s.inc", path.c_str(), first->ExternalFileSuffix().c_str());
		// When no record is returned, the body and the static mode are not set.
		record = parent->AddIncludeArrayDeclaration(rawDataIndex, includePath, RawSize(),
		                                            GetSourceTypeName(), name, elementCount);
		if (record != nullptr)
		{
			record->body = body;
			record->writeIncludeFile = true;
		}
	}
	else
	{
		// Alignment comes from the first element, so an array of 8-byte-aligned elements is
		// declared with that alignment.
		record = parent->AddArrayDeclaration(rawDataIndex, DeclAlignment(), RawSize(),
		                                     GetSourceTypeName(), name, elementCount, body);
	}

	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZArray::RenderBody()
{
	std::string body;
	for (size_t i = 0; i < elements.size(); i++)
	{
		ZResource* element = elements[i].get();
		body += "\t";
		switch (element->GetResourceType())
		{
		// These types are rendered without braces around each element; all others are wrapped in
		// "{ }".
		case ZResourceType::Scalar:
		case ZResourceType::Vtx:
		case ZResourceType::CollisionPoly:
		case ZResourceType::Pointer:
		case ZResourceType::SurfaceType:
		case ZResourceType::Waterbox:
			body += element->RenderBody();
			break;
		default:
			body += FormatString("{ %s }", element->RenderBody().c_str());
			break;
		}
		// Elements are separated by ",\n"; the last element gets one only when it writes an
		// external file.
		if (i + 1 < elements.size() || element->HasExternalFile())
			body += ",\n";
	}
	return body;
}

void ZArray::EmitSource(const std::string& prefix)
{
	ZResource::EmitSource(prefix);
	if (parent == nullptr || elements.empty() ||
	    elements.front()->GetResourceType() != ZResourceType::Vtx)
		return;
	// Looks up the record by the array's offset, which is the record AddOwnDeclaration created.
	DeclarationRecord* record = parent->FindDeclaration(rawDataIndex);
	if (record == nullptr)
		return;
	for (const auto& element : elements)
		record->vertexElements.push_back(element.get());
}

std::string ZArray::GetSourceTypeName() const
{
	if (elements.empty())
		return "";
	return elements.front()->GetSourceTypeName();
}

ZResourceType ZArray::GetResourceType() const
{
	return ZResourceType::Array;
}

// Is 0 until ParseXML has made the elements.
size_t ZArray::RawSize() const
{
	size_t size = 0;
	for (const auto& element : elements)
		size += element->RawSize();
	return size;
}

DeclAlign ZArray::DeclAlignment() const
{
	if (elements.empty())
		return DeclAlign::Default;
	return elements.front()->DeclAlignment();
}

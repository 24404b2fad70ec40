#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "core/AttributeTable.h"
#include "core/CompactText.h"
#include "core/DeclarationRecord.h"
#include "core/ZResourceType.h"

class ZFile;
namespace tinyxml2
{
class XMLElement;
}

// Base of every resource. ZFile drives a resource through its virtual
// operations (kept in this order):
//   ExtractWithXML / ExtractAtOffset -> DeclareReferences -> ParseRawDataLate
//   -> ResolveLateReferences -> EmitSource -> GetSourceOutputHeader
//   -> SaveExternal and the exporter.
//
// Subclasses register their own attributes in their constructor with
// AddRequiredAttribute / AddOptionalAttribute, call ZResource::ParseXML first in
// their own ParseXML and then read the values with GetAttributeValue.
//
// A resource that should get a declaration without a "Name" must set its name
// itself: AddOwnDeclaration names the declaration by MakeDefaultName but leaves
// the resource's own name empty.
class ZResource
{
public:
	ZFile* parent;  // not owned; null for resources made outside any file

	explicit ZResource(ZFile* nParent);
	ZResource(const ZResource&) = default;
	ZResource& operator=(const ZResource&) = default;
	// Moves keep containers of resources held by value (vectors' scalars) cheap.
	ZResource(ZResource&&) = default;
	ZResource& operator=(ZResource&&) = default;

	virtual ~ZResource();
	virtual void ExtractWithXML(tinyxml2::XMLElement* reader, uint32_t nRawDataIndex);
	virtual void ExtractAtOffset(uint32_t nRawDataIndex);
	virtual void ParseXML(tinyxml2::XMLElement* reader);
	virtual void ParseRawData();
	virtual void DeclareReferences(const std::string& prefix);
	virtual void ParseRawDataLate();
	virtual void ResolveLateReferences(const std::string& prefix);
	virtual DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                             const std::string& body);
	virtual std::string RenderBody();
	virtual std::string MakeDefaultName(const std::string& prefix) const;
	// Gives the declaration at the resource's offset its body. Arrays of vertices
	// also append their elements to the record's vertexElements (their class
	// does that in its own EmitSource after calling this one).
	virtual void EmitSource(const std::string& prefix);
	// The resource's text in its file's header: the archive path define when
	// hasArchivePathDefine is set, else "". nameSet may be null.
	virtual std::string GetSourceOutputHeader(const std::string& prefix,
	                                          std::set<std::string>* nameSet);
	virtual void ComputeHash();
	virtual void SaveExternal(const std::filesystem::path& outFolder);
	virtual bool HasExternalFile() const;
	virtual bool ArrayElementAllowed() const;
	virtual std::string GetSourceTypeName() const = 0;
	virtual ZResourceType GetResourceType() const = 0;
	virtual std::string ExternalFileSuffix() const;
	virtual size_t RawSize() const = 0;
	virtual DeclAlign DeclAlignment() const;

	const std::string& GetName() const { return name; }
	const std::string& GetOutName() const { return outName.Get(); }
	uint32_t GetRawDataIndex() const { return rawDataIndex; }
	StaticMode GetStaticMode() const { return staticMode; }
	bool WasDeclaredInXml() const { return declaredInXml; }
	bool IsInnerElement() const { return isInnerElement; }
	bool AllowsChildElements() const { return allowsChildElements; }
	bool HasArchivePathDefine() const { return hasArchivePathDefine; }
	uint32_t GetHash() const { return hash; }

	void SetName(const std::string& nName) { name = nName; }
	void SetOutName(const std::string& nOutName) { outName = nOutName; }
	void SetRawDataIndex(uint32_t value) { rawDataIndex = value; }
	void SetInnerElement(bool inner) { isInnerElement = inner; }

	// Registered attributes after ParseXML: the value ("" or the default when
	// absent) and whether the element carried it.
	const std::string& GetAttributeValue(const std::string& attrName) const;
	bool IsAttributeGiven(const std::string& attrName) const;

protected:
	// Ordered for a small object: records such as vertices and room commands
	// are held by the hundred thousand.
	std::string name;
	CompactText outName;  // empty in the records that resources make from data
	ResourceAttributes registeredAttributes;
	uint32_t hash = 0;
	uint32_t rawDataIndex = 0;
	StaticMode staticMode = StaticMode::Global;
	bool hasArchivePathDefine = false;
	bool isInnerElement = false;
	bool allowsChildElements = false;
	bool declaredInXml = false;

	void AddRequiredAttribute(const std::string& attrName);
	void AddOptionalAttribute(const std::string& attrName, const std::string& defaultValue = "");

	// For a resource whose data is included from a file of its own: the
	// declaration's name, and that file's path below the output folder
	// without its suffixes. Unset names fall back to MakeDefaultName.
	struct IncludeFileNames
	{
		std::string declName;
		std::string includeBase;
	};
	IncludeFileNames MakeIncludeFileNames(const std::string& prefix) const;
};

// Turns a segmented address (segment number in the top byte) into an offset in
// a file's data. Top byte 0x80 marks a virtual address, taken relative to the
// base address; a virtual address below the base ends the run.
uint32_t Seg2Filespace(uint32_t segmentedAddress, uint32_t baseAddress);

// The segment number of a segmented address.
constexpr uint32_t GetSegmentNumber(uint32_t segmentedAddress)
{
	return segmentedAddress >> 24;
}

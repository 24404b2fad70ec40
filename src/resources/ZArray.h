#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ZResource.h"

// A run of like records lying back to back: "Count" elements of the class of
// the one child element, each reading that child's attributes. Declared once
// as a C array of the element type; the elements declare nothing themselves.
class ZArray : public ZResource
{
public:
	size_t elementCount = 0;
	std::vector<std::unique_ptr<ZResource>> elements;
	std::string childElementName;

	explicit ZArray(ZFile* nParent);
	~ZArray() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	std::string RenderBody() override;
	void EmitSource(const std::string& prefix) override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
	DeclAlign DeclAlignment() const override;

private:
	std::unique_ptr<ZResource> CreateElement() const;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

// An uninterpreted run of bytes: "Size" bytes (hexadecimal) at its offset.
// Also made without a file by the blob build mode, from a whole input file.
class ZBlob : public ZResource
{
public:
	std::vector<uint8_t> bytes;
	size_t declaredSize = 0;

	explicit ZBlob(ZFile* nParent);
	~ZBlob() override;

	// A new blob with no file, holding every byte of the file at the path
	// (none when it cannot be read), named after the file up to its first ".".
	static ZBlob* CreateFromWholeFile(const std::string& path);

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	void SaveExternal(const std::filesystem::path& outFolder) override;
	bool HasExternalFile() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	std::string ExternalFileSuffix() const override;
	size_t RawSize() const override;
};

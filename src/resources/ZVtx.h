#pragma once

#include <cstdint>

#include "core/ZResource.h"

// One 16-byte vertex: position, flags, texture coordinates and colour.
class ZVtx : public ZResource
{
public:
	int16_t posX = 0;
	int16_t posY = 0;
	int16_t posZ = 0;
	uint16_t flags = 0;
	int16_t texS = 0;
	int16_t texT = 0;
	uint8_t red = 0;
	uint8_t green = 0;
	uint8_t blue = 0;
	uint8_t alpha = 0;

	explicit ZVtx(ZFile* nParent);
	~ZVtx() override;

	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	// Also called by display lists, which parse the text back.
	std::string RenderBody() override;
	bool HasExternalFile() const override;
	bool ArrayElementAllowed() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	std::string ExternalFileSuffix() const override;
	size_t RawSize() const override;
	DeclAlign DeclAlignment() const override;
};

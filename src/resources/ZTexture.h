#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ZResource.h"
#include "resources/ImageBackend.h"
#include "resources/TextureType.h"

// An N64 texture in one of the nine pixel formats: read from a segment file
// (element "Texture", palettes, display-list loads) or built from a PNG file
// (the texture build mode, custom assets).
class ZTexture : public ZResource
{
public:
	// This texture is the palette (TLUT) of another one.
	bool isPalette = false;

	explicit ZTexture(ZFile* nParent);
	~ZTexture() override;
	ZTexture(const ZTexture&) = delete;
	ZTexture& operator=(const ZTexture&) = delete;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	void ParseRawDataLate() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	void ComputeHash() override;
	void SaveExternal(const std::filesystem::path& outFolder) override;
	bool HasExternalFile() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	std::string ExternalFileSuffix() const override;
	size_t RawSize() const override;

	// The format named by an XML word; Invalid (with a warning) for others.
	static TextureType GetTextureTypeFromString(const std::string& word);

	// A texture found by another resource: names it after the file and the
	// offset and, unless the file is only declared, decodes it.
	void InitFromFileData(uint32_t offset, uint32_t width, uint32_t height, TextureType format,
	                      bool nIsPalette);
	// A texture made from a PNG picture: named after the file up to its first
	// ".", packed into the format's N64 bytes.
	void InitFromPngFile(const std::filesystem::path& pngPath, TextureType format);
	void PrepareRawDataFromFile(const std::filesystem::path& pngPath);
	// Resizes and decodes again (the hash stays).
	void SetSizeAndReparse(uint32_t width, uint32_t height);

	// Makes the palette's colours the picture's palette. The texture must be
	// colour-indexed and the palette marked as one; otherwise nothing happens.
	void AttachPalette(ZTexture* nTlut);

	TextureType GetFormat() const { return texFormat; }
	uint32_t GetPixelWidth() const { return pixelWidth; }
	uint32_t GetPixelHeight() const { return pixelHeight; }
	float BytesPerPixel() const;
	bool IsColorIndexed() const;
	bool HasPaletteAttached() const { return palette != nullptr; }
	ZTexture* GetPalette() const { return palette; }
	uint32_t GetPaletteOffset() const { return paletteOffset; }
	bool IsSplitPalette() const { return splitPalette; }
	bool IsAlignedTo8() const { return alignedTo8; }
	void SetAlignedTo8(bool value) { alignedTo8 = value; }
	const ImageBackend& GetImage() const { return image; }
	// The packed N64 bytes of a texture made from a PNG: the raw size rounded
	// up to 8, zero past the pixels. Empty for a texture read from a file.
	const std::vector<uint8_t>& GetN64Data() const { return n64Data; }

protected:
	TextureType texFormat = TextureType::Invalid;
	uint32_t pixelWidth = 0;
	uint32_t pixelHeight = 0;
	ImageBackend image;
	std::vector<uint8_t> n64Data;
	uint32_t paletteOffset = 0xFFFFFFFF;
	ZTexture* palette = nullptr;
	// The palette built for "ExternalTlut" belongs to this texture; palettes
	// found or made in the file belong to the file.
	std::unique_ptr<ZTexture> ownedPalette;
	bool splitPalette = false;
	bool alignedTo8 = true;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// One colour pixel as the accessors hand it out.
struct PixelRgba8
{
	uint8_t r = 0;
	uint8_t g = 0;
	uint8_t b = 0;
	uint8_t a = 0;
};

// The decoded picture of a texture: 8-bit RGB, RGBA or palette-index rows,
// with a 256-entry palette for indexed pictures. Accessors take the row
// first and the column second.
class ImageBackend
{
public:
	// PNG colour types the rows can hold.
	static constexpr uint8_t kColorRgb = 2;
	static constexpr uint8_t kColorIndexed = 3;
	static constexpr uint8_t kColorRgba = 6;

	ImageBackend() = default;
	~ImageBackend();

	void ReleasePixels();

	void CreateIndexedImage(uint32_t nWidth, uint32_t nHeight);
	void CreateRgbImage(uint32_t nWidth, uint32_t nHeight, bool withAlpha);

	uint32_t GetPixelWidth() const { return width; }
	uint32_t GetPixelHeight() const { return height; }
	// Raises "invalid color type" for an empty picture or an unknown kind.
	double GetBytesPerPixel() const;

	uint8_t GetColorKind() const { return pngColorKind; }
	uint8_t GetChannelBits() const { return channelBits; }
	bool HasImageData() const { return hasImageData; }
	bool IsColorIndexed() const { return isColorIndexed; }
	bool HasAlphaChannel() const { return pngColorKind == kColorRgba; }
	size_t GetPaletteSize() const { return paletteSize; }

	uint8_t ReadIndexAt(uint32_t y, uint32_t x) const;
	PixelRgba8 ReadRgbaAt(uint32_t y, uint32_t x) const;
	void WriteRgbaAt(uint32_t y, uint32_t x, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
	void WriteGreyAt(uint32_t y, uint32_t x, uint8_t grey, uint8_t alpha);
	void WriteIndexAt(uint32_t y, uint32_t x, uint8_t index, uint8_t grey);

	void SetPaletteEntry(size_t index, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
	PixelRgba8 GetPaletteEntry(size_t index) const;
	void CopyPaletteFrom(const ImageBackend& source, uint32_t first);

	void ReadPngFile(const std::filesystem::path& path);
	void ReadPng(const char* path);

private:
	size_t PixelStride() const;
	// rowBytes x height, checked; raises an "invalid-png" error when the
	// buffer cannot be that large.
	size_t PixelBufferSize();
	size_t RowStride() const { return rowBytes; }
	uint8_t* PixelAt(uint32_t y, uint32_t x);
	const uint8_t* PixelAt(uint32_t y, uint32_t x) const;

	// All rows back to back, rowBytes apart.
	std::vector<uint8_t> pixels;
	std::vector<uint8_t> paletteRgb;
	std::vector<uint8_t> paletteAlpha;
	size_t paletteSize = 256;
	size_t rowBytes = 0;
	uint32_t width = 0;
	uint32_t height = 0;
	uint8_t pngColorKind = 0;
	uint8_t channelBits = 0;
	bool hasImageData = false;
	bool isColorIndexed = false;
};

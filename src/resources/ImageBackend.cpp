#include "resources/ImageBackend.h"

#include <png.h>

#include <cassert>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>

#include "core/StringHelpers.h"
#include "resources/PngErrors.h"

ImageBackend::~ImageBackend()
{
	ReleasePixels();
}

void ImageBackend::ReleasePixels()
{
	pixels.clear();
	pixels.shrink_to_fit();
	paletteRgb.clear();
	paletteRgb.shrink_to_fit();
	paletteAlpha.clear();
	paletteAlpha.shrink_to_fit();
	hasImageData = false;
	isColorIndexed = false;
}

size_t ImageBackend::PixelBufferSize()
{
	// Dimensions can come from XML; a product past what a buffer can hold
	// must not wrap into a small allocation that the pixel writes overrun.
	size_t total = 0;
	if (__builtin_mul_overflow(rowBytes, static_cast<size_t>(height), &total) || total > pixels.max_size())
	{
		const uint32_t badWidth = width;
		const uint32_t badHeight = height;
		ReleasePixels();
		width = 0;
		height = 0;
		rowBytes = 0;
		RaisePngError(FormatString("a picture of %u x %u pixels is too large to hold", badWidth, badHeight));
	}
	return total;
}

void ImageBackend::CreateIndexedImage(uint32_t nWidth, uint32_t nHeight)
{
	ReleasePixels();
	width = nWidth;
	height = nHeight;
	pngColorKind = kColorIndexed;
	channelBits = 8;
	rowBytes = width;
	pixels.assign(PixelBufferSize(), 0);
	paletteRgb.assign(paletteSize * 3, 0);
	paletteAlpha.assign(paletteSize, 0);
	hasImageData = true;
	isColorIndexed = true;
}

void ImageBackend::CreateRgbImage(uint32_t nWidth, uint32_t nHeight, bool withAlpha)
{
	ReleasePixels();
	width = nWidth;
	height = nHeight;
	pngColorKind = withAlpha ? kColorRgba : kColorRgb;
	channelBits = 8;
	rowBytes = static_cast<size_t>(width) * (withAlpha ? 4 : 3);
	pixels.assign(PixelBufferSize(), 0);
	hasImageData = true;
}

double ImageBackend::GetBytesPerPixel() const
{
	switch (pngColorKind)
	{
	case kColorRgb:
		return channelBits * 3 / 8;
	case kColorIndexed:
		return channelBits / 8;
	case kColorRgba:
		return channelBits * 4 / 8;
	default:
		RaisePngError("invalid color type");
	}
}

size_t ImageBackend::PixelStride() const
{
	switch (pngColorKind)
	{
	case kColorRgb:
		return 3;
	case kColorRgba:
		return 4;
	default:
		return 1;
	}
}

uint8_t* ImageBackend::PixelAt(uint32_t y, uint32_t x)
{
	assert(hasImageData && y < height && x < width);
	return pixels.data() + y * rowBytes + x * PixelStride();
}

const uint8_t* ImageBackend::PixelAt(uint32_t y, uint32_t x) const
{
	assert(hasImageData && y < height && x < width);
	return pixels.data() + y * rowBytes + x * PixelStride();
}

uint8_t ImageBackend::ReadIndexAt(uint32_t y, uint32_t x) const
{
	assert(isColorIndexed);
	return *PixelAt(y, x);
}

PixelRgba8 ImageBackend::ReadRgbaAt(uint32_t y, uint32_t x) const
{
	assert(!isColorIndexed);
	const uint8_t* p = PixelAt(y, x);
	PixelRgba8 pixel;
	pixel.r = p[0];
	pixel.g = p[1];
	pixel.b = p[2];
	if (pngColorKind == kColorRgba)
		pixel.a = p[3];
	return pixel;
}

void ImageBackend::WriteRgbaAt(uint32_t y, uint32_t x, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
	assert(!isColorIndexed);
	uint8_t* p = PixelAt(y, x);
	p[0] = r;
	p[1] = g;
	p[2] = b;
	if (pngColorKind == kColorRgba)
		p[3] = a;
}

void ImageBackend::WriteGreyAt(uint32_t y, uint32_t x, uint8_t grey, uint8_t alpha)
{
	WriteRgbaAt(y, x, grey, grey, grey, alpha);
}

void ImageBackend::WriteIndexAt(uint32_t y, uint32_t x, uint8_t index, uint8_t grey)
{
	assert(isColorIndexed && index < paletteSize);
	*PixelAt(y, x) = index;
	SetPaletteEntry(index, grey, grey, grey, 255);
}

void ImageBackend::SetPaletteEntry(size_t index, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
	assert(isColorIndexed && index < paletteSize);
	paletteRgb[index * 3 + 0] = r;
	paletteRgb[index * 3 + 1] = g;
	paletteRgb[index * 3 + 2] = b;
	paletteAlpha[index] = a;
}

PixelRgba8 ImageBackend::GetPaletteEntry(size_t index) const
{
	assert(index < paletteSize);
	PixelRgba8 entry;
	// A palette picture read from a PNG has no colour table of its own.
	if (paletteRgb.empty())
		return entry;
	entry.r = paletteRgb[index * 3 + 0];
	entry.g = paletteRgb[index * 3 + 1];
	entry.b = paletteRgb[index * 3 + 2];
	entry.a = paletteAlpha[index];
	return entry;
}

void ImageBackend::CopyPaletteFrom(const ImageBackend& source, uint32_t first)
{
	assert(isColorIndexed);
	const double bytesPerPixel = source.GetBytesPerPixel();
	if (paletteRgb.empty())
	{
		paletteRgb.assign(paletteSize * 3, 0);
		paletteAlpha.assign(paletteSize, 0);
	}
	// An indexed source has no colours to give.
	if (source.isColorIndexed || bytesPerPixel < 3)
		RaisePngError("invalid color type");

	// A source without columns gives no colours, however many rows it has.
	if (source.width == 0)
		return;
	size_t entry = first;
	for (uint32_t y = 0; y < source.height && entry < paletteSize; y++)
	{
		for (uint32_t x = 0; x < source.width && entry < paletteSize; x++, entry++)
		{
			const uint8_t* p = source.PixelAt(y, x);
			// A source without alpha is opaque; its pixels have no fourth byte.
			const uint8_t alpha = source.pngColorKind == kColorRgba ? p[3] : 255;
			SetPaletteEntry(entry, p[0], p[1], p[2], alpha);
		}
	}
}

void ImageBackend::ReadPngFile(const std::filesystem::path& path)
{
	ReadPng(path.string().c_str());
}

namespace
{
// What the header of a PNG says once the transformations are set up.
struct PngLayout
{
	png_uint_32 width;
	png_uint_32 height;
	int colorType;
	int bitDepth;
	size_t rowBytes;
};

// libpng reports its errors by longjmp back to the setjmp below. These two
// functions therefore hold only trivially destructible locals, and the jump
// never crosses a C++ frame with objects to destroy. Each returns null on
// success or the header of the error to raise.
const char* ReadPngHeaderUnguarded(png_structp png, png_infop info, FILE* file, PngLayout* layout)
{
	if (setjmp(png_jmpbuf(png)))
		return "setjmp(png_jmpbuf(png))";

	png_init_io(png, file);
	png_read_info(png, info);

	const png_byte colorType = png_get_color_type(png, info);
	const png_byte bitDepth = png_get_bit_depth(png, info);

	if (bitDepth == 16)
		png_set_strip_16(png);
	// Indices below 8 bits become one index per byte, so a row holds one
	// byte per pixel like any other indexed picture.
	if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth < 8)
		png_set_packing(png);
	if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
		png_set_expand_gray_1_2_4_to_8(png);
	if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(png);
	// Interlaced pictures are read in full: png_read_image runs every pass.
	png_set_interlace_handling(png);

	png_read_update_info(png, info);

	layout->width = png_get_image_width(png, info);
	layout->height = png_get_image_height(png, info);
	layout->colorType = png_get_color_type(png, info);
	layout->bitDepth = png_get_bit_depth(png, info);
	layout->rowBytes = png_get_rowbytes(png, info);
	return nullptr;
}

const char* ReadPngRowsUnguarded(png_structp png, png_bytepp rows)
{
	if (setjmp(png_jmpbuf(png)))
		return "setjmp(png_jmpbuf(png))";

	png_read_image(png, rows);
	return nullptr;
}

struct FileCloser
{
	void operator()(FILE* file) const { std::fclose(file); }
};

struct PngReadStructs
{
	png_structp png = nullptr;
	png_infop info = nullptr;
	~PngReadStructs()
	{
		if (png != nullptr)
			png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
	}
};

// Deflate cannot expand data more than about 1032 times; a header that
// promises more pixels than its file can hold is damaged.
constexpr uint64_t kMaxInflateRatio = 1040;
}  // namespace

void ImageBackend::ReadPng(const char* path)
{
	ReleasePixels();

	std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
	if (!file)
		RaisePngError(std::string("could not open file '") + path + "'");

	std::error_code sizeError;
	const uint64_t fileSize = std::filesystem::file_size(path, sizeError);

	PngReadStructs structs;
	structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	if (structs.png == nullptr)
		RaisePngError("could not create png struct");
	structs.info = png_create_info_struct(structs.png);
	if (structs.info == nullptr)
		RaisePngError("could not create png info");

	PngLayout layout {};
	if (const char* failure = ReadPngHeaderUnguarded(structs.png, structs.info, file.get(), &layout))
		RaisePngError(failure);

	uint8_t kind = 0;
	size_t stride = 0;
	switch (layout.colorType)
	{
	case PNG_COLOR_TYPE_RGB:
		kind = kColorRgb;
		stride = 3;
		break;
	case PNG_COLOR_TYPE_RGB_ALPHA:
		kind = kColorRgba;
		stride = 4;
		break;
	case PNG_COLOR_TYPE_PALETTE:
		kind = kColorIndexed;
		stride = 1;
		break;
	default:
		RaisePngError("invalid color type");
	}
	if (layout.bitDepth != 8 || layout.rowBytes != static_cast<size_t>(layout.width) * stride)
		RaisePngError("invalid color type");

	const uint64_t totalBytes = static_cast<uint64_t>(layout.rowBytes) * layout.height;
	if (!sizeError && totalBytes > fileSize * kMaxInflateRatio + 65536)
		RaisePngError(std::string("picture in '") + path + "' is larger than its file can hold");

	std::vector<uint8_t> rowData(totalBytes);
	std::vector<png_bytep> rows(layout.height);
	for (png_uint_32 y = 0; y < layout.height; y++)
		rows[y] = rowData.data() + y * layout.rowBytes;

	if (const char* failure = ReadPngRowsUnguarded(structs.png, rows.data()))
		RaisePngError(failure);

	pixels = std::move(rowData);
	rowBytes = layout.rowBytes;
	width = layout.width;
	height = layout.height;
	pngColorKind = kind;
	channelBits = 8;
	isColorIndexed = kind == kColorIndexed;
	hasImageData = true;
}

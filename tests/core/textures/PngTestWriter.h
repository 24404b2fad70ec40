#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Writes small PNG files for the tests straight from the file format (chunks,
// zlib stream, filter byte 0 per row), so that the reader is checked against
// bytes it did not produce. Samples are given one value per channel, already
// at the picture's bit depth; 16-bit samples are written big-endian.
namespace PngTestWriter
{
struct Picture
{
	uint32_t width = 0;
	uint32_t height = 0;
	uint8_t colorType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
	uint8_t bitDepth = 8;
	bool interlaced = false;
	std::vector<uint32_t> samples;  // row by row, channel by channel
	std::vector<uint8_t> plte;      // RGB triples, palette pictures only
};

inline int Channels(uint8_t colorType)
{
	switch (colorType)
	{
	case 2:
		return 3;
	case 4:
		return 2;
	case 6:
		return 4;
	default:
		return 1;
	}
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
	out.push_back(static_cast<uint8_t>(v >> 24));
	out.push_back(static_cast<uint8_t>(v >> 16));
	out.push_back(static_cast<uint8_t>(v >> 8));
	out.push_back(static_cast<uint8_t>(v));
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
	PutU32(out, static_cast<uint32_t>(data.size()));
	std::vector<uint8_t> body(type, type + 4);
	body.insert(body.end(), data.begin(), data.end());
	out.insert(out.end(), body.begin(), body.end());
	PutU32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// One row (or one pass row) of the given pixel columns, with its filter byte.
inline void PackRow(const Picture& pic, uint32_t y, const std::vector<uint32_t>& columns,
                    std::vector<uint8_t>& raw)
{
	raw.push_back(0);
	const int channels = Channels(pic.colorType);
	uint32_t bitBuffer = 0;
	int bitCount = 0;
	for (uint32_t x : columns)
	{
		for (int c = 0; c < channels; c++)
		{
			const uint32_t v = pic.samples[(static_cast<size_t>(y) * pic.width + x) * channels + c];
			if (pic.bitDepth == 16)
			{
				raw.push_back(static_cast<uint8_t>(v >> 8));
				raw.push_back(static_cast<uint8_t>(v));
			}
			else if (pic.bitDepth == 8)
				raw.push_back(static_cast<uint8_t>(v));
			else
			{
				bitBuffer = (bitBuffer << pic.bitDepth) | v;
				bitCount += pic.bitDepth;
				if (bitCount == 8)
				{
					raw.push_back(static_cast<uint8_t>(bitBuffer));
					bitBuffer = 0;
					bitCount = 0;
				}
			}
		}
	}
	if (bitCount > 0)
		raw.push_back(static_cast<uint8_t>(bitBuffer << (8 - bitCount)));
}

inline std::vector<uint8_t> Encode(const Picture& pic)
{
	std::vector<uint8_t> raw;
	if (!pic.interlaced)
	{
		std::vector<uint32_t> columns;
		for (uint32_t x = 0; x < pic.width; x++)
			columns.push_back(x);
		for (uint32_t y = 0; y < pic.height; y++)
			PackRow(pic, y, columns, raw);
	}
	else
	{
		// Adam7: start row, start column, row step, column step of each pass.
		static const uint32_t passes[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
		                                      {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
		for (const auto& pass : passes)
		{
			std::vector<uint32_t> columns;
			for (uint32_t x = pass[1]; x < pic.width; x += pass[3])
				columns.push_back(x);
			if (columns.empty())
				continue;
			for (uint32_t y = pass[0]; y < pic.height; y += pass[2])
				PackRow(pic, y, columns, raw);
		}
	}

	uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
	std::vector<uint8_t> packed(packedSize);
	compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
	packed.resize(packedSize);

	std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	std::vector<uint8_t> ihdr;
	PutU32(ihdr, pic.width);
	PutU32(ihdr, pic.height);
	ihdr.push_back(pic.bitDepth);
	ihdr.push_back(pic.colorType);
	ihdr.push_back(0);
	ihdr.push_back(0);
	ihdr.push_back(pic.interlaced ? 1 : 0);
	PutChunk(out, "IHDR", ihdr);
	if (pic.colorType == 3)
		PutChunk(out, "PLTE", pic.plte);
	PutChunk(out, "IDAT", packed);
	PutChunk(out, "IEND", {});
	return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace PngTestWriter

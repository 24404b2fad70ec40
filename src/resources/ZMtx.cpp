/*
 * Reads a 64-byte block of the file as a 4x4 grid of big-endian signed 32-bit words, row by row.
 * It renders the grid as four indented lines of comma-terminated numbers, each left-justified in
 * 11 columns.
 */
#include "resources/ZMtx.h"

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

ZMtx::ZMtx(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
}

ZMtx::~ZMtx() = default;

void ZMtx::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Checked up front so that a matrix running past the data reads nothing.
	RequireDataRange(data, rawDataIndex, RawSize());
	for (size_t i = 0; i < 4; i++)
	{
		for (size_t j = 0; j < 4; j++)
			cells[i][j] = ReadInt32BE(data, rawDataIndex + 16 * i + 4 * j);
	}
}

std::string ZMtx::RenderBody()
{
	std::string body = "\n";
	for (const auto& row : cells)
	{
		body += "    ";
		for (int32_t cell : row)
			body += FormatString("%-11i, ", cell);
		body += "\n";
	}
	return body;
}

std::string ZMtx::GetSourceTypeName() const
{
	return "Mtx";
}

ZResourceType ZMtx::GetResourceType() const
{
	return ZResourceType::Mtx;
}

size_t ZMtx::RawSize() const
{
	return 64;
}

DeclAlign ZMtx::DeclAlignment() const
{
	return DeclAlign::Align8;
}

/*
 * Decodes one 16-byte big-endian vertex into its fields and renders it as a VTX(...) initialiser.
 * Declarations it adds are marked to be written to an include file.
 */
#include "resources/ZVtx.h"

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

ZVtx::ZVtx(ZFile* nParent) : ZResource(nParent)
{
}

ZVtx::~ZVtx() = default;

void ZVtx::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Checked up front so that a vertex running past the data reads nothing.
	RequireDataRange(data, rawDataIndex, RawSize());
	const int64_t at = rawDataIndex;
	// Three signed positions sit at 0, 2 and 4, flags at 6, and texture coordinates at 8 and 10.
	// One byte each of red, green, blue and alpha follows at 12 to 15.
	posX = static_cast<int16_t>(ReadUInt16BE(data, at + 0));
	posY = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
	posZ = static_cast<int16_t>(ReadUInt16BE(data, at + 4));
	flags = ReadUInt16BE(data, at + 6);
	texS = static_cast<int16_t>(ReadUInt16BE(data, at + 8));
	texT = static_cast<int16_t>(ReadUInt16BE(data, at + 10));
	red = ReadUInt8(data, at + 12);
	green = ReadUInt8(data, at + 13);
	blue = ReadUInt8(data, at + 14);
	alpha = ReadUInt8(data, at + 15);
}

DeclarationRecord* ZVtx::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	DeclarationRecord* record = ZResource::AddOwnDeclaration(prefix, body);
	if (record != nullptr)
		record->writeIncludeFile = true;
	return record;
}

std::string ZVtx::RenderBody()
{
	// flags is read but is not part of the VTX text.
	return FormatString("VTX(%i, %i, %i, %i, %i, %i, %i, %i, %i)", posX, posY, posZ, texS, texT,
	                    red, green, blue, alpha);
}

bool ZVtx::HasExternalFile() const
{
	return true;
}

bool ZVtx::ArrayElementAllowed() const
{
	return true;
}

std::string ZVtx::GetSourceTypeName() const
{
	return "Vtx";
}

ZResourceType ZVtx::GetResourceType() const
{
	return ZResourceType::Vtx;
}

std::string ZVtx::ExternalFileSuffix() const
{
	return "vtx";
}

size_t ZVtx::RawSize() const
{
	// Matches the last byte read, at offset 15.
	return 16;
}

DeclAlign ZVtx::DeclAlignment() const
{
	return DeclAlign::Align8;
}

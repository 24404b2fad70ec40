/*
 * Defines the three fixed-size collision records; each decodes its bytes from the parent file in
 * ParseRawData and renders a one-line body. When one stands alone, DeclareReferences hands it to
 * DeclareRecord, which adds a declaration at the record's own offset. The water box reads the
 * current title both for its layout and, through DataStride, for the spacing a collision header
 * uses between boxes.
 */
#include "scenes/CollisionElements.h"

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

namespace
{
// A record standing alone declares itself with its body; a default name
// names the declaration only, as the record may still be named later.
void DeclareRecord(ZResource& record, const std::string& prefix)
{
	// A record with no file has nowhere to declare itself.
	if (record.parent == nullptr)
		return;
	// A default name goes only into the declaration; the record's own name stays empty.
	const std::string declName = record.GetName().empty() ? record.MakeDefaultName(prefix) : record.GetName();
	record.parent->AddDeclaration(record.GetRawDataIndex(), DeclAlign::Default, record.RawSize(),
	                              record.GetSourceTypeName(), declName, record.RenderBody());
}
}  // namespace

// Polygon

ZCollisionPoly::ZCollisionPoly(ZFile* nParent) : ZResource(nParent)
{
}

void ZCollisionPoly::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Word i lies at rawDataIndex + 2*i, covering all 16 bytes.
	for (int64_t i = 0; i < 8; i++)
		words[i] = ReadUInt16BE(data, rawDataIndex + 2 * i);
}

void ZCollisionPoly::DeclareReferences(const std::string& prefix)
{
	DeclareRecord(*this, prefix);
}

std::string ZCollisionPoly::RenderBody()
{
	return FormatString("{0x%04X, 0x%04X, 0x%04X, 0x%04X, 0x%04X, 0x%04X, 0x%04X, 0x%04X}", words[0], words[1],
	                    words[2], words[3], words[4], words[5], words[6], words[7]);
}

std::string ZCollisionPoly::MakeDefaultName(const std::string& prefix) const
{
	// With prefix "gFoo" at 0x1A0 this gives "gFooCollisionPoly_0001A0".
	return FormatString("%sCollisionPoly_%06X", prefix.c_str(), rawDataIndex);
}

bool ZCollisionPoly::ArrayElementAllowed() const
{
	return true;
}

std::string ZCollisionPoly::GetSourceTypeName() const
{
	return "CollisionPoly";
}

ZResourceType ZCollisionPoly::GetResourceType() const
{
	return ZResourceType::CollisionPoly;
}

size_t ZCollisionPoly::RawSize() const
{
	return kSize;
}

// Surface type

ZSurfaceType::ZSurfaceType(ZFile* nParent) : ZResource(nParent)
{
}

void ZSurfaceType::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	words[0] = ReadUInt32BE(data, rawDataIndex);
	// The offset is widened before adding 4, so the sum cannot wrap.
	words[1] = ReadUInt32BE(data, int64_t(rawDataIndex) + 4);
}

void ZSurfaceType::DeclareReferences(const std::string& prefix)
{
	DeclareRecord(*this, prefix);
}

std::string ZSurfaceType::RenderBody()
{
	return FormatString("{0x%08X, 0x%08X}", words[0], words[1]);
}

std::string ZSurfaceType::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sSurfaceType_%06X", prefix.c_str(), rawDataIndex);
}

bool ZSurfaceType::ArrayElementAllowed() const
{
	return true;
}

std::string ZSurfaceType::GetSourceTypeName() const
{
	return "SurfaceType";
}

ZResourceType ZSurfaceType::GetResourceType() const
{
	return ZResourceType::SurfaceType;
}

size_t ZSurfaceType::RawSize() const
{
	return kSize;
}

// Water box

ZWaterbox::ZWaterbox(ZFile* nParent) : ZResource(nParent)
{
}

uint32_t ZWaterbox::DataStride()
{
	// Boxes are 12 bytes apart for the early title A and 16 otherwise.
	return Globals::singleton->gameTitle == GameTitle::KavSW97 ? kPackedSize : kSize;
}

void ZWaterbox::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const int64_t at = rawDataIndex;
	for (int64_t i = 0; i < 5; i++)
		coords[i] = static_cast<int16_t>(ReadUInt16BE(data, at + 2 * i));
	// The packed layout keeps a 16-bit properties value right after the coordinates, sign-extended
	// here. The other layouts skip bytes 10 and 11 and read 32 bits at 12.
	if (Globals::singleton->gameTitle == GameTitle::KavSW97)
		properties = static_cast<int16_t>(ReadUInt16BE(data, at + 10));
	else
		properties = ReadInt32BE(data, at + 12);
}

void ZWaterbox::DeclareReferences(const std::string& prefix)
{
	DeclareRecord(*this, prefix);
}

std::string ZWaterbox::RenderBody()
{
	// Properties print as unsigned hex, so a packed value of -1 shows as 0xFFFFFFFF.
	return FormatString("%i, %i, %i, %i, %i, 0x%08X", coords[0], coords[1], coords[2], coords[3], coords[4],
	                    static_cast<uint32_t>(properties));
}

std::string ZWaterbox::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sWaterBoxes_%06X", prefix.c_str(), rawDataIndex);
}

bool ZWaterbox::ArrayElementAllowed() const
{
	return true;
}

std::string ZWaterbox::GetSourceTypeName() const
{
	return "WaterBox";
}

ZResourceType ZWaterbox::GetResourceType() const
{
	return ZResourceType::Waterbox;
}

size_t ZWaterbox::RawSize() const
{
	// This is 16 even when the data holds 12-byte boxes.
	return kSize;
}

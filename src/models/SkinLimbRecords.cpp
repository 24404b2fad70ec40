/*
 * Parses the records behind a skin limb from the file's bytes and writes them back as C array
 * declarations. SkinAnimatedLimbData reads a 12-byte header and a run of SkinLimbModif records,
 * and each modification reads its own runs of SkinVertex and SkinTransformation records. A run is
 * read only when its address is non-zero and in the file's own segment; otherwise its vector stays
 * empty. ParseRawData has to run before DeclareReferences and RenderBody, since both use the
 * parsed addresses and vectors. RenderBody prints pointers by name through
 * Globals::NamePointerText and prints counts as ARRAY_COUNTU of those names.
 */
#include "models/SkinLimbRecords.h"

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"
#include "models/LimbDisplayLists.h"

namespace
{
// A modification record reads u16 fields at bytes 0, 2 and 4, leaves bytes 6 and 7 unread, and
// reads its two addresses at bytes 8 and 12.
constexpr uint32_t kModifSize = 16;
// Vertices and transformations are both 10 bytes; a transformation leaves bytes 1 and 9 unread.
constexpr uint32_t kSkinElementSize = 10;

// Reads `count` records of one class back to back from the file offset of a
// segmented address. The whole run is checked against the data first, so a
// damaged count cannot make the loop outrun it.
template <typename Record>
std::vector<Record> ReadRecordRun(ZFile* file, uint32_t segmentedAddress, uint32_t count,
                                  uint32_t recordSize)
{
	std::vector<Record> records;
	const uint32_t offset = Seg2Filespace(segmentedAddress, file->baseAddress);
	// The product is widened to 64 bits so it cannot wrap before it is checked; the reserve below
	// comes after this check.
	RequireDataRange(file->GetFileBytes(), offset, uint64_t(count) * recordSize);
	records.reserve(count);
	for (uint32_t i = 0; i < count; i++)
	{
		// Each record is built with the file as parent and then parsed in place; for example, the
		// third vertex of a run at 0x100 is read at 0x100 + 2 * 10 = 0x114.
		records.emplace_back(file);
		records.back().ExtractAtOffset(offset + i * recordSize);
	}
	return records;
}

// The text of an array of records, one "{ body }," per line.
template <typename Record>
std::string JoinRecordBodies(std::vector<Record>& records)
{
	std::string text;
	for (size_t i = 0; i < records.size(); i++)
	{
		// The separator goes between records only, so two records give "\t{ a },\n\t{ b }," with
		// no trailing newline.
		if (i != 0)
			text += "\n";
		text += FormatString("\t{ %s },", records[i].RenderBody().c_str());
	}
	return text;
}

// Declares (or fills) the array of records that starts at a segmented
// address. An empty run declares nothing: it has no first element to be named
// after.
template <typename Record>
void DeclareRecordArray(ZFile* file, uint32_t segmentedAddress, std::vector<Record>& records,
                        const std::string& base, uint32_t recordSize, const char* typeName)
{
	if (records.empty())
		return;
	// The size is the record size times the count (three vertices give 30 bytes), and the array
	// takes the name its first record makes from the base.
	file->FillOrAddArrayDeclaration(Seg2Filespace(segmentedAddress, file->baseAddress),
	                                DeclAlign::Default, uint64_t(recordSize) * records.size(),
	                                typeName, records.front().MakeDefaultName(base),
	                                records.size(), JoinRecordBodies(records));
}
}  // namespace

bool PointsIntoFileSegment(const ZFile* file, uint32_t segmentedAddress)
{
	// Zero is tested first, so a null address is rejected whatever segment number it would give.
	return segmentedAddress != 0 && GetSegmentNumber(segmentedAddress) == file->segment;
}

// Vertex

SkinVertex::SkinVertex(ZFile* nParent) : ZResource(nParent)
{
}

void SkinVertex::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The fields fill all 10 bytes: a u16 index, signed s and t, three signed normal bytes, then
	// alpha.
	index = ReadUInt16BE(data, rawDataIndex + 0);
	// The u16 is reinterpreted as signed, so 0xFFFF reads as -1.
	s = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 2));
	t = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 4));
	normX = static_cast<int8_t>(ReadUInt8(data, rawDataIndex + 6));
	normY = static_cast<int8_t>(ReadUInt8(data, rawDataIndex + 7));
	normZ = static_cast<int8_t>(ReadUInt8(data, rawDataIndex + 8));
	alpha = ReadUInt8(data, rawDataIndex + 9);
}

std::string SkinVertex::RenderBody()
{
	// %02X sets a minimum width only, so index 5 prints as 0x05 and 0x1234 prints whole.
	return FormatString("0x%02X, %i, %i, %i, %i, %i, 0x%02X", index, s, t, normX, normY, normZ,
	                    alpha);
}

std::string SkinVertex::GetSourceTypeName() const
{
	return "SkinVertex";
}

ZResourceType SkinVertex::GetResourceType() const
{
	return ZResourceType::None;
}

size_t SkinVertex::RawSize() const
{
	return kSkinElementSize;
}

// Transformation

SkinTransformation::SkinTransformation(ZFile* nParent) : ZResource(nParent)
{
}

void SkinTransformation::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The coordinates start at byte 2 because byte 1 is skipped, and scale is the single byte at
	// 8.
	limbIndex = ReadUInt8(data, rawDataIndex + 0);
	x = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 2));
	y = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 4));
	z = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 6));
	scale = ReadUInt8(data, rawDataIndex + 8);
}

std::string SkinTransformation::RenderBody()
{
	return FormatString("0x%02X, %i, %i, %i, 0x%02X", limbIndex, x, y, z, scale);
}

std::string SkinTransformation::GetSourceTypeName() const
{
	return "SkinTransformation";
}

ZResourceType SkinTransformation::GetResourceType() const
{
	return ZResourceType::None;
}

size_t SkinTransformation::RawSize() const
{
	return kSkinElementSize;
}

// Modification

SkinLimbModif::SkinLimbModif(ZFile* nParent) : ZResource(nParent)
{
}

void SkinLimbModif::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	vtxCount = ReadUInt16BE(data, rawDataIndex + 0);
	transformCount = ReadUInt16BE(data, rawDataIndex + 2);
	value4 = ReadUInt16BE(data, rawDataIndex + 4);
	skinVerticesAddress = ReadUInt32BE(data, rawDataIndex + 8);
	limbTransformationsAddress = ReadUInt32BE(data, rawDataIndex + 12);

	// Clearing first means a repeated parse neither appends to nor keeps records from an earlier
	// parse, and an address outside the segment leaves an empty run.
	skinVertices.clear();
	limbTransformations.clear();
	if (PointsIntoFileSegment(parent, skinVerticesAddress))
		skinVertices = ReadRecordRun<SkinVertex>(parent, skinVerticesAddress, vtxCount,
		                                         kSkinElementSize);
	if (PointsIntoFileSegment(parent, limbTransformationsAddress))
		limbTransformations = ReadRecordRun<SkinTransformation>(
			parent, limbTransformationsAddress, transformCount, kSkinElementSize);
}

void SkinLimbModif::DeclareReferences(const std::string& prefix)
{
	// The modification's own name is preferred, with the caller's prefix used only when it has
	// none.
	const std::string base = name.empty() ? prefix : name;
	// A run whose count was 0 was read as empty, and DeclareRecordArray then declares nothing for
	// it.
	if (PointsIntoFileSegment(parent, skinVerticesAddress))
		DeclareRecordArray(parent, skinVerticesAddress, skinVertices, base, kSkinElementSize,
		                   "SkinVertex");
	if (PointsIntoFileSegment(parent, limbTransformationsAddress))
		DeclareRecordArray(parent, limbTransformationsAddress, limbTransformations, base,
		                   kSkinElementSize, "SkinTransformation");
}

std::string SkinLimbModif::RenderBody()
{
	Globals& globals = *Globals::singleton;
	const std::string vertices = globals.NamePointerText(skinVerticesAddress, parent, "SkinVertex");
	const std::string transforms =
		globals.NamePointerText(limbTransformationsAddress, parent, "SkinTransformation");
	// The counts are printed as ARRAY_COUNTU of the declared arrays rather than the parsed
	// vtxCount and transformCount, so they follow whatever those arrays hold.
	return FormatString("\n\t\tARRAY_COUNTU(%s), ARRAY_COUNTU(%s),\n", vertices.c_str(),
	                    transforms.c_str()) +
	       FormatString("\t\t%i, %s, %s\n\t", value4, vertices.c_str(), transforms.c_str());
}

std::string SkinLimbModif::GetSourceTypeName() const
{
	return "SkinLimbModif";
}

ZResourceType SkinLimbModif::GetResourceType() const
{
	return ZResourceType::None;
}

size_t SkinLimbModif::RawSize() const
{
	return kModifSize;
}

// Animated limb data

SkinAnimatedLimbData::SkinAnimatedLimbData(ZFile* nParent) : ZResource(nParent)
{
}

void SkinAnimatedLimbData::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The header holds the total vertex count at 0, the modification count at 2, the modification
	// address at 4 and the display-list address at 8.
	totalVtxCount = ReadUInt16BE(data, rawDataIndex + 0);
	limbModifCount = ReadUInt16BE(data, rawDataIndex + 2);
	limbModificationsAddress = ReadUInt32BE(data, rawDataIndex + 4);
	dListAddress = ReadUInt32BE(data, rawDataIndex + 8);

	limbModifications.clear();
	if (PointsIntoFileSegment(parent, limbModificationsAddress))
		limbModifications = ReadRecordRun<SkinLimbModif>(parent, limbModificationsAddress,
		                                                 limbModifCount, kModifSize);
}

void SkinAnimatedLimbData::DeclareReferences(const std::string& prefix)
{
	const std::string base = name.empty() ? prefix : name;

	// Each modification declares its vertex and transformation arrays before the array of
	// modifications itself is declared.
	if (PointsIntoFileSegment(parent, limbModificationsAddress) && !limbModifications.empty())
	{
		for (SkinLimbModif& modif : limbModifications)
			modif.DeclareReferences(base);
		DeclareRecordArray(parent, limbModificationsAddress, limbModifications, base, kModifSize,
		                   "SkinLimbModif");
	}

	if (PointsIntoFileSegment(parent, dListAddress) && !dListMade)
	{
		// A list already declared there (from the XML, or by another limb) is
		// the one the skin data names; a second list would be a stray copy.
		const uint32_t offset = Seg2Filespace(dListAddress, parent->baseAddress);
		// For a base of "gFoo" and offset 0x1234 the list is named "gFooSkinLimbDL_001234".
		if (!parent->IsOffsetDeclared(offset) && parent->ContainsOffset(offset))
			MakeModelDisplayList(parent, offset,
			                     FormatString("%sSkinLimbDL_%06X", base.c_str(), offset), base);
		// The flag is set even when no list was made (already declared or outside the file), so
		// later calls do not try again.
		dListMade = true;
	}
}

std::string SkinAnimatedLimbData::RenderBody()
{
	Globals& globals = *Globals::singleton;
	const std::string modifs =
		globals.NamePointerText(limbModificationsAddress, parent, "SkinLimbModif");
	const std::string dList = globals.NamePointerText(dListAddress, parent, "Gfx");
	std::string text = "\n";
	// The vertex total is printed as its number, while the modification count comes from
	// ARRAY_COUNTU of the array's name.
	text += FormatString("\t%i, ARRAY_COUNTU(%s),\n", totalVtxCount, modifs.c_str());
	text += FormatString("\t%s, %s\n", modifs.c_str(), dList.c_str());
	return text;
}

std::string SkinAnimatedLimbData::GetSourceTypeName() const
{
	return "SkinAnimatedLimbData";
}

ZResourceType SkinAnimatedLimbData::GetResourceType() const
{
	return ZResourceType::None;
}

size_t SkinAnimatedLimbData::RawSize() const
{
	// Two u16 counts followed by two 32-bit addresses.
	return 12;
}

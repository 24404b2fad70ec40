/*
 * Reads path lists: ZPath walks consecutive 8-byte PathwayEntry records from its offset, and each
 * entry reads its point array as ZVectors of three s16. DeclareReferences lets each entry declare
 * its points array, and AddOwnDeclaration declares the array of entries. RenderBody prints one
 * braced line per entry. ParseXML sets the count and ParseRawData fills the entries, so both run
 * before the others.
 */
#include "scenes/ZPath.h"

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

PathwayEntry::PathwayEntry(ZFile* nParent) : ZResource(nParent)
{
}

PathwayEntry::~PathwayEntry() = default;

void PathwayEntry::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const int64_t at = rawDataIndex;
	// The count is one byte, so an entry has at most 255 points, or 1530 bytes of them.
	numPoints = ReadUInt8(data, at);
	byte1 = ReadUInt8(data, at + 1);
	value2 = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
	pointsPtr = ReadUInt32BE(data, at + 4);

	points.clear();
	if (numPoints == 0)
		return;
	// All points must lie in the data before any is made: a damaged pointer
	// ends the run at the array's start instead of partway through it.
	uint32_t offset = pointsPtr & 0xFFFFFF;
	// The mask drops the pointer's top byte, so 0x06001230 gives offset 0x1230. With 4 points, the
	// range checked here is 24 bytes.
	RequireDataRange(data, offset, static_cast<uint64_t>(numPoints) * kPointSize);
	points.reserve(numPoints);
	for (int32_t i = 0; i < numPoints; i++)
	{
		ZVector point(parent);
		point.InitFromFileData(offset, ScalarValueType::S16, 3);
		offset += static_cast<uint32_t>(point.RawSize());
		points.push_back(std::move(point));
	}
}

void PathwayEntry::DeclareReferences(const std::string& prefix)
{
	if (points.empty())
		return;

	std::string existing;
	// If the pointer is already named with type Vec3s, that declaration is left alone and nothing
	// is declared here.
	if (Globals::singleton->NamePointer(pointsPtr, parent, "Vec3s", existing, parent->workerId,
	                                    false))
		return;

	std::string body;
	for (size_t i = 0; i < points.size(); i++)
	{
		if (i != 0)
			body += "\n";
		body += FormatString("\t{ %s },", points[i].RenderBody().c_str());
	}

	const uint32_t offset = Seg2Filespace(pointsPtr, parent->baseAddress);
	// An existing declaration at this offset keeps its name and size and only takes this body.
	if (DeclarationRecord* record = parent->FindDeclaration(offset))
	{
		record->body = body;
		return;
	}
	// The name is the prefix, then PathwayList_, then six hex digits: prefix "room" at 0x1230
	// gives roomPathwayList_001230.
	parent->AddArrayDeclaration(offset, points[0].DeclAlignment(),
	                            static_cast<uint64_t>(points.size()) * kPointSize,
	                            points[0].GetSourceTypeName(),
	                            FormatString("%sPathwayList_%06X", prefix.c_str(), offset),
	                            points.size(), body);
}

std::string PathwayEntry::RenderBody()
{
	const std::string pointsName = Globals::singleton->NamePointerText(pointsPtr, parent, "Vec3s");
	// The VQ output keeps all four fields. The other title writes only the count and the pointer,
	// using ARRAY_COUNT of the points array when there are points.
	if (Globals::singleton->gameTitle == GameTitle::VQ)
		return FormatString("%i, %i, %i, %s", numPoints, static_cast<int8_t>(byte1), value2,
		                    pointsName.c_str());
	if (numPoints > 0)
		return FormatString("ARRAY_COUNT(%s), %s", pointsName.c_str(), pointsName.c_str());
	return FormatString("%i, %s", numPoints, pointsName.c_str());
}

std::string PathwayEntry::GetSourceTypeName() const
{
	return "Path";
}

ZResourceType PathwayEntry::GetResourceType() const
{
	return ZResourceType::Path;
}

size_t PathwayEntry::RawSize() const
{
	return kSize;
}

ZPath::ZPath(ZFile* nParent) : ZResource(nParent)
{
	AddOptionalAttribute("NumPaths", "1");
}

ZPath::~ZPath() = default;

void ZPath::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	// The text "3" gives 3, and a value above UINT32_MAX is clamped two lines below.
	const uint64_t value = TextToUnsigned(GetAttributeValue("NumPaths"), 10);
	if (value == 0)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     FormatString("invalid value '%d' found for 'NumPaths' attribute", 0),
		                     "Should be at least '1'");
	// More entries than fit in 32 bits cannot lie in any file; reading stops at
	// the end of the data long before.
	numPaths = value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

void ZPath::ParseRawData()
{
	// Extraction replaces the entries: a list copied from a resource at the same
	// offset would otherwise hold every entry twice.
	pathways.clear();
	uint32_t offset = rawDataIndex;
	// Entry i is read at rawDataIndex + 8 * i. With NumPaths 3 and a zero pointer in the second
	// entry, only the first entry is kept and RawSize is 8.
	for (uint32_t i = 0; i < numPaths; i++)
	{
		PathwayEntry entry(parent);
		entry.ExtractAtOffset(offset);
		if (entry.pointsPtr == 0)
			break;
		pathways.push_back(std::move(entry));
		offset += PathwayEntry::kSize;
	}
}

void ZPath::DeclareReferences(const std::string& prefix)
{
	for (PathwayEntry& entry : pathways)
		entry.DeclareReferences(prefix);
}

DeclarationRecord* ZPath::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	// The default name is stored in the resource itself, not used only for the declaration.
	if (name.empty())
		name = MakeDefaultName(prefix);
	DeclarationRecord* record = parent->AddArrayDeclaration(
		rawDataIndex, DeclAlignment(), RawSize(), GetSourceTypeName(), name, pathways.size(), body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZPath::RenderBody()
{
	std::string body;
	// Entries are joined by newlines, with no newline after the last one.
	for (size_t i = 0; i < pathways.size(); i++)
	{
		if (i != 0)
			body += "\n";
		body += FormatString("\t{ %s },", pathways[i].RenderBody().c_str());
	}
	return body;
}

std::string ZPath::GetSourceTypeName() const
{
	return "Path";
}

ZResourceType ZPath::GetResourceType() const
{
	return ZResourceType::Path;
}

size_t ZPath::RawSize() const
{
	return pathways.size() * PathwayEntry::kSize;
}

/*
 * Reads a room's shape header and declares what it points at. The base constructor reads the shape
 * type from the header's first byte; RoomShapeCullable then reads a count and start and end
 * addresses and parses that many display-list entries, while PolygonType1 reads a format, one
 * display-list entry and one or several background entries. ParseRawData already makes the display
 * lists, DeclareReferences declares the entry and background arrays, and EmitShape writes the
 * header text, so RenderBody relies on what the earlier steps parsed.
 */
#include "ZRoom/RoomShapes.h"

#include "ZRoom/ZRoom.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// Stride of the multi-image background list: 4 leading bytes plus the 24 shared with the single
// form.
constexpr uint32_t kImageEntrySize = 28;

std::string RoomName(const ZRoom* room)
{
	// An absent room gives an empty prefix for the display lists' declarations.
	return room != nullptr ? room->GetName() : "";
}
}  // namespace

// Shape header base

PolygonTypeBase::PolygonTypeBase(ZFile* nParent, uint32_t offset, ZRoom* nRoom)
	: ZResource(nParent), room(nRoom)
{
	rawDataIndex = offset;
	// The type byte is read at construction so the source type name is known before ParseRawData
	// runs.
	shapeType = ReadUInt8(parent->GetFileBytes(), offset);
}

std::string PolygonTypeBase::GetSourceTypeName() const
{
	if (shapeType == 1)
		return "PolygonType1";
	if (shapeType == 2)
		return "RoomShapeCullable";
	// Type 0 and any type other than 1 or 2 get the normal shape name.
	return "RoomShapeNormal";
}

ZResourceType PolygonTypeBase::GetResourceType() const
{
	return ZResourceType::None;
}

void PolygonTypeBase::EmitShape(const std::string& prefix)
{
	const std::string body = RenderBody();
	DeclarationRecord* record = parent->FindDeclaration(rawDataIndex);
	// Unlike the entry's EmitSource, any existing record here, placeholder or not, only gets the
	// body.
	if (record != nullptr)
		record->body = body;
	else
		AddOwnDeclaration(prefix, body);
}

// Normal and cullable shapes

RoomShapeCullable::RoomShapeCullable(ZFile* nParent, uint32_t offset, ZRoom* nRoom)
	: PolygonTypeBase(nParent, offset, nRoom)
{
}

void RoomShapeCullable::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	entryCount = ReadUInt8(data, static_cast<int64_t>(rawDataIndex) + 1);
	entriesStart = ReadUInt32BE(data, static_cast<int64_t>(rawDataIndex) + 4);
	entriesEnd = ReadUInt32BE(data, static_cast<int64_t>(rawDataIndex) + 8);

	// The entries' segment is taken as the room's own, without the base address.
	uint32_t cursor = entriesStart & 0xFFFFFF;
	// Cleared first so a second parse does not append to the entries of the first.
	dlistEntries.clear();
	dlistEntries.reserve(entryCount);
	for (uint8_t i = 0; i < entryCount; i++)
	{
		// Each entry is a local copy pushed into the vector; its display lists stay with the file,
		// so the copy still points at them. Entries are 8 bytes for type 0 and 16 for type 2:
		// three type-2 entries from 0x100 are read at 0x100, 0x110 and 0x120.
		RoomShapeDListsEntry entry(parent, room, shapeType);
		entry.ExtractAtOffset(cursor);
		entry.DeclareReferences(RoomName(room));
		dlistEntries.push_back(entry);
		cursor += static_cast<uint32_t>(entry.RawSize());
	}
}

void RoomShapeCullable::DeclareReferences(const std::string& prefix)
{
	const uint32_t entriesOffset = entriesStart & 0xFFFFFF;
	if (!dlistEntries.empty())
	{
		RoomShapeDListsEntry& first = dlistEntries.front();
		const std::string typeName = first.GetSourceTypeName();
		std::string body;
		for (size_t i = 0; i < dlistEntries.size(); i++)
		{
			if (i != 0)
				body += "\n";
			body += FormatString("\t{ %s },", dlistEntries[i].RenderBody().c_str());
		}
		// One array for all entries, sized count times entry size and named from prefix, type name
		// and six hex digits of the offset, e.g. Room0RoomShapeCullableEntry_000100.
		DeclarationRecord* record = parent->AddArrayDeclaration(
			entriesOffset, DeclAlign::Default, dlistEntries.size() * first.RawSize(), typeName,
			FormatString("%s%s_%06X", prefix.c_str(), typeName.c_str(), entriesOffset),
			dlistEntries.size(), body);
		if (record != nullptr)
			record->forceArrayCount = true;
	}

	// The word behind the entries is only a guess: it must not rename data
	// already declared there, such as a display list that starts right after.
	const uint32_t endOffset = entriesEnd & 0xFFFFFF;
	const std::string terminatorName =
		FormatString("%s_terminatorMaybe_%06X", parent->GetInputFileName().c_str(), endOffset);
	const DeclarationRecord* existing = parent->FindDeclaration(endOffset);
	// A record with this same name is an earlier pass's terminator, so it is declared again with
	// the same values.
	if (existing == nullptr || existing->isPlaceholder || existing->name == terminatorName)
		parent->AddDeclaration(endOffset, DeclAlign::Default, 4, "s32", terminatorName,
		                       "0x01000000");
}

std::string RoomShapeCullable::RenderBody()
{
	const std::string entriesName = Globals::singleton->NamePointerText(entriesStart, parent, "");
	std::string body = FormatString("\n    %i, %i,\n", shapeType, static_cast<int>(dlistEntries.size()));
	body += FormatString("    %s,\n", entriesName.c_str());
	// The end pointer is written as start plus element count, not from entriesEnd.
	body += FormatString("    %s + ARRAY_COUNTU(%s)\n", entriesName.c_str(), entriesName.c_str());
	return body;
}

size_t RoomShapeCullable::RawSize() const
{
	// Type, count, two bytes not read, then the 4-byte start and end addresses.
	return 12;
}

// Image shapes

PolygonType1::PolygonType1(ZFile* nParent, uint32_t offset, ZRoom* nRoom)
	: PolygonTypeBase(nParent, offset, nRoom), singleBackground(nParent)
{
}

void PolygonType1::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const int64_t start = rawDataIndex;
	format = ReadUInt8(data, start + 1);
	// The entry address sits at +4 for both formats; format 2 adds a count at +8 and a list
	// address at +12.
	dlistEntryAddress = ReadUInt32BE(data, start + 4);
	if (format == 2)
	{
		bgCount = ReadUInt8(data, start + 8);
		bgListAddress = ReadUInt32BE(data, start + 12);
	}

	dlistEntries.clear();
	if (dlistEntryAddress != 0)
	{
		// The single display-list entry is always read as type 1, so 8 bytes with no sphere.
		RoomShapeDListsEntry entry(parent, room, 1);
		entry.ExtractAtOffset(Seg2Filespace(dlistEntryAddress, parent->baseAddress));
		entry.DeclareReferences(RoomName(room));
		dlistEntries.push_back(entry);
	}
}

void PolygonType1::DeclareReferences(const std::string& prefix)
{
	// A shape without a display-list entry has nothing to declare for it.
	if (!dlistEntries.empty())
		dlistEntries.front().EmitSource(prefix);

	if (format == 1)
	{
		// The single background lies inside the header at +8, in the short form without the four
		// leading bytes.
		singleBackground = RoomShapeImageMultiBgEntry(true, prefix, rawDataIndex + 8, parent);
	}
	else if (format == 2)
	{
		// An empty list has no first entry to name its array after.
		if (bgListAddress == 0 || bgCount == 0)
			return;

		const uint32_t listOffset = Seg2Filespace(bgListAddress, parent->baseAddress);
		backgrounds.clear();
		backgrounds.reserve(bgCount);
		std::string body;
		for (uint32_t i = 0; i < bgCount; i++)
		{
			// Each entry is built in place, which parses it and makes its background; e.g. the
			// third entry of a list at 0x400 is at 0x400 + 2 * 28 = 0x438.
			backgrounds.emplace_back(false, prefix, listOffset + i * kImageEntrySize, parent);
			if (i != 0)
				body += "\n";
			body += backgrounds.back().RenderBody();
		}
		// An existing declaration at the list is left as it is; a new array is named after its
		// first entry.
		if (parent->FindDeclaration(listOffset) == nullptr)
			parent->AddArrayDeclaration(listOffset, DeclAlign::Default, kImageEntrySize * bgCount,
			                            "RoomShapeImageMultiBgEntry",
			                            backgrounds.front().GetName(), bgCount, body);
	}
	else
	{
		// Formats other than 1 and 2 raise an invalid-data error and declare no backgrounds.
		RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, parent, this, rawDataIndex,
		                     FormatString("unknown format: %i", format), "");
	}
}

std::string PolygonType1::RenderBody()
{
	std::string body = "\n    ";
	body += "{ ";
	body += FormatString("%i, %i, ", shapeType, format);
	body += FormatString(
		"%s, ", Globals::singleton->NamePointerText(dlistEntryAddress, parent, "").c_str());
	body += "}, \n";
	if (format == 1)
		body += singleBackground.RenderBody();
	else if (format == 2)
		body += FormatString("    %i, %s, \n", bgCount,
		                     Globals::singleton
		                         ->NamePointerText(bgListAddress, parent, "RoomShapeImageMultiBgEntry")
		                         .c_str());
	return body;
}

std::string PolygonType1::GetSourceTypeName() const
{
	if (format == 1)
		return "RoomShapeImageSingle";
	if (format == 2)
		return "RoomShapeImageMulti";
	return "ERROR";
}

size_t PolygonType1::RawSize() const
{
	// A format 2 header is 16 bytes; otherwise 8 header bytes plus the 24-byte single background
	// entry make 32.
	return format == 2 ? 16 : 32;
}

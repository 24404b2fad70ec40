/*
 * Reads the entries a room shape points at and makes the resources they name. A display-list entry
 * reads two segmented addresses, after a bounding sphere for shape type 2, hands each to a new
 * ZDisplayList owned by the file, and declares that list with every list it calls. A background
 * entry reads its fields on construction and likewise gives the file a ZBackground for its image.
 * RenderBody of each returns initializer text that EmitSource or the shape header places in a
 * declaration.
 */
#include <memory>
#include <set>

#include "ZRoom/RoomShapes.h"
#include "ZRoom/ZRoom.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"
#include "models/ZDisplayList.h"
#include "resources/ZBackground.h"

namespace
{
// Sub-lists are held by their list, not the file, so nothing else declares them.
// Each offset is declared once: the legacy printer makes a fresh sub-list for
// every call, so lists calling each other would otherwise grow without end.
void DeclareDListTree(ZDisplayList* list, const std::string& prefix)
{
	// An explicit stack is walked instead of recursing, so a long chain of calls does not deepen
	// the call stack.
	std::vector<ZDisplayList*> pending{list};
	std::set<uint32_t> visited;
	while (!pending.empty())
	{
		ZDisplayList* current = pending.back();
		pending.pop_back();
		// Keyed by file offset: a list object at an offset already seen is skipped together with
		// its sub-lists.
		if (!visited.insert(current->GetRawDataIndex()).second)
			continue;
		current->DeclareReferences(prefix);
		// Reversed so that the first sub-list is declared next, depth first.
		for (auto it = current->subLists.rbegin(); it != current->subLists.rend(); ++it)
			pending.push_back(it->get());
	}
}
}  // namespace

// Display-list entries

RoomShapeDListsEntry::RoomShapeDListsEntry(ZFile* nParent, ZRoom* nRoom, uint8_t nShapeType)
	: ZResource(nParent), room(nRoom), shapeType(nShapeType)
{
}

void RoomShapeDListsEntry::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	int64_t cursor = rawDataIndex;
	if (shapeType == 2)
	{
		// Type 2 entries start with four signed half-words, centre and radius, so the addresses
		// follow at +8 instead of +0.
		centerX = static_cast<int16_t>(ReadUInt16BE(data, cursor + 0));
		centerY = static_cast<int16_t>(ReadUInt16BE(data, cursor + 2));
		centerZ = static_cast<int16_t>(ReadUInt16BE(data, cursor + 4));
		radius = static_cast<int16_t>(ReadUInt16BE(data, cursor + 6));
		cursor += 8;
	}
	firstDListAddress = ReadUInt32BE(data, cursor);
	secondDListAddress = ReadUInt32BE(data, cursor + 4);
}

void RoomShapeDListsEntry::DeclareReferences(const std::string& prefix)
{
	// Either address may be 0, which leaves its pointer null.
	firstDList = MakeDisplayList(firstDListAddress, prefix);
	secondDList = MakeDisplayList(secondDListAddress, prefix);
}

ZDisplayList* RoomShapeDListsEntry::MakeDisplayList(uint32_t address, const std::string& prefix)
{
	if (address == 0 || parent == nullptr)
		return nullptr;

	const uint32_t offset = Seg2Filespace(address, parent->baseAddress);
	// The length is measured from the file's bytes at the converted offset with the current
	// title's display-list type, then used for extraction.
	const uint32_t length = ZDisplayList::GetDListLength(parent->GetFileBytes(), offset,
	                                                     ZDisplayList::TypeForCurrentTitle());
	auto owned = std::make_unique<ZDisplayList>(parent);
	ZDisplayList* list = owned.get();
	// The file takes ownership before extraction; only the raw pointer is kept here and returned.
	parent->AddResource(std::move(owned));
	list->ExtractWithLength(offset, length);
	list->SetName(list->MakeDefaultName(prefix));

	// The tree's declarations use the room's name when there is a room, while the top list's own
	// name above uses the given prefix.
	DeclareDListTree(list, room != nullptr ? room->GetName() : prefix);
	return list;
}

std::string RoomShapeDListsEntry::RenderBody()
{
	std::string body;
	if (shapeType == 2)
		body = FormatString("{ %6i, %6i, %6i }, %6i, ", centerX, centerY, centerZ, radius);
	Globals& globals = *Globals::singleton;
	// Both addresses print through the globals' pointer naming as Gfx pointers.
	body += FormatString("%s, %s", globals.NamePointerText(firstDListAddress, parent, "Gfx").c_str(),
	                     globals.NamePointerText(secondDListAddress, parent, "Gfx").c_str());
	return body;
}

void RoomShapeDListsEntry::EmitSource(const std::string& prefix)
{
	const std::string body = FormatString("\n\t%s\n", RenderBody().c_str());
	DeclarationRecord* record = parent->FindDeclaration(rawDataIndex);
	// A declaration already holding real data keeps its place and only gets the new body; a
	// missing or placeholder one is replaced by this entry's own.
	if (record == nullptr || record->isPlaceholder)
		AddOwnDeclaration(prefix, body);
	else
		record->body = body;
}

std::string RoomShapeDListsEntry::GetSourceTypeName() const
{
	return shapeType == 2 ? "RoomShapeCullableEntry" : "RoomShapeDListsEntry";
}

ZResourceType RoomShapeDListsEntry::GetResourceType() const
{
	return ZResourceType::None;
}

size_t RoomShapeDListsEntry::RawSize() const
{
	// Type 2 adds 8 bytes of sphere to the two 4-byte addresses.
	return shapeType == 2 ? 16 : 8;
}

// Background entries

RoomShapeImageMultiBgEntry::RoomShapeImageMultiBgEntry(ZFile* nParent) : ZResource(nParent)
{
}

RoomShapeImageMultiBgEntry::RoomShapeImageMultiBgEntry(bool nIsSingle, const std::string& prefix,
                                                       uint32_t offset, ZFile* nParent)
	: ZResource(nParent), isSingle(nIsSingle)
{
	// Offset and name are set before parsing because ParseRawData reads from rawDataIndex; the
	// background is made last, from the parsed source address.
	rawDataIndex = offset;
	name = MakeDefaultName(prefix);
	ParseRawData();
	background = MakeBackground(source, prefix);
}

void RoomShapeImageMultiBgEntry::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	int64_t cursor = rawDataIndex;
	if (!isSingle)
	{
		// The list form has four leading bytes: value0, value2 and one byte at +3 that is not
		// read.
		value0 = ReadUInt16BE(data, cursor + 0);
		value2 = ReadUInt8(data, cursor + 2);
		cursor += 4;
	}
	// From source on, both forms share 24 bytes of layout, so a list entry spans 4 + 24 = 28.
	source = ReadUInt32BE(data, cursor + 0);
	value8 = ReadUInt32BE(data, cursor + 4);
	value12 = ReadUInt32BE(data, cursor + 8);
	value16 = ReadUInt16BE(data, cursor + 12);
	value18 = ReadUInt16BE(data, cursor + 14);
	value20 = ReadUInt8(data, cursor + 16);
	value21 = ReadUInt8(data, cursor + 17);
	value22 = ReadUInt16BE(data, cursor + 18);
	value24 = ReadUInt16BE(data, cursor + 20);
}

ZBackground* RoomShapeImageMultiBgEntry::MakeBackground(uint32_t address,
                                                        const std::string& prefix)
{
	if (address == 0 || parent == nullptr)
		return nullptr;

	auto owned = std::make_unique<ZBackground>(parent);
	ZBackground* image = owned.get();
	image->ExtractAtOffset(Seg2Filespace(address, parent->baseAddress));
	const std::string imageName = image->MakeDefaultName(prefix);
	image->SetName(imageName);
	image->SetOutName(imageName);
	// The image declares itself with an empty body before the file takes it.
	image->AddOwnDeclaration(prefix, "");
	parent->AddResource(std::move(owned));
	return image;
}

std::string RoomShapeImageMultiBgEntry::RenderBody()
{
	// The single form indents groups by four spaces; the list form by eight inside braces, ending
	// with a closing brace and comma so entries can be joined into an array body.
	const char* groupStart = isSingle ? "\n    " : "\n        ";
	std::string body = "    ";
	if (!isSingle)
	{
		body += "{ \n        ";
		body += FormatString("0x%04X, ", value0);
		body += FormatString("%i, ", value2);
		body += "\n    ";
		body += "    ";
	}
	body += FormatString("%s, ", Globals::singleton->NamePointerText(source, parent, "").c_str());
	body += groupStart;
	body += FormatString("0x%08X, 0x%08X, ", value8, value12);
	body += groupStart;
	body += FormatString("%i, %i, ", value16, value18);
	body += groupStart;
	body += FormatString("%i, %i, ", value20, value21);
	body += groupStart;
	body += FormatString("0x%04X, 0x%04X, ", value22, value24);
	body += isSingle ? "\n" : " \n    }, ";
	return body;
}

std::string RoomShapeImageMultiBgEntry::GetSourceTypeName() const
{
	return "RoomShapeImageMultiBgEntry";
}

ZResourceType RoomShapeImageMultiBgEntry::GetResourceType() const
{
	return ZResourceType::None;
}

size_t RoomShapeImageMultiBgEntry::RawSize() const
{
	return 28;
}

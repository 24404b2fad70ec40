/*
 * Writes the body of a room's mesh command: a 0 byte, the header type, then either a
 * count-prefixed list of display-list entries (types 0 and 2) or an image shape (type 1). Display
 * lists and background images appear as archive path strings, looked up through the declarations
 * at the low 24 bits of their pointers. The helpers in the anonymous namespace are reached only
 * through WriteMeshBody, and the order of their writes is the layout of the body.
 */
#include <memory>

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/RoomShapes.h"
#include "ZRoom/ZRoom.h"
#include "core/DeclarationRecord.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/ArchivePaths.h"
#include "exporter/RoomExporterParts.h"
#include "models/ZDisplayList.h"
#include "resources/ZBackground.h"

namespace
{
using namespace RoomExport;

// A missing display list and an address where nothing is declared both give "". The mask keeps the
// offset part of the address, e.g. 0x03001230 becomes 0x001230.
std::string PathOfDisplayList(ZRoom& room, const ZDisplayList* list)
{
	if (list == nullptr)
		return "";
	return PathOfDeclarationAt(room, list->GetRawDataIndex() & 0xFFFFFF);
}

void WriteDListsEntry(BinaryStreamWriter& writer, ZRoom& room, const RoomShapeDListsEntry& entry)
{
	writer.WriteU8(entry.shapeType);
	// Only shapeType 2 carries the center and radius; any other type goes straight to the two
	// paths.
	if (entry.shapeType == 2)
	{
		// The signed values are written as their 16-bit pattern, e.g. -1 as 0xFFFF.
		for (int16_t value : {entry.centerX, entry.centerY, entry.centerZ, entry.radius})
			writer.WriteU16(uint16_t(value));
	}
	// Both strings are always written, empty when absent, so an entry's shape depends only on
	// shapeType.
	writer.WriteString(PathOfDisplayList(room, entry.firstDList));
	writer.WriteString(PathOfDisplayList(room, entry.secondDList));
}

void WriteBackground(BinaryStreamWriter& writer, const RoomShapeImageMultiBgEntry& entry)
{
	// The single form has no first two values in its data.
	writer.WriteU16(entry.isSingle ? 0 : entry.value0);
	writer.WriteU8(entry.isSingle ? 0 : entry.value2);

	// A background whose image pointer is 0 made no image and no declaration.
	std::string path;
	// FindDeclarationContaining also finds the image when the source points inside a declaration
	// rather than at its start.
	if (entry.background != nullptr && entry.background->parent != nullptr)
	{
		const DeclarationRecord* image = entry.background->parent->FindDeclarationContaining(entry.source & 0xFFFFFF);
		if (image != nullptr)
			path = GetResourcePath(entry.background, image->name);
	}
	writer.WriteString(path);

	// The remaining fields follow in this fixed order of mixed widths: two 32-bit, two 16-bit, two
	// 8-bit, then two 16-bit values.
	writer.WriteU32(entry.value8);
	writer.WriteU32(entry.value12);
	writer.WriteU16(entry.value16);
	writer.WriteU16(entry.value18);
	writer.WriteU8(entry.value20);
	writer.WriteU8(entry.value21);
	writer.WriteU16(entry.value22);
	writer.WriteU16(entry.value24);
}

void WriteImageShape(BinaryStreamWriter& writer, ZRoom& room, const PolygonType1& shape)
{
	writer.WriteU8(shape.format);
	// The first display-list entry is used only when the shape has both an entry address and a
	// parsed entry.
	const RoomShapeDListsEntry* entry =
		shape.dlistEntryAddress != 0 && !shape.dlistEntries.empty() ? &shape.dlistEntries.front() : nullptr;
	// Two path strings are written in every case; a 0 address or a missing entry gives an empty
	// one.
	for (uint32_t address : {entry != nullptr ? entry->firstDListAddress : 0u,
	                         entry != nullptr ? entry->secondDListAddress : 0u})
		writer.WriteString(address != 0 ? PathOfDeclarationAt(room, address & 0xFFFFFF) : std::string());

	// Both forms end up as a count-prefixed list: format 2 writes all its backgrounds, any other
	// format a count of 1 and the single background.
	if (shape.format == 2)
	{
		writer.WriteU32(uint32_t(shape.backgrounds.size()));
		for (const RoomShapeImageMultiBgEntry& background : shape.backgrounds)
			WriteBackground(writer, background);
	}
	else
	{
		writer.WriteU32(1);
		WriteBackground(writer, shape.singleBackground);
	}
	// The entry's full record comes last, and only when there is one.
	if (entry != nullptr)
		WriteDListsEntry(writer, room, *entry);
}
}  // namespace

namespace RoomExport
{
bool WriteMeshBody(BinaryStreamWriter& writer, ZRoom& room, const SetMesh& command)
{
	// Every body starts with this 0 byte, whatever the header type.
	writer.WriteU8(0);
	writer.WriteU8(command.meshHeaderType);
	const PolygonTypeBase* shape = command.roomShape.get();
	// A shape of another class under types 0 and 2 still writes a count, of 0, so the body keeps
	// its form.
	if (command.meshHeaderType == 0 || command.meshHeaderType == 2)
	{
		if (const auto* cullable = dynamic_cast<const RoomShapeCullable*>(shape))
		{
			// The count is of the entries written, which the parse read one by one.
			writer.WriteU8(uint8_t(cullable->dlistEntries.size()));
			for (const RoomShapeDListsEntry& entry : cullable->dlistEntries)
				WriteDListsEntry(writer, room, entry);
		}
		else
			writer.WriteU8(0);
	}
	else if (command.meshHeaderType == 1)
	{
		// Type 1 with a shape of another class, and any type other than 0, 1 and 2, ends the body
		// after the two leading bytes.
		if (const auto* image = dynamic_cast<const PolygonType1*>(shape))
			WriteImageShape(writer, room, *image);
	}
	return true;
}
}  // namespace RoomExport

/*
 * Holds one 4-byte big-endian word read at the resource's offset. Its source type is the "Type"
 * attribute with a '*' appended, and its body is whatever name the shared Globals object gives
 * that address for this file and worker.
 */
#include "resources/ZPointer.h"

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

ZPointer::ZPointer(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("Type");
}

ZPointer::~ZPointer() = default;

void ZPointer::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	pointeeType = GetAttributeValue("Type");
}

void ZPointer::ParseRawData()
{
	pointerValue = ReadUInt32BE(parent->GetFileBytes(), rawDataIndex);
}

std::string ZPointer::RenderBody()
{
	std::string text;
	Globals::singleton->NamePointer(pointerValue, parent, "", text, parent->workerId, false);
	return text;
}

bool ZPointer::ArrayElementAllowed() const
{
	return true;
}

std::string ZPointer::GetSourceTypeName() const
{
	return pointeeType + "*";
}

ZResourceType ZPointer::GetResourceType() const
{
	return ZResourceType::Pointer;
}

size_t ZPointer::RawSize() const
{
	return 4;
}

/*
 * Reads a skeleton header from its XML attributes and the file's bytes, ties it to a limb table,
 * and renders it as source. ParseXML must run first, because the skeleton type it sets decides how
 * many bytes ParseRawData checks and reads. ParseRawData supplies the limb address and counts.
 * DeclareReferences uses them to find an already declared limb table or to add a new one to the
 * file. RenderBody then prints the table's name, followed by either ARRAY_COUNT of it or the raw
 * limb count, depending on whether the table's entry count agrees with the header.
 */
#include "models/ZSkeleton.h"

#include <memory>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "models/ZLimbTable.h"

ZSkeleton::ZSkeleton(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
	// "Type" and "LimbType" are required; the three enum-name attributes are optional but are
	// checked as a group in ParseXML.
	AddRequiredAttribute("Type");
	AddRequiredAttribute("LimbType");
	AddOptionalAttribute("EnumName");
	AddOptionalAttribute("LimbNone");
	AddOptionalAttribute("LimbMax");
}

ZSkeleton::~ZSkeleton() = default;

void ZSkeleton::ParseXML(tinyxml2::XMLElement* reader)
{
	// The base parse runs first so that the attribute values read below are filled in.
	ZResource::ParseXML(reader);

	const std::string& typeWord = GetAttributeValue("Type");
	// Only these three exact words are accepted; any other value raises an invalid-attribute
	// error.
	if (typeWord == "Flex")
		type = ZSkeletonType::Flex;
	else if (typeWord == "Curve")
		type = ZSkeletonType::Curve;
	else if (typeWord == "Normal")
		type = ZSkeletonType::Normal;
	else
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "invalid value found for 'Type' attribute", "");

	const std::string& limbWord = GetAttributeValue("LimbType");
	limbType = LimbTypeFromWord(limbWord);
	if (limbType == ZLimbType::Invalid)
		RAISE_RESOURCE_ERROR(
			WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
			FormatString("invalid value '%s' found for 'LimbType' attribute", limbWord.c_str()),
			"Defaulting to 'Standard'.");

	enumName = GetAttributeValue("EnumName");
	limbNoneName = GetAttributeValue("LimbNone");
	limbMaxName = GetAttributeValue("LimbMax");

	// LimbNone and LimbMax must be given together, and EnumName needs both of them.
	if (!enumName.empty() && (limbNoneName.empty() || limbMaxName.empty()))
		RAISE_RESOURCE_ERROR(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                     "'EnumName' attribute was used but either 'LimbNone' or 'LimbMax' "
		                     "attribute is missing",
		                     "");
	if (!limbNoneName.empty() && limbMaxName.empty())
		RAISE_RESOURCE_ERROR(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                     "'LimbNone' attribute was used but 'LimbMax' attribute is missing",
		                     "");
	if (!limbMaxName.empty() && limbNoneName.empty())
		RAISE_RESOURCE_ERROR(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                     "'LimbMax' attribute was used but 'LimbNone' attribute is missing",
		                     "");
}

void ZSkeleton::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The whole header (12 bytes for flex, 8 otherwise, per RawSize) is checked before any of it
	// is read.
	RequireDataRange(data, rawDataIndex, RawSize());
	// Header layout: the limb table's segment address at +0, the limb count at +4, and for flex
	// skeletons the display-list count at +8.
	limbsArrayAddress = ReadUInt32BE(data, rawDataIndex + 0);
	limbCount = ReadUInt8(data, rawDataIndex + 4);
	if (type == ZSkeletonType::Flex)
		dListCount = ReadUInt8(data, rawDataIndex + 8);
}

void ZSkeleton::DeclareReferences(const std::string& prefix)
{
	// The skeleton's own name, or else the caller's prefix, becomes the stem of a new table's
	// name.
	const std::string base = name.empty() ? prefix : name;
	// A null address, or one in another segment, leaves limbsTable null, so RenderBody prints the
	// plain limb count.
	if (limbsArrayAddress == 0 || GetSegmentNumber(limbsArrayAddress) != parent->segment)
		return;

	// The segment address becomes an offset in this file, which is the key used to look up
	// declared resources.
	const uint32_t offset = Seg2Filespace(limbsArrayAddress, parent->baseAddress);
	if (parent->IsOffsetDeclared(offset))
	{
		limbsTable = dynamic_cast<ZLimbTable*>(parent->FindResource(offset));
		if (limbsTable == nullptr)
			RAISE_RESOURCE_ERROR(
				WarningType::InvalidXML, parent, this, rawDataIndex,
				FormatString("the skeleton's limb table at offset 0x%06X is not a limb table",
			                 offset),
				"Something else is declared there.");
	}
	else
	{
		// Declared later with the file's undeclared resources; its own
		// references come in this same walk.
		auto table = std::make_unique<ZLimbTable>(parent);
		// The new table is given the offset, the limb type and the header's limb count to read
		// from.
		table->ExtractFromSkeleton(offset, limbType, limbCount);
		// A skeleton named "fooSkel" gives a table named "fooSkelLimbs".
		table->SetName(FormatString("%sLimbs", base.c_str()));
		// The raw pointer is kept before ownership moves to the file through AddResource.
		limbsTable = table.get();
		parent->AddResource(std::move(table));
	}

	// The table's own enum attributes win.
	if (limbsTable->enumName.empty())
		limbsTable->enumName = enumName;
	if (limbsTable->limbNoneName.empty())
		limbsTable->limbNoneName = limbNoneName;
	if (limbsTable->limbMaxName.empty())
		limbsTable->limbMaxName = limbMaxName;
}

std::string ZSkeleton::RenderBody()
{
	const std::string table = Globals::singleton->NamePointerText(limbsArrayAddress, parent, "");

	// Without a table there is no entry count to compare with: the number stands.
	const bool countMatches = limbsTable != nullptr && limbsTable->count == limbCount;
	// Example: a table of 21 entries with a limbCount of 21 prints "ARRAY_COUNT(table)"; with a
	// limbCount of 20 it prints "20".
	const std::string countText =
		countMatches ? FormatString("ARRAY_COUNT(%s)", table.c_str()) : FormatString("%i", limbCount);

	switch (type)
	{
	case ZSkeletonType::Normal:
	case ZSkeletonType::Curve:
		return FormatString("\n\t%s, %s\n", table.c_str(), countText.c_str());
	case ZSkeletonType::Flex:
		// Flex headers wrap the table and count in braces and add the display-list count after
		// them.
		return FormatString("\n\t{ %s, %s }, %i\n", table.c_str(), countText.c_str(), dListCount);
	}
	return "ERROR";
}

std::string ZSkeleton::GetSourceTypeName() const
{
	switch (type)
	{
	case ZSkeletonType::Flex:
		return "FlexSkeletonHeader";
	case ZSkeletonType::Curve:
		return "CurveSkeletonHeader";
	case ZSkeletonType::Normal:
		// Normal falls through to the plain "SkeletonHeader".
		break;
	}
	return "SkeletonHeader";
}

ZResourceType ZSkeleton::GetResourceType() const
{
	return ZResourceType::Skeleton;
}

size_t ZSkeleton::RawSize() const
{
	// The flex header's extra display-list count at +8 makes it 12 bytes instead of 8.
	return type == ZSkeletonType::Flex ? 12 : 8;
}

/*
 * Handles a table of 4-byte segmented limb addresses whose count comes from the XML or from a
 * skeleton through ExtractFromSkeleton. ParseRawData checks the range and reads the addresses.
 * DeclareReferences then gives each entry a limb: an empty or foreign entry gets none, a limb
 * already declared at the offset is reused, and otherwise a new limb of the table's kind is made.
 * It records which limb each entry holds. RenderBody and GetSourceOutputHeader read that record,
 * so they depend on DeclareReferences having run first.
 */
#include "models/ZLimbTable.h"

#include <limits>
#include <memory>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZLimbTable::ZLimbTable(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("LimbType");
	AddRequiredAttribute("Count");
	AddOptionalAttribute("EnumName");
	AddOptionalAttribute("LimbNone");
	AddOptionalAttribute("LimbMax");
}

ZLimbTable::~ZLimbTable() = default;

void ZLimbTable::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);

	// An unknown word only warns here and falls back to Standard.
	limbType = LimbTypeFromWord(GetAttributeValue("LimbType"));
	if (limbType == ZLimbType::Invalid)
	{
		REPORT_RESOURCE_WARNING(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                        "invalid value found for 'LimbType' attribute.",
		                        "Defaulting to 'Standard'.");
		limbType = ZLimbType::Standard;
	}

	// Count is decimal, and ParseRawData reads this many entries.
	count = static_cast<size_t>(TextToUnsigned(GetAttributeValue("Count"), 10));

	enumName = GetAttributeValue("EnumName");
	limbNoneName = GetAttributeValue("LimbNone");
	limbMaxName = GetAttributeValue("LimbMax");

	// EnumName needs both LimbNone and LimbMax, and each of those needs the other. LimbNone and
	// LimbMax without EnumName pass these checks, but GetSourceOutputHeader then writes nothing.
	if (!enumName.empty() && (limbNoneName.empty() || limbMaxName.empty()))
		RAISE_RESOURCE_ERROR(
			WarningType::MissingAttribute, parent, this, rawDataIndex,
			"'EnumName' attribute was used but 'LimbNone'/'LimbMax' attributes is missing", "");
	if (!limbNoneName.empty() && limbMaxName.empty())
		RAISE_RESOURCE_ERROR(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                     "'LimbNone' attribute was used but 'LimbMax' attribute is missing",
		                     "");
	if (!limbMaxName.empty() && limbNoneName.empty())
		RAISE_RESOURCE_ERROR(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                     "'LimbMax' attribute was used but 'LimbNone' attribute is missing",
		                     "");
}

void ZLimbTable::ExtractFromSkeleton(uint32_t nRawDataIndex, ZLimbType nLimbType, size_t nCount)
{
	rawDataIndex = nRawDataIndex;
	limbType = nLimbType;
	count = nCount;
	ParseRawData();
}

void ZLimbTable::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The count comes from the XML or the skeleton: the entries must lie in the
	// data before anything is reserved for them.
	const uint64_t bytes = count > std::numeric_limits<uint64_t>::max() / 4
	                           ? std::numeric_limits<uint64_t>::max()
	                           : uint64_t(count) * 4;
	// A count too large to multiply by 4 is clamped to the largest value, so the range check fails
	// instead of wrapping; for a 64-bit size_t, a count of 2^62 would otherwise give 0 bytes.
	RequireDataRange(data, rawDataIndex, bytes);

	limbsAddresses.clear();
	// The reserve comes after the range check, so a huge count from damaged data allocates
	// nothing.
	limbsAddresses.reserve(count);
	for (size_t i = 0; i < count; i++)
		limbsAddresses.push_back(ReadUInt32BE(data, rawDataIndex + 4 * i));
}

void ZLimbTable::DeclareReferences(const std::string& prefix)
{
	const std::string base = name.empty() ? prefix : name;
	limbs.clear();
	// Every slot starts null, and limbs keeps only the filled ones. For entries {A, 0, B}, limbs
	// is {A, B} while entryLimbs is {A, null, B}.
	entryLimbs.assign(limbsAddresses.size(), nullptr);
	limbs.reserve(limbsAddresses.size());

	for (size_t i = 0; i < limbsAddresses.size(); i++)
	{
		const uint32_t address = limbsAddresses[i];
		// An empty entry, or one in another segment, gets no limb and leaves its slot null.
		if (address == 0 || GetSegmentNumber(address) != parent->segment)
			continue;
		const uint32_t offset = Seg2Filespace(address, parent->baseAddress);

		ZLimb* limb = nullptr;
		// A limb already declared at this offset is reused instead of being made twice; anything
		// else declared there is an error.
		if (parent->IsOffsetDeclared(offset))
		{
			limb = dynamic_cast<ZLimb*>(parent->FindResource(offset));
			if (limb == nullptr)
				RAISE_RESOURCE_ERROR(
					WarningType::InvalidXML, parent, this, rawDataIndex,
					FormatString("limb table entry %zu points at offset 0x%06X, which holds no limb",
				                 i, offset),
					"Something else is declared there.");
		}
		else
		{
			auto made = std::make_unique<ZLimb>(parent);
			// The new limb takes the table's kind and is named and declared under the table's
			// base. It then declares its own references before the file takes ownership. Its raw
			// pointer is taken before the move, because the unique_ptr is empty afterwards.
			made->ExtractWithType(offset, limbType);
			made->SetName(made->MakeDefaultName(base));
			made->AddOwnDeclaration(base, "");
			made->DeclareReferences(base);
			limb = made.get();
			parent->AddResource(std::move(made));
		}

		// Reused and new limbs alike are linked back to this table.
		limb->limbsTable = this;
		limbs.push_back(limb);
		entryLimbs[i] = limb;
	}
}

ZLimb* ZLimbTable::LimbOfEntry(size_t entry) const
{
	return entry < entryLimbs.size() ? entryLimbs[entry] : nullptr;
}

DeclarationRecord* ZLimbTable::AddOwnDeclaration(const std::string& prefix,
                                                 const std::string& body)
{
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	// The element count is the number of addresses read, and RawSize gives 4 bytes for each.
	DeclarationRecord* record =
		parent->AddArrayDeclaration(rawDataIndex, DeclAlignment(), RawSize(), GetSourceTypeName(),
		                            declName, limbsAddresses.size(), body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZLimbTable::RenderBody()
{
	std::string body;
	// Each entry gets one line, with its limb's enum name as a comment when the limb has one; no
	// newline follows the last entry.
	for (size_t i = 0; i < limbsAddresses.size(); i++)
	{
		const std::string limbName =
			Globals::singleton->NamePointerText(limbsAddresses[i], parent, "");
		body += FormatString("\t%s,", limbName.c_str());
		const ZLimb* limb = LimbOfEntry(i);
		if (limb != nullptr && !limb->enumName.empty())
			body += FormatString(" /* %s */", limb->enumName.c_str());
		if (i + 1 < limbsAddresses.size())
			body += "\n";
	}
	return body;
}

std::string ZLimbTable::GetSourceOutputHeader([[maybe_unused]] const std::string& prefix,
                                              [[maybe_unused]] std::set<std::string>* nameSet)
{
	// All three names are needed, or no enumeration is written.
	if (limbNoneName.empty() || limbMaxName.empty() || enumName.empty())
		return "";

	std::string text = FormatString("typedef enum %s {\n", enumName.c_str());
	text += FormatString("    /* 0x00 */ %s,\n", limbNoneName.c_str());
	for (size_t i = 0; i < limbsAddresses.size(); i++)
	{
		const ZLimb* limb = LimbOfEntry(i);
		// Every entry must hold a limb that has an EnumName, because the enumeration numbers limbs
		// by entry position.
		if (limb == nullptr)
			RAISE_RESOURCE_ERROR(
				WarningType::MissingAttribute, parent, this, rawDataIndex,
				"Skeleton's enum attributes were used but at least one limb table entry holds no limb",
				FormatString("When processing entry %02zu, address '0x%08X'", i + 1,
			                 limbsAddresses[i]));
		if (limb->enumName.empty())
			RAISE_RESOURCE_ERROR(
				WarningType::MissingAttribute, parent, this, rawDataIndex,
				"Skeleton's enum attributes were used but at least one limb is missing its "
				"'EnumName' attribute",
				FormatString("When processing limb %02zu, named '%s' at offset '0x%X'", i + 1,
			                 limb->GetName().c_str(), limb->GetRawDataIndex()));
		// Entry i gets value i + 1 because 0 belongs to LimbNone. With 3 entries the values are
		// None 0x00, the limbs 0x01 to 0x03, and Max 0x04.
		text += FormatString("    /* 0x%02zX */ %s,\n", i + 1, limb->enumName.c_str());
	}
	text += FormatString("    /* 0x%02zX */ %s\n", limbsAddresses.size() + 1, limbMaxName.c_str());
	text += FormatString("} %s;\n", enumName.c_str());
	return text;
}

std::string ZLimbTable::GetSourceTypeName() const
{
	// Standard, LOD and Skin entries are typed void*. Curve and Legacy get a pointer to their C
	// type, e.g. "SkelCurveLimb*", and Invalid gives "ERROR".
	switch (limbType)
	{
	case ZLimbType::Standard:
	case ZLimbType::LOD:
	case ZLimbType::Skin:
		return "void*";
	case ZLimbType::Curve:
	case ZLimbType::Legacy:
		return FormatString("%s*", LimbTypeName(limbType).c_str());
	case ZLimbType::Invalid:
		break;
	}
	return "ERROR";
}

ZResourceType ZLimbTable::GetResourceType() const
{
	return ZResourceType::LimbTable;
}

size_t ZLimbTable::RawSize() const
{
	// The size follows the addresses read, so it is 0 before ParseRawData.
	return 4 * limbsAddresses.size();
}

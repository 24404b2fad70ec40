#include "models/ZLimb.h"

#include <memory>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "models/LimbDisplayLists.h"

namespace
{
struct LimbTypeEntry
{
	ZLimbType type;
	const char* word;
	const char* typeName;
	size_t rawSize;
};

constexpr LimbTypeEntry kLimbTypes[] = {
	{ZLimbType::Standard, "Standard", "StandardLimb", 12},
	{ZLimbType::LOD, "LOD", "LodLimb", 16},
	{ZLimbType::Skin, "Skin", "SkinLimb", 16},
	{ZLimbType::Curve, "Curve", "SkelCurveLimb", 12},
	{ZLimbType::Legacy, "Legacy", "LegacyLimb", 32},
};

const LimbTypeEntry* FindLimbType(ZLimbType type)
{
	for (const LimbTypeEntry& entry : kLimbTypes)
	{
		if (entry.type == type)
			return &entry;
	}
	return nullptr;
}
}  // namespace

ZLimbType LimbTypeFromWord(const std::string& word)
{
	for (const LimbTypeEntry& entry : kLimbTypes)
	{
		if (word == entry.word)
			return entry.type;
	}
	return ZLimbType::Invalid;
}

std::string LimbTypeName(ZLimbType type)
{
	const LimbTypeEntry* entry = FindLimbType(type);
	return entry != nullptr ? entry->typeName : "StandardLimb";
}

ZLimb::ZLimb(ZFile* nParent) : ZResource(nParent), skinAnimatedLimbData(nParent)
{
	AddOptionalAttribute("EnumName");
	AddOptionalAttribute("LimbType");
	AddOptionalAttribute("Type");
}

ZLimb::~ZLimb() = default;

void ZLimb::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);

	const std::string& enumText = GetAttributeValue("EnumName");
	if (!enumText.empty())
		enumName = enumText;

	std::string word = GetAttributeValue("LimbType");
	if (word.empty())
		word = GetAttributeValue("Type");
	if (word.empty())
		RAISE_RESOURCE_ERROR(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                     "missing 'LimbType' attribute in <Limb>", "");

	type = LimbTypeFromWord(word);
	if (type == ZLimbType::Invalid)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "invalid value found for 'LimbType' attribute", "");
}

void ZLimb::ExtractWithType(uint32_t nRawDataIndex, ZLimbType nType)
{
	rawDataIndex = nRawDataIndex;
	type = nType;
	if (parent->GetFileMode() != ZFileMode::ExternalXml)
		ParseRawData();
}

bool ZLimb::SkinDataIsInFile() const
{
	return skinSegmentType == static_cast<int32_t>(ZLimbSkinType::AnimatedLimbData) &&
	       PointsIntoFileSegment(parent, skinSegment);
}

void ZLimb::ParseRawData()
{
	ZResource::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const uint32_t at = rawDataIndex;
	// The whole record first, so that a record cut short by the data's end is
	// reported as such whatever field its kind reads last.
	RequireDataRange(data, at, RawSize());

	switch (type)
	{
	case ZLimbType::Curve:
		childIndex = ReadUInt8(data, at + 0);
		siblingIndex = ReadUInt8(data, at + 1);
		dListPtr = ReadUInt32BE(data, at + 4);
		dList2Ptr = ReadUInt32BE(data, at + 8);
		break;

	case ZLimbType::Legacy:
		dListPtr = ReadUInt32BE(data, at + 0x00);
		legTransX = ReadFloatBE(data, at + 0x04);
		legTransY = ReadFloatBE(data, at + 0x08);
		legTransZ = ReadFloatBE(data, at + 0x0C);
		rotX = ReadUInt16BE(data, at + 0x10);
		rotY = ReadUInt16BE(data, at + 0x12);
		rotZ = ReadUInt16BE(data, at + 0x14);
		childPtr = ReadUInt32BE(data, at + 0x18);
		siblingPtr = ReadUInt32BE(data, at + 0x1C);
		break;

	case ZLimbType::Standard:
	case ZLimbType::LOD:
	case ZLimbType::Skin:
	case ZLimbType::Invalid:
		transX = static_cast<int16_t>(ReadUInt16BE(data, at + 0));
		transY = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
		transZ = static_cast<int16_t>(ReadUInt16BE(data, at + 4));
		childIndex = ReadUInt8(data, at + 6);
		siblingIndex = ReadUInt8(data, at + 7);

		if (type == ZLimbType::LOD)
		{
			dList2Ptr = ReadUInt32BE(data, at + 12);
			dListPtr = ReadUInt32BE(data, at + 8);
		}
		else if (type == ZLimbType::Skin)
		{
			skinSegmentType = ReadInt32BE(data, at + 8);
			skinSegment = ReadUInt32BE(data, at + 12);
			if (SkinDataIsInFile())
				skinAnimatedLimbData.ExtractAtOffset(Seg2Filespace(skinSegment, parent->baseAddress));
		}
		else
		{
			dListPtr = ReadUInt32BE(data, at + 8);
		}
		break;
	}
}

void ZLimb::DeclareReferences(const std::string& prefix)
{
	const std::string base = name.empty() ? prefix : name;

	switch (type)
	{
	case ZLimbType::Standard:
	case ZLimbType::Invalid:
		DeclareDList(dListPtr, base, "");
		break;
	case ZLimbType::LOD:
		DeclareDList(dList2Ptr, base, "Far");
		DeclareDList(dListPtr, base, "");
		break;
	case ZLimbType::Curve:
		DeclareDList(dList2Ptr, base, "Curve2");
		DeclareDList(dListPtr, base, "Curve");
		break;
	case ZLimbType::Skin:
		if (SkinDataIsInFile())
		{
			skinAnimatedLimbData.DeclareReferences(base);
			skinAnimatedLimbData.EmitSource(base);
		}
		else if (skinSegmentType == static_cast<int32_t>(ZLimbSkinType::DList))
		{
			DeclareDList(skinSegment, base, "");
		}
		break;
	case ZLimbType::Legacy:
		DeclareLegacyRelatives(base);
		break;
	}
}

void ZLimb::DeclareLegacyRelatives(const std::string& base)
{
	// Child and sibling limbs are made depth first, each named after the limb
	// that points at it and declared before its own pointers are followed, so
	// that a chain that loops back stops at a declared offset. An explicit
	// stack keeps a long chain in damaged data from exhausting the call stack.
	struct Frame
	{
		ZLimb* limb;
		std::unique_ptr<ZLimb> owned;  // null for the limb the walk starts at
		std::string base;
		int nextPointer = 0;  // 0 child, 1 sibling, 2 done
	};
	// Every limb of a chain is named after the one before it, so names grow
	// with the chain's length and their total with its square. Real chains
	// are a few dozen limbs long; a damaged file could make one of thousands.
	constexpr size_t kMaxChainLength = 1024;
	std::vector<Frame> stack;
	stack.push_back(Frame{this, nullptr, base});

	while (!stack.empty())
	{
		Frame& frame = stack.back();
		if (frame.nextPointer == 2)
		{
			std::unique_ptr<ZLimb> owned = std::move(frame.owned);
			stack.pop_back();
			if (owned != nullptr)
				parent->AddResource(std::move(owned));
			continue;
		}

		const uint32_t pointer = frame.nextPointer == 0 ? frame.limb->childPtr : frame.limb->siblingPtr;
		frame.nextPointer++;
		if (!PointsIntoFileSegment(parent, pointer))
			continue;
		const uint32_t offset = Seg2Filespace(pointer, parent->baseAddress);
		// Outside the file a declaration would be refused, and an undeclared
		// offset would be followed again and again.
		if (parent->IsOffsetDeclared(offset) || !parent->ContainsOffset(offset))
			continue;

		if (stack.size() > kMaxChainLength)
			RAISE_RESOURCE_ERROR(
				WarningType::InvalidExtractedData, parent, this, rawDataIndex,
				FormatString("legacy limb chain is longer than %zu limbs", kMaxChainLength),
				FormatString("The limb at offset 0x%06X would be limb %zu of the chain.", offset,
			                 stack.size() + 1));

		auto relative = std::make_unique<ZLimb>(parent);
		relative->ExtractWithType(offset, ZLimbType::Legacy);
		relative->SetName(relative->MakeDefaultName(frame.base));
		relative->AddOwnDeclaration(frame.base, "");
		ZLimb* raw = relative.get();
		const std::string relativeBase = raw->GetName();
		stack.push_back(Frame{raw, std::move(relative), relativeBase});
	}
}

void ZLimb::DeclareDList(uint32_t segmentedAddress, const std::string& base,
                         const std::string& suffix)
{
	if (!PointsIntoFileSegment(parent, segmentedAddress))
		return;
	const uint32_t offset = Seg2Filespace(segmentedAddress, parent->baseAddress);
	if (parent->IsOffsetDeclared(offset) || !parent->ContainsOffset(offset))
		return;

	// A list inside a declared array of commands is that array's business.
	std::string arrayName;
	if (Globals::singleton->NameArrayElementPointer(segmentedAddress, 8, parent, "Gfx", arrayName,
	                                                parent->workerId, false))
		return;

	MakeModelDisplayList(parent, offset,
	                     FormatString("%s%sDL_%06X", base.c_str(), suffix.c_str(), offset), base);
}

std::string ZLimb::RenderBody()
{
	return "";
}

std::string ZLimb::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sLimb_%06X", prefix.c_str(), rawDataIndex);
}

std::string ZLimb::GetSourceTypeName() const
{
	return LimbTypeName(type);
}

ZResourceType ZLimb::GetResourceType() const
{
	return ZResourceType::Limb;
}

size_t ZLimb::RawSize() const
{
	const LimbTypeEntry* entry = FindLimbType(type);
	return entry != nullptr ? entry->rawSize : 12;
}

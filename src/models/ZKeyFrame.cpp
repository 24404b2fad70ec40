/*
 * Parses keyframe skeletons and their limb arrays from a file's big-endian bytes and renders them
 * as C initializers. The skeleton's ParseRawData reads its header and builds a limb list at the
 * limb pointer's offset. It passes on the limb type read earlier from the XML LimbType attribute.
 * The list creates one standard or flex limb per count and parses each at a fixed stride.
 * DeclareReferences declares that list as an array on the parent file, and each limb names its
 * display-list pointer when rendered.
 */
#include "models/ZKeyFrame.h"

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

KeyFrameLimbType ParseKeyFrameLimbType(const std::string& text)
{
	if (text == "Flex")
		return KeyFrameLimbType::Flex;
	if (text == "Normal")
		return KeyFrameLimbType::Normal;
	return KeyFrameLimbType::Invalid;
}

namespace
{
// Raises an InvalidXML error quoting the text when LimbType is neither Flex nor Normal.
KeyFrameLimbType ReadLimbTypeAttribute(ZResource* res)
{
	const std::string& text = res->GetAttributeValue("LimbType");
	const KeyFrameLimbType type = ParseKeyFrameLimbType(text);
	if (type == KeyFrameLimbType::Invalid)
		RAISE_RESOURCE_ERROR(
			WarningType::InvalidXML, res->parent, res, res->GetRawDataIndex(), "Invalid limb type",
			FormatString("Invalid limb type. Was expecting 'Flex' or 'Normal'. Got %s.", text.c_str()));
	return type;
}

// Every type other than Flex, Invalid included, gets the standard limb name.
const char* LimbTypeName(KeyFrameLimbType type)
{
	return type == KeyFrameLimbType::Flex ? "KeyFrameFlexLimb" : "KeyFrameStandardLimb";
}
}  // namespace

// Limbs.

ZKeyFrameLimb::ZKeyFrameLimb(ZFile* nParent) : ZResource(nParent) {}

// Common prefix of both limb kinds: a display-list pointer at 0 and single bytes at 4 and 5.
void ZKeyFrameLimb::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	dListPtr = ReadUInt32BE(data, rawDataIndex);
	byte4 = ReadUInt8(data, int64_t(rawDataIndex) + 4);
	byte5 = ReadUInt8(data, int64_t(rawDataIndex) + 5);
}

std::string ZKeyFrameLimb::DisplayListName()
{
	std::string dListName;
	// The 8 is the size of one Gfx command, the element type the pointer is resolved against.
	Globals::singleton->NameArrayElementPointer(dListPtr, 8, parent, "Gfx", dListName,
	                                            parent->workerId, true);
	return dListName;
}

ZKeyFrameStandardLimb::ZKeyFrameStandardLimb(ZFile* nParent) : ZKeyFrameLimb(nParent) {}

void ZKeyFrameStandardLimb::ParseRawData()
{
	ZKeyFrameLimb::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Standard limbs are 12 bytes: after the common prefix come three signed 16-bit values at 6, 8
	// and 10.
	x = static_cast<int16_t>(ReadUInt16BE(data, int64_t(rawDataIndex) + 6));
	y = static_cast<int16_t>(ReadUInt16BE(data, int64_t(rawDataIndex) + 8));
	z = static_cast<int16_t>(ReadUInt16BE(data, int64_t(rawDataIndex) + 10));
}

std::string ZKeyFrameStandardLimb::RenderBody()
{
	return FormatString("%s, 0x%02X, 0x%02X, { 0x%04X, 0x%04X, 0x%04X},", DisplayListName().c_str(),
	                    byte4, byte5, x, y, z);
}

std::string ZKeyFrameStandardLimb::GetSourceTypeName() const
{
	return "KeyFrameStandardLimb";
}

ZResourceType ZKeyFrameStandardLimb::GetResourceType() const
{
	return ZResourceType::KeyFrameStandardLimb;
}

size_t ZKeyFrameStandardLimb::RawSize() const
{
	return 12;
}

ZKeyFrameFlexLimb::ZKeyFrameFlexLimb(ZFile* nParent) : ZKeyFrameLimb(nParent) {}

void ZKeyFrameFlexLimb::ParseRawData()
{
	ZKeyFrameLimb::ParseRawData();
	// Flex limbs add one byte at offset 6 and take 8 bytes in all.
	byte6 = ReadUInt8(parent->GetFileBytes(), int64_t(rawDataIndex) + 6);
}

std::string ZKeyFrameFlexLimb::RenderBody()
{
	return FormatString("%s, 0x%02X, 0x%02X, 0x%02X", DisplayListName().c_str(), byte4, byte5,
	                    byte6);
}

std::string ZKeyFrameFlexLimb::GetSourceTypeName() const
{
	return "KeyFrameFlexLimb";
}

ZResourceType ZKeyFrameFlexLimb::GetResourceType() const
{
	return ZResourceType::KeyFrameFlexLimb;
}

size_t ZKeyFrameFlexLimb::RawSize() const
{
	return 8;
}

// Limb list.

ZKeyFrameLimbList::ZKeyFrameLimbList(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("LimbType");
	AddRequiredAttribute("LimbCount");
}

// Used by the skeleton, which passes count and type directly instead of through XML attributes.
ZKeyFrameLimbList::ZKeyFrameLimbList(ZFile* nParent, uint8_t nLimbCount, KeyFrameLimbType nLimbType)
	: ZResource(nParent), limbType(nLimbType), limbCount(nLimbCount)
{
}

ZKeyFrameLimbList::~ZKeyFrameLimbList() = default;

void ZKeyFrameLimbList::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	limbType = ReadLimbTypeAttribute(this);
	// The count is parsed in base 10 and narrowed to 8 bits, so 300 becomes 44.
	limbCount = static_cast<uint8_t>(TextToUnsigned(GetAttributeValue("LimbCount"), 10));
}

void ZKeyFrameLimbList::ParseRawData()
{
	limbs.clear();
	// Limbs sit back to back: flex limb 3 starts at rawDataIndex + 24 and standard limb 3 at
	// rawDataIndex + 36.
	limbs.reserve(limbCount);
	for (uint32_t i = 0; i < limbCount; i++)
	{
		std::unique_ptr<ZKeyFrameLimb> limb;
		// Any type other than Flex, Invalid included, builds standard limbs.
		if (limbType == KeyFrameLimbType::Flex)
			limb = std::make_unique<ZKeyFrameFlexLimb>(parent);
		else
			limb = std::make_unique<ZKeyFrameStandardLimb>(parent);
		limb->SetRawDataIndex(rawDataIndex + i * static_cast<uint32_t>(limb->RawSize()));
		limb->ParseRawData();
		limbs.push_back(std::move(limb));
	}
}

std::string ZKeyFrameLimbList::RenderBody()
{
	std::string text;
	for (const auto& limb : limbs)
		text += FormatString("\t{ %s },\n", limb->RenderBody().c_str());
	// Drops the final newline so the caller decides what follows the last entry.
	if (!text.empty())
		text.pop_back();
	return text;
}

// The type queries call this, so an invalid limb type raises an error instead of quietly yielding
// the standard name.
void ZKeyFrameLimbList::RequireValidLimbType() const
{
	if (limbType == KeyFrameLimbType::Invalid)
		RAISE_RESOURCE_ERROR(WarningType::InvalidXML, parent, this, rawDataIndex,
		                     "Invalid limb type", "");
}

std::string ZKeyFrameLimbList::GetSourceTypeName() const
{
	RequireValidLimbType();
	return LimbTypeName(limbType);
}

ZResourceType ZKeyFrameLimbList::GetResourceType() const
{
	RequireValidLimbType();
	return limbType == KeyFrameLimbType::Flex ? ZResourceType::KeyFrameFlexLimb
	                                          : ZResourceType::KeyFrameStandardLimb;
}

size_t ZKeyFrameLimbList::RawSize() const
{
	// For example, 5 standard limbs take 60 bytes and 5 flex limbs take 40.
	return size_t(limbType == KeyFrameLimbType::Flex ? 8 : 12) * limbCount;
}

// Skeleton.

ZKeyFrameSkel::ZKeyFrameSkel(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("LimbType");
	hasArchivePathDefine = true;
}

ZKeyFrameSkel::~ZKeyFrameSkel() = default;

void ZKeyFrameSkel::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	limbType = ReadLimbTypeAttribute(this);
}

void ZKeyFrameSkel::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The 8-byte header holds the limb count at 0, a byte at 1 and the limb list pointer at 4.
	limbCount = ReadUInt8(data, rawDataIndex);
	byte1 = ReadUInt8(data, int64_t(rawDataIndex) + 1);
	limbsPtr = ReadUInt32BE(data, int64_t(rawDataIndex) + 4);

	// The limb address's low 24 bits are the offset in this file, whatever its segment byte.
	limbList = std::make_unique<ZKeyFrameLimbList>(parent, limbCount, limbType);
	limbList->SetRawDataIndex(limbsPtr & 0xFFFFFF);
	limbList->ParseRawData();
}

void ZKeyFrameSkel::DeclareReferences(const std::string& prefix)
{
	// Nothing to declare until ParseRawData has built the limb list.
	if (limbList == nullptr)
		return;
	// The array is named from prefix and this skeleton's offset; prefix gFoo at 0x1A0 gives
	// gFoo_KeyFrameLimbs_0001A0.
	parent->AddArrayDeclaration(limbsPtr & 0xFFFFFF, DeclAlign::Default, limbList->RawSize(),
	                            limbList->GetSourceTypeName(),
	                            FormatString("%s_KeyFrameLimbs_%06X", prefix.c_str(), rawDataIndex),
	                            limbList->limbs.size(), limbList->RenderBody());
}

std::string ZKeyFrameSkel::RenderBody()
{
	// The limb pointer is resolved with the limb type's struct name as its type.
	const std::string limbsName =
		Globals::singleton->NamePointerText(limbsPtr, parent, LimbTypeName(limbType));
	return FormatString("\n\t0x%02X, 0x%02X, %s\n", limbCount, byte1, limbsName.c_str());
}

std::string ZKeyFrameSkel::GetSourceTypeName() const
{
	return "KeyFrameSkeleton";
}

ZResourceType ZKeyFrameSkel::GetResourceType() const
{
	return ZResourceType::KeyFrameSkel;
}

size_t ZKeyFrameSkel::RawSize() const
{
	return 8;
}

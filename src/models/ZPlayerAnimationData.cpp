/*
 * Reads a player animation's data block. The FrameCount attribute sets how many big-endian 16-bit
 * values are read: frameCount times kValuesPerFrame. AddOwnDeclaration declares them as one s16
 * array of that many elements.
 */
#include "models/ZPlayerAnimationData.h"

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZPlayerAnimationData::ZPlayerAnimationData(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("FrameCount");
}

ZPlayerAnimationData::~ZPlayerAnimationData() = default;

void ZPlayerAnimationData::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	const std::string& text = GetAttributeValue("FrameCount");
	const uint64_t count = TextToUnsigned(text, 10);
	// The count is kept in 16 signed bits: a larger one would turn negative and
	// give a negative size.
	if (count > 0x7FFF)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "invalid value found for 'FrameCount' attribute",
		                     FormatString("'%s' frames do not fit; at most 32767 are allowed.",
		                                  text.c_str()));
	// The check above guarantees the count fits in 16 signed bits, so this cast keeps its value.
	frameCount = static_cast<int16_t>(count);
}

void ZPlayerAnimationData::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const size_t size = RawSize();
	RequireDataRange(data, rawDataIndex, size);
	limbRotData.clear();
	// The reserve comes only after the range check; size is in bytes, at two per value.
	limbRotData.reserve(size / 2);
	for (size_t i = 0; i < size; i += 2)
		limbRotData.push_back(ReadUInt16BE(data, rawDataIndex + i));
}

DeclarationRecord* ZPlayerAnimationData::AddOwnDeclaration(const std::string& prefix,
                                                           const std::string& body)
{
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	// The element count is the number of values read, while RawSize before it is in bytes.
	DeclarationRecord* record = parent->AddArrayDeclaration(
		rawDataIndex, DeclAlign::Default, RawSize(), GetSourceTypeName(), declName,
		limbRotData.size(), body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZPlayerAnimationData::RenderBody()
{
	return "";
}

std::string ZPlayerAnimationData::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sPlayerAnimationData_%06X", prefix.c_str(), rawDataIndex);
}

std::string ZPlayerAnimationData::GetSourceTypeName() const
{
	return "s16";
}

ZResourceType ZPlayerAnimationData::GetResourceType() const
{
	return ZResourceType::PlayerAnimationData;
}

size_t ZPlayerAnimationData::RawSize() const
{
	// The result is in bytes: 10 frames make 20 × kValuesPerFrame bytes, read as 10 ×
	// kValuesPerFrame values.
	return size_t(frameCount) * kValuesPerFrame * 2;
}

/*
 * Parses four kinds of animation header and writes them and the arrays they point at as C
 * declarations. Every ZAnimation subclass's ParseRawData first reads the signed frame count from
 * the header's first two bytes, then reads its own fields and pointed-to data, with each range
 * checked against the file. Normal and legacy animations size a list by the gap up to the next
 * structure, while the curve animation counts its knots and copied values from a per-limb
 * reference table. The curve animation also needs the SkelOffset attribute from ParseXML before
 * ParseRawData runs. DeclareReferences declares the parsed arrays, and RenderBody prints the
 * header with its pointers named through Globals::NamePointerText.
 */
#include "models/ZAnimation.h"

#include <algorithm>

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// The number of `recordSize`-byte records between two offsets of the data, for
// lists whose end is the next structure. An end before the start, or records
// past the data, are damaged input and end the run naming the resource.
uint32_t RecordsBetween(ZFile* file, ZResource* res, uint32_t start, uint32_t end,
                        uint32_t recordSize, const char* what)
{
	if (end < start)
		RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, file, res, res->GetRawDataIndex(),
		                     FormatString("the %s end before they start", what),
		                     FormatString("Start 0x%06X, end 0x%06X.", start, end));
	// Any remainder is dropped: start 0x100 and end 0x10B with 2-byte records give 5 records, and
	// the last byte is ignored.
	const uint32_t count = (end - start) / recordSize;
	// The byte count is widened to 64 bits before the range check.
	RequireDataRange(file->GetFileBytes(), start, uint64_t(count) * recordSize);
	return count;
}
}  // namespace

ZAnimation::ZAnimation(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
}

void ZAnimation::ParseRawData()
{
	frameCount = static_cast<int16_t>(ReadUInt16BE(parent->GetFileBytes(), rawDataIndex));
}

ZResourceType ZAnimation::GetResourceType() const
{
	return ZResourceType::Animation;
}

// Normal animation.

ZNormalAnimation::ZNormalAnimation(ZFile* nParent) : ZAnimation(nParent) {}

void ZNormalAnimation::ParseRawData()
{
	ZAnimation::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The 16-byte header holds the values pointer at 4, the indices pointer at 8 and limit at 12;
	// bytes 2-3 and 14-15 are not read.
	rotationValuesSeg = ReadUInt32BE(data, rawDataIndex + 4);
	rotationIndicesSeg = ReadUInt32BE(data, rawDataIndex + 8);
	limit = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 12));

	// The file offsets are kept in members because DeclareReferences declares the arrays at them.
	rotationValuesOffset = Seg2Filespace(rotationValuesSeg, parent->baseAddress);
	rotationIndicesOffset = Seg2Filespace(rotationIndicesSeg, parent->baseAddress);

	// The values run up to the indices, the indices up to the header.
	const uint32_t valueCount = RecordsBetween(parent, this, rotationValuesOffset,
	                                           rotationIndicesOffset, 2, "rotation values");
	// For example, indices at 0x200 and a header at 0x212 give 18 / 6 = 3 joint indices.
	const uint32_t indexCount =
		RecordsBetween(parent, this, rotationIndicesOffset, rawDataIndex, 6, "joint indices");

	rotationValues.clear();
	rotationValues.reserve(valueCount);
	for (uint32_t i = 0; i < valueCount; i++)
		rotationValues.push_back(ReadUInt16BE(data, rotationValuesOffset + 2 * i));

	rotationIndices.clear();
	rotationIndices.reserve(indexCount);
	for (uint32_t i = 0; i < indexCount; i++)
	{
		// Each joint index is three u16 values, 6 bytes apart.
		const uint32_t at = rotationIndicesOffset + 6 * i;
		rotationIndices.push_back(
			{ReadUInt16BE(data, at), ReadUInt16BE(data, at + 2), ReadUInt16BE(data, at + 4)});
	}
}

void ZNormalAnimation::DeclareReferences(const std::string& prefix)
{
	std::string base = name.empty() ? prefix : name;
	// The arrays are file-local: a global "g" name becomes a static "s" one.
	if (!base.empty() && base[0] == 'g')
		base[0] = 's';

	// The byte size is twice the value count, widened before multiplying.
	parent->AddArrayDeclaration(rotationValuesOffset, DeclAlign::Default,
	                            2 * uint64_t(rotationValues.size()), "s16",
	                            FormatString("%sFrameData", base.c_str()), rotationValues.size(),
	                            "    ");
	parent->AddArrayDeclaration(rotationIndicesOffset, DeclAlign::Default,
	                            6 * uint64_t(rotationIndices.size()), "JointIndex",
	                            FormatString("%sJointIndices", base.c_str()),
	                            rotationIndices.size(), "");
}

std::string ZNormalAnimation::RenderBody()
{
	Globals& globals = *Globals::singleton;
	// The frame count is wrapped in braces, followed by the values pointer, the indices pointer
	// and limit.
	return FormatString("\n\t{ %i }, %s,\n", frameCount,
	                    globals.NamePointerText(rotationValuesSeg, parent, "s16").c_str()) +
	       FormatString("\t%s, %i\n",
	                    globals.NamePointerText(rotationIndicesSeg, parent, "JointIndex").c_str(),
	                    limit);
}

std::string ZNormalAnimation::GetSourceTypeName() const
{
	return "AnimationHeader";
}

size_t ZNormalAnimation::RawSize() const
{
	return 16;
}

// Player animation header.

ZLinkAnimation::ZLinkAnimation(ZFile* nParent) : ZAnimation(nParent) {}

void ZLinkAnimation::ParseRawData()
{
	ZAnimation::ParseRawData();
	// The 8-byte header holds only the frame count and the address at byte 4.
	segmentAddress = ReadUInt32BE(parent->GetFileBytes(), rawDataIndex + 4);
}

std::string ZLinkAnimation::RenderBody()
{
	return FormatString("\n\t{ %i }, %s\n", frameCount,
	                    Globals::singleton->NamePointerText(segmentAddress, parent, "").c_str());
}

std::string ZLinkAnimation::GetSourceTypeName() const
{
	// Only the VQ title uses the player name for this type.
	return Globals::singleton->gameTitle == GameTitle::VQ ? "PlayerAnimationHeader"
	                                                      : "LinkAnimationHeader";
}

size_t ZLinkAnimation::RawSize() const
{
	return 8;
}

// Curve animation.

CurveInterpKnot::CurveInterpKnot(ZFile* nParent, const std::vector<uint8_t>& data,
                                 uint32_t baseOffset, uint32_t index)
	: parent(nParent)
{
	// The position is computed in 64 bits so a large index cannot wrap the offset; index 2 from
	// 0x300 is read at 0x318.
	const uint64_t at = uint64_t(baseOffset) + 12 * uint64_t(index);
	value0 = ReadUInt16BE(data, at);
	value2 = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
	value4 = static_cast<int16_t>(ReadUInt16BE(data, at + 4));
	value6 = static_cast<int16_t>(ReadUInt16BE(data, at + 6));
	// The three signed values follow the u16 at byte 0, and the float fills bytes 8 to 11.
	value8 = ReadFloatBE(data, at + 8);
}

std::string CurveInterpKnot::RenderBody() const
{
	return FormatString("0x%04X, 0x%04X, %i, %i, %ff", value0, value2, value4, value6, value8);
}

size_t CurveInterpKnot::RawSize()
{
	return 12;
}

std::string CurveInterpKnot::GetSourceTypeName()
{
	return "CurveInterpKnot";
}

ZCurveAnimation::ZCurveAnimation(ZFile* nParent) : ZAnimation(nParent)
{
	AddOptionalAttribute("SkelOffset");
}

void ZCurveAnimation::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	const std::string& text = GetAttributeValue("SkelOffset");
	// The attribute is registered as optional but treated as required here, because ParseRawData
	// reads the limb count through it.
	if (text.empty())
		RAISE_RESOURCE_ERROR(WarningType::MissingAttribute, parent, this, rawDataIndex,
		                     "missing 'SkelOffset' attribute in <ZCurveAnimation>",
		                     "You need to provide the offset of the curve skeleton.");
	skelOffset = static_cast<uint32_t>(TextToUnsigned(text, 0));
}

void ZCurveAnimation::ParseRawData()
{
	ZAnimation::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The header holds three pointers at bytes 0, 4 and 8 and two signed values at 12 and 14.
	refIndex = ReadUInt32BE(data, rawDataIndex);
	transformData = ReadUInt32BE(data, rawDataIndex + 4);
	copyValues = ReadUInt32BE(data, rawDataIndex + 8);
	value12 = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 12));
	value14 = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 14));

	// The curve skeleton's header holds the limb count at byte 4.
	limbCount = ReadUInt8(data, int64_t(Seg2Filespace(skelOffset, parent->baseAddress)) + 4);

	// Each limb has nine reference bytes: a non-zero byte counts that many
	// knots, a zero byte one copied value.
	uint32_t knotCount = 0;
	uint32_t copyCount = 0;
	refIndexArr.clear();
	if (refIndex != 0)
	{
		const uint32_t offset = Seg2Filespace(refIndex, parent->baseAddress);
		const uint32_t count = uint32_t(limbCount) * 9;
		RequireDataRange(data, offset, count);
		refIndexArr.assign(data.begin() + offset, data.begin() + offset + count);
		// For example, reference bytes 2,0,0,1,0,0,0,0,0 for one limb give 3 knots and 7 copied
		// values.
		for (uint8_t b : refIndexArr)
		{
			if (b != 0)
				knotCount += b;
			else
				copyCount++;
		}
	}

	transformDataArr.clear();
	// If the reference table is null, knotCount stays 0 and nothing is read here even when this
	// pointer is set; the same holds for copied values.
	if (transformData != 0)
	{
		const uint32_t offset = Seg2Filespace(transformData, parent->baseAddress);
		// The check covers 12 bytes per counted knot from the run's start.
		RequireDataRange(data, offset, uint64_t(knotCount) * CurveInterpKnot::RawSize());
		transformDataArr.reserve(knotCount);
		for (uint32_t i = 0; i < knotCount; i++)
			transformDataArr.emplace_back(parent, data, offset, i);
	}

	copyValuesArr.clear();
	if (copyValues != 0)
	{
		const uint32_t offset = Seg2Filespace(copyValues, parent->baseAddress);
		RequireDataRange(data, offset, uint64_t(copyCount) * 2);
		copyValuesArr.reserve(copyCount);
		for (uint32_t i = 0; i < copyCount; i++)
			copyValuesArr.push_back(static_cast<int16_t>(ReadUInt16BE(data, offset + 2 * i)));
	}
}

namespace
{
// Declares one list of a curve animation, or gives an existing declaration
// there the list's text.
void DeclareCurveList(ZFile* file, uint32_t address, const std::string& prefix, const char* word,
                      const char* typeName, uint64_t size, uint64_t count, const std::string& text)
{
	const uint32_t offset = Seg2Filespace(address, file->baseAddress);
	// With prefix "gObj", word "Ref" and offset 0x1A0 the name is "gObjCurveAnime_Ref_0001A0".
	file->FillOrAddArrayDeclaration(offset, DeclAlign::Default, size, typeName,
	                                FormatString("%sCurveAnime_%s_%06X", prefix.c_str(), word, offset),
	                                count, text);
}

// Values eight to a line; the break also follows the last value when it is
// an eighth one.
template <typename T>
std::string EightPerLine(const std::vector<T>& values, const char* format)
{
	std::string text = "    ";
	for (size_t i = 0; i < values.size(); i++)
	{
		// Each value is widened to int so that u8 and s16 lists both match the printf format.
		text += FormatString(format, int(values[i]));
		// Eight values end with "\n    ", and a ninth value starts the second line.
		text += (i + 1) % 8 == 0 ? "\n    " : "";
	}
	return text;
}
}  // namespace

void ZCurveAnimation::DeclareReferences(const std::string& prefix)
{
	// The declarations use the caller's prefix as it is; the animation's own name is not
	// consulted.
	if (refIndex != 0)
		DeclareCurveList(parent, refIndex, prefix, "Ref", "u8", refIndexArr.size(),
		                 refIndexArr.size(), EightPerLine(refIndexArr, "0x%02X, "));

	if (transformData != 0)
	{
		std::string text;
		for (size_t i = 0; i < transformDataArr.size(); i++)
		{
			text += FormatString("    { %s },", transformDataArr[i].RenderBody().c_str());
			if (i + 1 < transformDataArr.size())
				text += "\n";
		}
		// The word is the knot type name, so the list is named like
		// "gObjCurveAnime_CurveInterpKnot_000300".
		DeclareCurveList(parent, transformData, prefix, CurveInterpKnot::GetSourceTypeName().c_str(),
		                 "CurveInterpKnot", CurveInterpKnot::RawSize() * transformDataArr.size(),
		                 transformDataArr.size(), text);
	}

	if (copyValues != 0)
		DeclareCurveList(parent, copyValues, prefix, "Copy", "s16", 2 * copyValuesArr.size(),
		                 copyValuesArr.size(), EightPerLine(copyValuesArr, "% 6i, "));
}

std::string ZCurveAnimation::RenderBody()
{
	Globals& globals = *Globals::singleton;
	// The three pointers are printed in header order, followed by the two trailing signed values.
	return FormatString("\n\t%s,\n\t%s,\n\t%s,\n\t%i, %i\n",
	                    globals.NamePointerText(refIndex, parent, "u8").c_str(),
	                    globals.NamePointerText(transformData, parent, "CurveInterpKnot").c_str(),
	                    globals.NamePointerText(copyValues, parent, "s16").c_str(), value12,
	                    value14);
}

std::string ZCurveAnimation::GetSourceTypeName() const
{
	return "CurveAnimationHeader";
}

size_t ZCurveAnimation::RawSize() const
{
	return 16;
}

// Legacy animation.

LegacyJointKey::LegacyJointKey(ZFile* nParent) : ZResource(nParent) {}

void LegacyJointKey::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Six signed halfwords fill the 12-byte key.
	for (int i = 0; i < 6; i++)
		values[i] = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 2 * i));
}

std::string LegacyJointKey::RenderBody()
{
	// Each value is right-aligned in six characters so the columns line up across keys.
	return FormatString("%6i, %6i, %6i, %6i, %6i, %6i", values[0], values[1], values[2], values[3],
	                    values[4], values[5]);
}

std::string LegacyJointKey::GetSourceTypeName() const
{
	return "LegacyJointKey";
}

ZResourceType LegacyJointKey::GetResourceType() const
{
	return ZResourceType::None;
}

size_t LegacyJointKey::RawSize() const
{
	return 12;
}

ZLegacyAnimation::ZLegacyAnimation(ZFile* nParent) : ZAnimation(nParent) {}

void ZLegacyAnimation::ParseRawData()
{
	ZAnimation::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The limb count is signed at byte 2, with the frame data address at 4 and the joint key
	// address at 8.
	limbCount = static_cast<int16_t>(ReadUInt16BE(data, rawDataIndex + 2));
	frameDataAddress = ReadUInt32BE(data, rawDataIndex + 4);
	jointKeyAddress = ReadUInt32BE(data, rawDataIndex + 8);

	frameData.clear();
	jointKeys.clear();
	// Lists in another segment belong to another file: neither is read.
	if (GetSegmentNumber(frameDataAddress) != parent->segment ||
	    GetSegmentNumber(jointKeyAddress) != parent->segment)
		return;

	const uint32_t frameDataOffset = Seg2Filespace(frameDataAddress, parent->baseAddress);
	const uint32_t jointKeyOffset = Seg2Filespace(jointKeyAddress, parent->baseAddress);
	const uint32_t valueCount =
		RecordsBetween(parent, this, frameDataOffset, jointKeyOffset, 2, "frame data values");
	frameData.reserve(valueCount);
	for (uint32_t i = 0; i < valueCount; i++)
		frameData.push_back(ReadUInt16BE(data, frameDataOffset + 2 * i));

	// One key per limb and one for the root; a negative limb count reads none.
	const int32_t keyCount = std::max<int32_t>(int32_t(limbCount) + 1, 0);
	// For example, a limb count of 20 gives 21 keys and a check of 252 bytes.
	RequireDataRange(data, jointKeyOffset, uint64_t(keyCount) * 12);
	jointKeys.reserve(keyCount);
	for (int32_t i = 0; i < keyCount; i++)
	{
		LegacyJointKey& key = jointKeys.emplace_back(parent);
		key.ExtractAtOffset(jointKeyOffset + 12 * i);
	}
}

void ZLegacyAnimation::DeclareReferences(const std::string& prefix)
{
	const std::string base = name.empty() ? prefix : name;

	const uint32_t frameDataOffset = Seg2Filespace(frameDataAddress, parent->baseAddress);
	// An array already declared at this offset, for instance by another animation sharing it, is
	// not declared again.
	if (!frameData.empty() && GetSegmentNumber(frameDataAddress) == parent->segment &&
	    !parent->IsOffsetDeclared(frameDataOffset))
	{
		std::string text = "\t";
		for (size_t i = 0; i < frameData.size(); i++)
		{
			text += FormatString("0x%04X, ", frameData[i]);
			// Unlike EightPerLine, no break follows the last value: 16 values break only after the
			// eighth, and 17 break after the eighth and the sixteenth.
			if ((i + 1) % 8 == 0 && i + 1 < frameData.size())
				text += "\n\t";
		}
		parent->AddArrayDeclaration(frameDataOffset, DeclAlign::Default, 2 * uint64_t(frameData.size()),
		                            "s16", FormatString("%sFrameData", base.c_str()),
		                            frameData.size(), text);
	}

	const uint32_t jointKeyOffset = Seg2Filespace(jointKeyAddress, parent->baseAddress);
	if (!jointKeys.empty() && GetSegmentNumber(jointKeyAddress) == parent->segment &&
	    !parent->IsOffsetDeclared(jointKeyOffset))
	{
		std::string text;
		for (size_t i = 0; i < jointKeys.size(); i++)
		{
			text += FormatString("\t{ %s },", jointKeys[i].RenderBody().c_str());
			if (i + 1 < jointKeys.size())
				text += "\n";
		}
		// The byte size is 12 per key, widened before multiplying.
		parent->AddArrayDeclaration(jointKeyOffset, DeclAlign::Default,
		                            12 * uint64_t(jointKeys.size()), "LegacyJointKey",
		                            FormatString("%sJointKey", base.c_str()), jointKeys.size(),
		                            text);
	}
}

std::string ZLegacyAnimation::RenderBody()
{
	Globals& globals = *Globals::singleton;
	// Both counts are printed as numbers, and the two lists as their pointer names.
	return FormatString("\n\t%i, %i,\n\t%s,\n\t%s\n", frameCount, limbCount,
	                    globals.NamePointerText(frameDataAddress, parent, "s16").c_str(),
	                    globals.NamePointerText(jointKeyAddress, parent, "LegacyJointKey").c_str());
}

std::string ZLegacyAnimation::GetSourceTypeName() const
{
	return "LegacyAnimationHeader";
}

size_t ZLegacyAnimation::RawSize() const
{
	// A 2-byte frame count, a 2-byte limb count and two 32-bit addresses.
	return 12;
}

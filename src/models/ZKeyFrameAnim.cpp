/*
 * Reads a 20-byte keyframe animation header: four segmented pointers and two trailing 16-bit
 * values. It then reads the arrays those pointers lead to. ParseXML only records the skeleton's
 * offset. ParseRawDataLate finds that skeleton and uses its limb kind and count to size the flag
 * array. The flag bits then give the lengths of kfNums and presetValues, and the sum of kfNums
 * gives the number of keyframes. ResolveLateReferences declares each array from the vectors the
 * late parse filled. RenderBody names the four pointers in header order.
 */
#include "models/ZKeyFrameAnim.h"

#include <bit>

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "models/ZKeyFrame.h"

ZKeyFrameAnim::ZKeyFrameAnim(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("Skel");
	hasArchivePathDefine = true;
}

ZKeyFrameAnim::~ZKeyFrameAnim() = default;

void ZKeyFrameAnim::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	// Skel is read as hexadecimal; it is the file offset where ParseRawDataLate looks up the
	// skeleton.
	skelOffset = static_cast<uint32_t>(TextToUnsigned(GetAttributeValue("Skel"), 16));
}

void ZKeyFrameAnim::ParseRawDataLate()
{
	// The lookup waits for the late pass because only then is every resource of the file made; a
	// resource of another kind at that offset casts to null.
	skel = dynamic_cast<ZKeyFrameSkel*>(parent->FindResource(skelOffset));
	if (skel == nullptr)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "invalid value found for 'Skel' attribute",
		                     FormatString("No keyframe skeleton of this file starts at 0x%06X.",
		                                  skelOffset));

	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Only the low 24 bits are kept as a file offset, and the same mask strips the top byte from
	// each pointer below, e.g. 0x06001234 gives 0x001234.
	const uint32_t offset = rawDataIndex & 0xFFFFFF;
	bitFlagsPtr = ReadUInt32BE(data, offset);
	keyFramesPtr = ReadUInt32BE(data, int64_t(offset) + 4);
	kfNumsPtr = ReadUInt32BE(data, int64_t(offset) + 8);
	presetValuesPtr = ReadUInt32BE(data, int64_t(offset) + 12);

	// A set flag bit is an animated channel with a keyframe count, a clear bit
	// a constant channel with one value: 9 channels per Flex limb, 6 per Normal one.
	uint32_t animated = 0;
	uint32_t constant = 0;
	const uint32_t limbCount = skel->limbCount;
	const uint32_t flagsOffset = bitFlagsPtr & 0xFFFFFF;
	bitFlags.clear();
	flexBitFlags.clear();
	// Any kind other than Normal reads one 16-bit flag word per limb and counts its low 9 bits;
	// Normal reads one byte per limb and counts its low 6 bits.
	if (skel->limbType != KeyFrameLimbType::Normal)
	{
		for (uint32_t j = 0; j < limbCount; j++)
		{
			const uint16_t f = ReadUInt16BE(data, int64_t(flagsOffset) + 2 * j);
			flexBitFlags.push_back(f);
			// For f = 0x0103 the masked bits 1 0000 0011 give 3 animated channels, and the 6 clear
			// bits give 6 constant ones.
			animated += std::popcount(uint32_t(f & 0x1FF));
			constant += std::popcount(uint32_t(~f & 0x1FF));
		}
	}
	else
	{
		for (uint32_t i = 0; i < limbCount; i++)
		{
			const uint8_t f = ReadUInt8(data, int64_t(flagsOffset) + i);
			bitFlags.push_back(f);
			// For f = 0x2B (10 1011) this adds 4 animated and 2 constant channels; bits 6 and 7
			// take no part.
			animated += std::popcount(uint32_t(f & 0x3F));
			constant += std::popcount(uint32_t(~f & 0x3F));
		}
	}

	int64_t total = 0;
	const uint32_t kfNumsOffset = kfNumsPtr & 0xFFFFFF;
	kfNums.clear();
	// There is one signed count per animated channel, and their sum is the number of keyframes; it
	// is summed in 64 bits so that it cannot wrap.
	for (uint32_t k = 0; k < animated; k++)
	{
		const int16_t v = static_cast<int16_t>(ReadUInt16BE(data, int64_t(kfNumsOffset) + 2 * k));
		total += v;
		kfNums.push_back(v);
	}
	// A single count may be negative; only a negative sum is rejected.
	if (total < 0)
		RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, parent, this, rawDataIndex,
		                     "negative number of keyframes",
		                     FormatString("The keyframe counts at 0x%06X add up to %lli.",
		                                  kfNumsOffset, static_cast<long long>(total)));

	// The total comes from the data: the keyframes must be there before any is kept.
	const uint32_t keyFramesOffset = keyFramesPtr & 0xFFFFFF;
	RequireDataRange(data, keyFramesOffset, uint64_t(total) * 6);
	keyFrames.clear();
	keyFrames.reserve(total);
	for (int64_t l = 0; l < total; l++)
	{
		// Each keyframe is three big-endian 16-bit values, 6 bytes apart.
		const int64_t at = keyFramesOffset + 6 * l;
		keyFrames.push_back({static_cast<int16_t>(ReadUInt16BE(data, at)),
		                     static_cast<int16_t>(ReadUInt16BE(data, at + 2)),
		                     static_cast<int16_t>(ReadUInt16BE(data, at + 4))});
	}

	const uint32_t presetOffset = presetValuesPtr & 0xFFFFFF;
	presetValues.clear();
	// There is one preset value per constant channel.
	for (uint32_t m = 0; m < constant; m++)
		presetValues.push_back(
			static_cast<int16_t>(ReadUInt16BE(data, int64_t(presetOffset) + 2 * m)));

	// The two halfwords after the four pointers sit at 16 and 18, which is why RawSize is 20.
	value16 = ReadUInt16BE(data, int64_t(offset) + 16);
	value18 = static_cast<int16_t>(ReadUInt16BE(data, int64_t(offset) + 18));
}

namespace
{
// "\t" and one formatted value after another.
template <typename T>
std::string ValueRow(const std::vector<T>& values, const char* format)
{
	std::string text = "\t";
	for (T value : values)
		text += FormatString(format, int(value));
	return text;
}
}  // namespace

void ZKeyFrameAnim::ResolveLateReferences(const std::string& prefix)
{
	// Without a skeleton the array sizes are unknown, so nothing is declared.
	if (skel == nullptr)
		return;
	const char* p = prefix.c_str();

	// The flag array is declared only for a skeleton with limbs, in the width the late parse read:
	// u16 at 2 bytes each for non-Normal skeletons, u8 at 1 byte for Normal ones. The other three
	// arrays are declared whatever their size.
	if (skel->limbCount > 0)
	{
		if (skel->limbType != KeyFrameLimbType::Normal)
			parent->AddArrayDeclaration(bitFlagsPtr & 0xFFFFFF, DeclAlign::Default,
			                            2 * uint64_t(flexBitFlags.size()), "u16",
			                            FormatString("%s_flexBitFlags_%06X", p, rawDataIndex),
			                            flexBitFlags.size(), ValueRow(flexBitFlags, "0x%04X, "));
		else
			parent->AddArrayDeclaration(bitFlagsPtr & 0xFFFFFF, DeclAlign::Default,
			                            bitFlags.size(), "u8",
			                            FormatString("%s_bitFlags_%06X", p, rawDataIndex),
			                            bitFlags.size(), ValueRow(bitFlags, "0x%02X, "));
	}

	std::string frames;
	for (const KeyFrame& frame : keyFrames)
		frames += FormatString(" \t { %i, %i, %i, },\n", frame.x, frame.y, frame.z);
	// Dropping the last newline leaves the final row ending in its comma, so two frames end in "{
	// 4, 5, 6, },".
	if (!frames.empty())
		frames.pop_back();
	parent->AddArrayDeclaration(keyFramesPtr & 0xFFFFFF, DeclAlign::Default,
	                            6 * uint64_t(keyFrames.size()), "KeyFrame",
	                            FormatString("%s_KeyFrame_%06X", p, rawDataIndex), keyFrames.size(),
	                            frames);

	parent->AddArrayDeclaration(kfNumsPtr & 0xFFFFFF, DeclAlign::Default,
	                            2 * uint64_t(kfNums.size()), "s16",
	                            FormatString("%s_kfNums_%06X", p, rawDataIndex), kfNums.size(),
	                            ValueRow(kfNums, "0x%04X, "));

	parent->AddArrayDeclaration(presetValuesPtr & 0xFFFFFF, DeclAlign::Default,
	                            2 * uint64_t(presetValues.size()), "s16",
	                            FormatString("%s_presetValues_%06X", p, rawDataIndex),
	                            presetValues.size(), ValueRow(presetValues, "0x%04X, ") + "\n");
}

std::string ZKeyFrameAnim::RenderBody()
{
	std::string names[4];
	const uint32_t pointers[4] = {bitFlagsPtr, keyFramesPtr, kfNumsPtr, presetValuesPtr};
	for (int i = 0; i < 4; i++)
		names[i] = Globals::singleton->NamePointerText(pointers[i], parent, "");
	return FormatString("\n\t%s, %s, %s, %s, 0x%04X, 0x%04X\n", names[0].c_str(), names[1].c_str(),
	                    names[2].c_str(), names[3].c_str(), value16, value18);
}

std::string ZKeyFrameAnim::GetSourceTypeName() const
{
	return "KeyFrameAnimation";
}

ZResourceType ZKeyFrameAnim::GetResourceType() const
{
	return ZResourceType::KeyFrameAnim;
}

size_t ZKeyFrameAnim::RawSize() const
{
	return 20;
}

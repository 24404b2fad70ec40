/*
 * Reads a list of AnimatedMaterial records up to the first one whose first byte is zero or
 * negative. For each params pointer into this file's segment, it builds a params object of the
 * kind the entry's type names, extracts and declares it, and hands it to the file. Scrolling
 * params hold one or two 4-byte layers. Colour-changing params are a 16-byte header pointing at
 * prim colours, env colours and frame data, and cycling params a 12-byte header pointing at
 * texture addresses and per-frame indices. Each params kind declares those arrays in its own
 * DeclareReferences, and every RenderBody writes pointers as text from the Globals pointer names.
 */
#include "scenes/ZTextureAnimation.h"

#include <algorithm>
#include <memory>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// Removes the trailing newline, or the space after a last comma, that the body-building loops
// leave. An empty string is left as it is.
void DropLastCharacter(std::string& text)
{
	if (!text.empty())
		text.pop_back();
}
}  // namespace

// The list

ZTextureAnimation::ZTextureAnimation(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
}

void ZTextureAnimation::ParseRawData()
{
	ZResource::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	entries.clear();

	// Every entry is read in full before it is kept, so a list without its
	// terminating entry ends at the file's end with a range error.
	for (int64_t offset = rawDataIndex;; offset += AnimatedMaterial::kSize)
	{
		// After the range check, value0 is read as the signed byte 0, type as the big-endian s16
		// at 2, and the params pointer at 4; byte 1 is never read.
		RequireDataRange(data, offset, AnimatedMaterial::kSize);
		AnimatedMaterial entry;
		entry.type = int16_t(ReadUInt16BE(data, offset + 2));
		entry.value0 = int8_t(ReadUInt8(data, offset));
		entry.paramsPtr = ReadUInt32BE(data, offset + 4);
		entries.push_back(entry);

		// The entry has already been kept when this check runs. Types outside 0 to Empty are
		// reported along with the raw entry values.
		if (entry.type < 0 || entry.type > int32_t(TextureAnimationParamsType::Empty))
			RAISE_RESOURCE_ERROR(
				WarningType::Always, parent, this, rawDataIndex,
				FormatString("unknown TextureAnimationParams type 0x%02X in TextureAnimation", entry.type),
				FormatString("Entry reads  { 0x%02X, 0x%02X, 0x%08X } , but type should be between 0x00 "
			                 "and 0x06 inclusive.",
			                 int32_t(entry.value0), entry.type, entry.paramsPtr));

		// The terminating entry is kept too. First bytes 1, 2 and 0xFF give three entries, the
		// last read as -1, and RawSize is then three records.
		if (entry.value0 <= 0)
			break;
	}
}

void ZTextureAnimation::DeclareReferences(const std::string& prefix)
{
	// A list without its own name passes the prefix on, so the params names and declarations build
	// on it.
	const std::string listName = name.empty() ? prefix : name;

	for (const AnimatedMaterial& entry : entries)
	{
		// Null pointers and pointers into other segments are skipped, so only data in this file is
		// read.
		if (entry.paramsPtr == 0 || GetSegmentNumber(entry.paramsPtr) != parent->segment)
			continue;
		const uint32_t offset = Seg2Filespace(entry.paramsPtr, parent->baseAddress);
		// Offsets that are already declared are skipped, so params shared by several entries are
		// made only once.
		if (parent->IsOffsetDeclared(offset))
			continue;

		const auto type = TextureAnimationParamsType(entry.type);
		std::unique_ptr<ZTextureAnimationParams> params;
		switch (type)
		{
		case TextureAnimationParamsType::SingleScroll:
		case TextureAnimationParamsType::DualScroll:
			params = std::make_unique<TextureScrollingParams>(parent);
			params->type = type;
			// SingleScroll reads one layer and DualScroll reads two.
			params->ExtractWithCount(offset, type == TextureAnimationParamsType::SingleScroll ? 1 : 2);
			break;
		case TextureAnimationParamsType::ColorChange:
		case TextureAnimationParamsType::ColorChangeLERP:
		case TextureAnimationParamsType::ColorChangeLagrange:
			params = std::make_unique<TextureColorChangingParams>(parent);
			params->type = type;
			// These kinds take no count, so they set the offset and parse directly instead of
			// using ExtractWithCount.
			params->SetRawDataIndex(offset);
			params->ParseRawData();
			break;
		case TextureAnimationParamsType::TextureCycle:
			params = std::make_unique<TextureCyclingParams>(parent);
			params->type = type;
			params->SetRawDataIndex(offset);
			params->ParseRawData();
			break;
		case TextureAnimationParamsType::Empty:
			// An Empty entry that still has a pointer is reported, and the return ends the whole
			// loop, so entries after it make no params.
			REPORT_RESOURCE_WARNING(
				WarningType::InvalidExtractedData, parent, this, rawDataIndex,
				"TextureAnimationParams entry has empty type (6), but params pointer is not NULL",
				FormatString("Params read { 0x%02X, 0x%02X, 0x%08X } .", int32_t(entry.value0), entry.type,
			                 entry.paramsPtr));
			return;
		}

		// Declared at once, so that a later entry naming the same parameters
		// finds them and makes no second object.
		params->SetName(params->MakeDefaultName(listName));
		// Once named, the params declare themselves using the list's name as prefix, and the file
		// then takes ownership of them.
		params->AddOwnDeclaration(listName, "");
		parent->AddResource(std::move(params));
	}
}

DeclarationRecord* ZTextureAnimation::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	// The item count is the number of entries, terminator included, and the static mode is copied
	// only when a record comes back.
	DeclarationRecord* record = parent->AddArrayDeclaration(rawDataIndex, DeclAlignment(), RawSize(),
	                                                        GetSourceTypeName(), declName, entries.size(), body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZTextureAnimation::RenderBody()
{
	std::string text;
	// Each line reads "\t{ value0, type, name },", where name is the params pointer as text from
	// the Globals pointer names.
	for (const AnimatedMaterial& entry : entries)
		text += FormatString("\t{ %d, %d, %s },\n", int32_t(entry.value0), entry.type,
		                     Globals::singleton->NamePointerText(entry.paramsPtr, parent, "").c_str());
	DropLastCharacter(text);
	return text;
}

std::string ZTextureAnimation::MakeDefaultName(const std::string& prefix) const
{
	// Prefix "scene" at offset 0x1A40 gives sceneTexAnim_001A40.
	return FormatString("%sTexAnim_%06X", prefix.c_str(), rawDataIndex);
}

std::string ZTextureAnimation::GetSourceTypeName() const
{
	return "AnimatedMaterial";
}

ZResourceType ZTextureAnimation::GetResourceType() const
{
	return ZResourceType::TextureAnimation;
}

size_t ZTextureAnimation::RawSize() const
{
	return AnimatedMaterial::kSize * entries.size();
}

// Parameters base

ZTextureAnimationParams::ZTextureAnimationParams(ZFile* nParent) : ZResource(nParent)
{
}

// Does nothing in the base class. Only the scrolling params override it, which is why
// DeclareReferences calls it only for the two scroll types.
void ZTextureAnimationParams::ExtractWithCount([[maybe_unused]] uint32_t offset, [[maybe_unused]] int count)
{
}

ZResourceType ZTextureAnimationParams::GetResourceType() const
{
	// All three params kinds share this resource type.
	return ZResourceType::TextureAnimationParams;
}

// Scrolling

TextureScrollingParams::TextureScrollingParams(ZFile* nParent) : ZTextureAnimationParams(nParent)
{
}

void TextureScrollingParams::ExtractWithCount(uint32_t offset, int count)
{
	rawDataIndex = offset;
	// The count is clamped to at least 1 and at most the number of layer slots, so a count of 0
	// reads one layer and no write goes past the array.
	layerCount = std::clamp(count, 1, int(layers.size()));
	ParseRawData();
}

void TextureScrollingParams::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	for (int32_t i = 0; i < layerCount; i++)
	{
		// Layer i starts 4 * i bytes in, with two signed bytes followed by two unsigned ones.
		// Slots past layerCount are not touched.
		const int64_t offset = int64_t(rawDataIndex) + 4 * i;
		TextureScrollLayer& layer = layers[i];
		layer.value0 = int8_t(ReadUInt8(data, offset));
		layer.value1 = int8_t(ReadUInt8(data, offset + 1));
		layer.value2 = ReadUInt8(data, offset + 2);
		layer.value3 = ReadUInt8(data, offset + 3);
	}
}

DeclarationRecord* TextureScrollingParams::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	// Keeps the static mode a new declaration starts with.
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	// The item count is layerCount.
	return parent->AddArrayDeclaration(rawDataIndex, DeclAlignment(), RawSize(), GetSourceTypeName(), declName,
	                                   layerCount, body);
}

std::string TextureScrollingParams::RenderBody()
{
	std::string text;
	// The signed pair is printed in decimal and the unsigned pair as two-digit hex.
	for (int32_t i = 0; i < layerCount; i++)
		text += FormatString("\t{ %d, %d, 0x%02X, 0x%02X },\n", int32_t(layers[i].value0),
		                     int32_t(layers[i].value1), layers[i].value2, layers[i].value3);
	DropLastCharacter(text);
	return text;
}

std::string TextureScrollingParams::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sTexScrollParams_%06X", prefix.c_str(), rawDataIndex);
}

std::string TextureScrollingParams::GetSourceTypeName() const
{
	return "AnimatedMatTexScrollParams";
}

size_t TextureScrollingParams::RawSize() const
{
	// One layer is 4 bytes and two layers are 8.
	return 4 * size_t(layerCount);
}

// Colour changing

TextureColorChangingParams::TextureColorChangingParams(ZFile* nParent) : ZTextureAnimationParams(nParent)
{
}

uint16_t TextureColorChangingParams::ListLength() const
{
	// ColorChange sizes its arrays by animLength, while the LERP and Lagrange kinds use
	// colorListLength. With animLength 20 and colorListLength 4, ColorChange reads 20 entries and
	// ColorChangeLERP reads 4.
	return type == TextureAnimationParamsType::ColorChange ? animLength : colorListLength;
}

void TextureColorChangingParams::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The header holds animLength at 0 and colorListLength at 2, then the prim, env and frame-data
	// pointers at 4, 8 and 12, which matches the RawSize of 16.
	animLength = ReadUInt16BE(data, rawDataIndex);
	colorListLength = ReadUInt16BE(data, rawDataIndex + 2);
	const uint16_t length = ListLength();
	// Only the length used by this kind must be nonzero.
	if (length == 0)
		RAISE_RESOURCE_ERROR(WarningType::Always, parent, this, rawDataIndex, "color list length cannot be 0", "");

	primColorsPtr = ReadUInt32BE(data, rawDataIndex + 4);
	envColorsPtr = ReadUInt32BE(data, rawDataIndex + 8);
	frameDataPtr = ReadUInt32BE(data, rawDataIndex + 12);

	// Cleared so that a second parse replaces the arrays, and a null pointer leaves its array
	// empty.
	primColors.clear();
	envColors.clear();
	frameData.clear();
	if (primColorsPtr != 0)
	{
		const int64_t start = Seg2Filespace(primColorsPtr, parent->baseAddress);
		// Prim colours are 5 bytes each, env colours 4 bytes, and frame values big-endian u16.
		// With a length of 4, the three ranges are 20, 16 and 8 bytes, and each range is checked
		// before anything is copied.
		RequireDataRange(data, start, uint64_t(length) * 5);
		primColors.resize(length);
		for (size_t i = 0; i < length; i++)
			std::copy_n(data.begin() + start + 5 * i, 5, primColors[i].bytes.begin());
	}
	if (envColorsPtr != 0)
	{
		const int64_t start = Seg2Filespace(envColorsPtr, parent->baseAddress);
		RequireDataRange(data, start, uint64_t(length) * 4);
		envColors.resize(length);
		for (size_t i = 0; i < length; i++)
			std::copy_n(data.begin() + start + 4 * i, 4, envColors[i].bytes.begin());
	}
	if (frameDataPtr != 0)
	{
		const int64_t start = Seg2Filespace(frameDataPtr, parent->baseAddress);
		RequireDataRange(data, start, uint64_t(length) * 2);
		frameData.reserve(length);
		for (size_t i = 0; i < length; i++)
			frameData.push_back(ReadUInt16BE(data, start + 2 * i));
	}
}

void TextureColorChangingParams::DeclareReferences([[maybe_unused]] const std::string& prefix)
{
	// Array names start with the input file name rather than the prefix, followed by the array
	// kind and the offset in six hex digits.
	const std::string fileName = parent->GetInputFileName();
	const uint16_t length = ListLength();

	if (primColorsPtr != 0)
	{
		std::string body;
		for (const F3DPrimColor& color : primColors)
			body += FormatString("\t{ %d, %d, %d, %d, %d },\n", color.bytes[0], color.bytes[1], color.bytes[2],
			                     color.bytes[3], color.bytes[4]);
		DropLastCharacter(body);
		const uint32_t offset = Seg2Filespace(primColorsPtr, parent->baseAddress);
		// All three declarations use length as the item count and length times the element size as
		// the byte size.
		parent->AddArrayDeclaration(offset, DeclAlign::Default, 5 * uint64_t(length), "F3DPrimColor",
		                            FormatString("%sTexColorChangingPrimColors_%06X", fileName.c_str(), offset),
		                            length, body);
	}
	if (envColorsPtr != 0)
	{
		std::string body;
		for (const F3DEnvColor& color : envColors)
			body += FormatString("\t{ %d, %d, %d, %d },\n", color.bytes[0], color.bytes[1], color.bytes[2],
			                     color.bytes[3]);
		DropLastCharacter(body);
		const uint32_t offset = Seg2Filespace(envColorsPtr, parent->baseAddress);
		parent->AddArrayDeclaration(offset, DeclAlign::Default, 4 * uint64_t(length), "F3DEnvColor",
		                            FormatString("%sTexColorChangingEnvColors_%06X", fileName.c_str(), offset),
		                            length, body);
	}
	if (frameDataPtr != 0)
	{
		// The frame data goes on a single line: the values 1 and 2 give "\t1, 2," once the
		// trailing space is dropped.
		std::string body = "\t";
		for (uint16_t value : frameData)
			body += FormatString("%d, ", value);
		DropLastCharacter(body);
		const uint32_t offset = Seg2Filespace(frameDataPtr, parent->baseAddress);
		parent->AddArrayDeclaration(offset, DeclAlign::Default, 2 * uint64_t(length), "u16",
		                            FormatString("%sTexColorChangingFrameData_%06X", fileName.c_str(), offset),
		                            length, body);
	}
}

std::string TextureColorChangingParams::RenderBody()
{
	Globals& globals = *Globals::singleton;
	// The block starts and ends with a newline and puts all five fields on one indented line.
	return FormatString("\n    %d, %d, %s, %s, %s,\n", animLength, colorListLength,
	                    globals.NamePointerText(primColorsPtr, parent, "").c_str(),
	                    globals.NamePointerText(envColorsPtr, parent, "").c_str(),
	                    globals.NamePointerText(frameDataPtr, parent, "").c_str());
}

std::string TextureColorChangingParams::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sColorParams_%06X", prefix.c_str(), rawDataIndex);
}

std::string TextureColorChangingParams::GetSourceTypeName() const
{
	return "AnimatedMatColorParams";
}

size_t TextureColorChangingParams::RawSize() const
{
	return 16;
}

// Texture cycling

TextureCyclingParams::TextureCyclingParams(ZFile* nParent) : ZTextureAnimationParams(nParent)
{
}

void TextureCyclingParams::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// The header holds cycleLength at 0, texturesPtr at 4 and textureIndicesPtr at 8; bytes 2 and
	// 3 are not read.
	cycleLength = ReadUInt16BE(data, rawDataIndex);
	if (cycleLength == 0)
		RAISE_RESOURCE_ERROR(WarningType::Always, parent, this, rawDataIndex, "cycle length cannot be 0", "");

	texturesPtr = ReadUInt32BE(data, rawDataIndex + 4);
	textureIndicesPtr = ReadUInt32BE(data, rawDataIndex + 8);

	const int64_t indicesStart = Seg2Filespace(textureIndicesPtr, parent->baseAddress);
	// The index array holds one byte per frame, cycleLength bytes in all.
	RequireDataRange(data, indicesStart, cycleLength);
	textureIndices.assign(data.begin() + indicesStart, data.begin() + indicesStart + cycleLength);
	// The largest index decides how many texture addresses are read. Indices 0, 2, 1, 2 have a
	// largest of 2, so 3 addresses, or 12 bytes, are checked and read.
	const uint8_t largest = *std::max_element(textureIndices.begin(), textureIndices.end());

	const int64_t texturesStart = Seg2Filespace(texturesPtr, parent->baseAddress);
	const size_t textureCount = size_t(largest) + 1;
	RequireDataRange(data, texturesStart, 4 * uint64_t(textureCount));
	textures.clear();
	textures.reserve(textureCount);
	for (size_t i = 0; i < textureCount; i++)
		textures.push_back(ReadUInt32BE(data, texturesStart + 4 * int64_t(i)));
}

void TextureCyclingParams::DeclareReferences([[maybe_unused]] const std::string& prefix)
{
	const std::string fileName = parent->GetInputFileName();

	if (texturesPtr != 0)
	{
		const uint32_t offset = Seg2Filespace(texturesPtr, parent->baseAddress);
		const std::string arrayName = FormatString("%sTexCycleTexPtrs_%06X", fileName.c_str(), offset);
		// Blocks sharing one texture array read the same addresses from it: the
		// block that declared the array first has already reported its unknown
		// ones, so only entries past its count are reported again.
		const DeclarationRecord* earlier = parent->FindDeclaration(offset);
		// If an earlier block declared this array with 3 entries, a block reading 5 reports only
		// entries 3 and 4.
		const size_t reported = earlier != nullptr && earlier->name == arrayName ? earlier->arrayItemCount : 0;
		std::string body;
		for (size_t i = 0; i < textures.size(); i++)
		{
			const uint32_t address = textures[i];
			std::string textureName;
			// textureName is filled even when no symbol is found. It is then written into the line
			// and used as the address in the warning.
			const bool found = Globals::singleton->NamePointer(address, parent, "", textureName,
			                                                   parent->workerId);
			std::string comment;
			if (!found)
				comment = " // Raw pointer, declare texture in XML to use proper symbol";
			if (!found && i >= reported)
			{
				REPORT_RESOURCE_WARNING(
					WarningType::HardcodedPointer, parent, this, offset,
					FormatString("TexCycle texture array declared here points to unknown texture at address %s",
				                 textureName.c_str()),
					"Please declare the texture in the XML to use the proper symbol.");
			}
			// Each line is "\tname,", followed by the raw-pointer note when the address has no
			// symbol.
			body += FormatString("\t%s,%s\n", textureName.c_str(), comment.c_str());
		}
		DropLastCharacter(body);
		// The byte size is 4 per address, and the item count is the number of addresses read,
		// which is the largest index plus one.
		parent->AddArrayDeclaration(offset, DeclAlign::Default, 4 * uint64_t(textures.size()), "TexturePtr",
		                            arrayName, textures.size(), body);
	}
	if (textureIndicesPtr != 0)
	{
		const uint32_t offset = Seg2Filespace(textureIndicesPtr, parent->baseAddress);
		std::string body = "\t";
		for (uint8_t index : textureIndices)
			body += FormatString("%d, ", index);
		DropLastCharacter(body);
		// The indices array is declared as cycleLength bytes and cycleLength items.
		parent->AddArrayDeclaration(offset, DeclAlign::Default, cycleLength, "u8",
		                            FormatString("%sTexCycleTexIndices_%06X", fileName.c_str(), offset),
		                            cycleLength, body);
	}
}

std::string TextureCyclingParams::RenderBody()
{
	Globals& globals = *Globals::singleton;
	// The fields are cycleLength followed by the names of the texture and index arrays.
	return FormatString("\n    %d, %s, %s,\n", cycleLength,
	                    globals.NamePointerText(texturesPtr, parent, "").c_str(),
	                    globals.NamePointerText(textureIndicesPtr, parent, "").c_str());
}

std::string TextureCyclingParams::MakeDefaultName(const std::string& prefix) const
{
	return FormatString("%sTexCycleParams_%06X", prefix.c_str(), rawDataIndex);
}

std::string TextureCyclingParams::GetSourceTypeName() const
{
	return "AnimatedMatTexCycleParams";
}

size_t TextureCyclingParams::RawSize() const
{
	return 12;
}

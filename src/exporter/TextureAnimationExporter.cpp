/*
 * Writes a texture animation: an entry count, then for each entry a byte, a 16-bit type, and a
 * record whose form the type chooses. The parameters are resources of the same file at each
 * entry's pointer. Missing ones are reported to a log and replaced by a record of the same form
 * filled with zeros. Cycled textures become archive paths under the animation's folder. Each call
 * uses its own log.
 */
#include "exporter/TextureAnimationExporter.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/ArchivePaths.h"
#include "exporter/ExportErrorLog.h"
#include "scenes/ZTextureAnimation.h"

namespace
{
// The archive path of a cycled texture: its symbol or the resource at its
// offset, under the animation's folder; "" when neither exists.
std::string TexturePath(ZTextureAnimation& animation, uint32_t textureAddress, ExportErrorLog& log)
{
	ZFile* file = animation.parent;
	const uint32_t offset = textureAddress & 0xFFFFFF;
	std::string name;
	// The symbol lookup comes first; the resource at the offset is only a fallback, and when both
	// fail the texture becomes "" after an error.
	if (!Globals::singleton->NamePointer(offset, file, "", name, file->workerId, true))
	{
		const ZResource* resource = file->FindResource(offset);
		if (resource == nullptr)
		{
			log.Error("Texture not found: 0x{:X}", textureAddress);
			return "";
		}
		name = resource->GetName();
	}
	// Both kinds of name lose their address sign before they are joined to the animation's folder.
	return GetResourcePath(&animation, WithoutAddressSign(name));
}

// The parameters of an entry, when the file has some of the expected class
// at the entry's address.
template <typename T>
T* FindParams(ZTextureAnimation& animation, const AnimatedMaterial& entry, ExportErrorLog& log)
{
	ZFile* file = animation.parent;
	// The segmented pointer is turned into an offset of this file. A resource of another class at
	// that offset fails the cast and counts as missing.
	T* params = dynamic_cast<T*>(file->FindResource(Seg2Filespace(entry.paramsPtr, file->baseAddress)));
	if (params == nullptr)
		log.Error("Texture animation '{}': no parameters of type {} at 0x{:08X}; an empty record is written",
		          animation.GetName(), entry.type, entry.paramsPtr);
	return params;
}

void WriteLayer(BinaryStreamWriter& writer, const TextureScrollLayer& layer)
{
	// The first two fields are narrowed to 8 bits; each layer takes 4 bytes.
	writer.WriteU8(uint8_t(layer.value0));
	writer.WriteU8(uint8_t(layer.value1));
	writer.WriteU8(layer.value2);
	writer.WriteU8(layer.value3);
}

// Entries without parameters still get a record of their type's shape, with
// every count 0, so that the entries after them are read where they lie.
void WriteScrolling(BinaryStreamWriter& writer, ZTextureAnimation& animation, const AnimatedMaterial& entry,
                    ExportErrorLog& log)
{
	const TextureScrollingParams* params = FindParams<TextureScrollingParams>(animation, entry, log);
	if (params == nullptr)
	{
		// The zero record takes 4 bytes for SingleScroll and 8 for DualScroll.
		const int layers = entry.type == int32_t(TextureAnimationParamsType::SingleScroll) ? 1 : 2;
		for (int i = 0; i < layers; i++)
			WriteLayer(writer, TextureScrollLayer{});
		return;
	}
	WriteLayer(writer, params->layers[0]);
	// With parameters, the second layer is written only when the parameters say there are two.
	if (params->layerCount == 2)
		WriteLayer(writer, params->layers[1]);
}

void WriteColorChanging(BinaryStreamWriter& writer, ZTextureAnimation& animation, const AnimatedMaterial& entry,
                        ExportErrorLog& log)
{
	const TextureColorChangingParams* params = FindParams<TextureColorChangingParams>(animation, entry, log);
	if (params == nullptr)
	{
		// Five zeros: the two lengths and the three list counts, each 0, so no list data follows.
		for (int i = 0; i < 5; i++)
			writer.WriteU16(0);
		return;
	}
	writer.WriteU16(params->animLength);
	writer.WriteU16(params->colorListLength);

	// The frame data comes first, although its address is the last.
	writer.WriteU16(params->frameDataPtr != 0 ? uint16_t(params->frameData.size()) : 0);
	if (params->frameDataPtr != 0)
		for (uint16_t value : params->frameData)
			writer.WriteU16(value);
	// A list is counted as 0 when its pointer is 0, even if the list holds values, and then none
	// of its bytes are written.
	writer.WriteU16(params->primColorsPtr != 0 ? uint16_t(params->primColors.size()) : 0);
	if (params->primColorsPtr != 0)
		for (const F3DPrimColor& color : params->primColors)
			writer.WriteBytes(color.bytes.data(), color.bytes.size());
	writer.WriteU16(params->envColorsPtr != 0 ? uint16_t(params->envColors.size()) : 0);
	if (params->envColorsPtr != 0)
		for (const F3DEnvColor& color : params->envColors)
			writer.WriteBytes(color.bytes.data(), color.bytes.size());
}

void WriteCycling(BinaryStreamWriter& writer, ZTextureAnimation& animation, const AnimatedMaterial& entry,
                  ExportErrorLog& log)
{
	const TextureCyclingParams* params = FindParams<TextureCyclingParams>(animation, entry, log);
	if (params == nullptr)
	{
		// A zero cycle length and a zero texture count; no index bytes follow.
		writer.WriteU16(0);
		writer.WriteU32(0);
		return;
	}
	writer.WriteU16(params->cycleLength);
	writer.WriteU32(uint32_t(params->textures.size()));
	for (uint32_t address : params->textures)
		writer.WriteString(TexturePath(animation, address, log));
	// The index bytes are written as they are, with no count in front of them.
	writer.WriteBytes(params->textureIndices.data(), params->textureIndices.size());
}
}  // namespace

void BRXExporter_TextureAnimation::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                                 BinaryStreamWriter* writer)
{
	ZTextureAnimation& animation = RequireClass<ZTextureAnimation>(res, "a texture animation");
	WriteResourceHeader(res, outPath, writer, TypeCode::TextureAnimation, 0);

	// The log lives only for this resource's entries.
	ExportErrorLog log;
	writer->WriteU32(uint32_t(animation.entries.size()));
	for (const AnimatedMaterial& entry : animation.entries)
	{
		writer->WriteU8(uint8_t(entry.value0));
		writer->WriteU16(uint16_t(entry.type));
		// Types outside the listed cases write nothing after the type.
		switch (TextureAnimationParamsType(entry.type))
		{
		case TextureAnimationParamsType::SingleScroll:
		case TextureAnimationParamsType::DualScroll: WriteScrolling(*writer, animation, entry, log); break;
		case TextureAnimationParamsType::ColorChange:
		case TextureAnimationParamsType::ColorChangeLERP:
		case TextureAnimationParamsType::ColorChangeLagrange:
			WriteColorChanging(*writer, animation, entry, log);
			break;
		case TextureAnimationParamsType::TextureCycle: WriteCycling(*writer, animation, entry, log); break;
		// An Empty entry still writes a 32-bit zero as its record.
		case TextureAnimationParamsType::Empty: writer->WriteU32(0); break;
		}
	}
}

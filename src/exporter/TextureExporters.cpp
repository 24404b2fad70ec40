#include "exporter/TextureExporters.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/Stream.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "resources/ZBackground.h"
#include "resources/ZTexture.h"

void BRXExporter_Texture::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                        BinaryStreamWriter* writer)
{
	ZTexture* texture = &RequireClass<ZTexture>(res, "a texture");

	WriteResourceHeader(res, outPath, writer, TypeCode::Texture, 0);
	const size_t size = texture->RawSize();
	writer->WriteU32(static_cast<uint32_t>(texture->GetFormat()));
	writer->WriteU32(texture->GetPixelWidth());
	writer->WriteU32(texture->GetPixelHeight());
	writer->WriteU32(static_cast<uint32_t>(size));
	if (texture->parent == nullptr)
		return;

	// Reached only when the texture's own size check was lowered to a warning.
	const std::vector<uint8_t>& data = texture->parent->GetFileBytes();
	const uint64_t offset = texture->GetRawDataIndex();
	if (!DataHasRange(data.size(), static_cast<int64_t>(offset), size))
	{
		// A size too large for 64 bits is reported as the largest there is.
		const uint64_t end = size > UINT64_MAX - offset ? UINT64_MAX : offset + size;
		RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, texture->parent, texture, texture->GetRawDataIndex(),
		                     FormatString("texture data 0x%06llX to 0x%06llX lies past the end of the file (0x%06zX bytes)",
		                                  static_cast<unsigned long long>(offset), static_cast<unsigned long long>(end),
		                                  data.size()),
		                     "");
	}
	writer->WriteBytes(std::span(data).subspan(offset, size));
}

void BRXExporter_Background::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                           BinaryStreamWriter* writer)
{
	ZBackground* background = &RequireClass<ZBackground>(res, "a background");

	WriteResourceHeader(res, outPath, writer, TypeCode::Background, 0);
	const size_t size = background->RawSize();
	writer->WriteU32(static_cast<uint32_t>(size));

	// The port reads a whole screen buffer; the JPEG is usually shorter and
	// the bytes after it in the file come along. Past the file's end: zeros.
	std::span<const uint8_t> source = background->GetJpegData();
	size_t start = 0;
	if (background->parent != nullptr)
	{
		source = background->parent->GetFileBytes();
		start = std::min<size_t>(background->GetRawDataIndex(), source.size());
	}
	const size_t available = std::min(size, source.size() - start);
	writer->WriteBytes(source.subspan(start, available));
	if (available < size)
		writer->WriteBytes(std::vector<uint8_t>(size - available, 0));
}

/*
 * Writes a blob as the resource header, its declared size and then its bytes.
 */
#include "exporter/BlobExporter.h"

#include <span>

#include "core/ByteReaders.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "resources/ZBlob.h"

void BRXExporter_Blob::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                     BinaryStreamWriter* writer)
{
	const ZBlob* blob = &RequireClass<ZBlob>(res, "a blob");

	WriteResourceHeader(res, outPath, writer, TypeCode::Blob, 0);
	writer->WriteU32(uint32_t(blob->declaredSize));
	// A blob without a parent file writes its own buffer. A blob from a file writes declaredSize
	// bytes from the file, starting at the blob's offset, after RequireDataRange has checked that
	// range.
	if (blob->parent == nullptr)
	{
		writer->WriteBytes(blob->bytes);
		return;
	}
	const std::vector<uint8_t>& data = blob->parent->GetFileBytes();
	RequireDataRange(data, blob->GetRawDataIndex(), blob->declaredSize);
	writer->WriteBytes(std::span(data).subspan(blob->GetRawDataIndex(), blob->declaredSize));
}

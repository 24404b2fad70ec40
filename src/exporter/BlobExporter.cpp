#include "exporter/BlobExporter.h"

#include <span>
#include <stdexcept>

#include "core/ByteReaders.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "resources/ZBlob.h"

void BRXExporter_Blob::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                     BinaryStreamWriter* writer)
{
	ZBlob* blob = dynamic_cast<ZBlob*>(res);
	if (blob == nullptr)
		throw std::logic_error("the blob exporter was given a resource that is not a blob");

	WriteResourceHeader(res, outPath, writer, TypeCode::Blob, 0);
	writer->WriteU32(uint32_t(blob->declaredSize));
	if (blob->parent == nullptr)
	{
		writer->WriteBytes(blob->bytes);
		return;
	}
	const std::vector<uint8_t>& data = blob->parent->GetFileBytes();
	RequireDataRange(data, blob->GetRawDataIndex(), blob->declaredSize);
	writer->WriteBytes(std::span(data).subspan(blob->GetRawDataIndex(), blob->declaredSize));
}

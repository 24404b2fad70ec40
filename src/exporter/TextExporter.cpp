/*
 * Writes a title-A message table: a count, then for each message its id, two text-box bytes, and
 * the text as a 32-bit byte length followed by those bytes.
 */
#include "exporter/TextExporter.h"

#include "core/Stream.h"
#include "resources/ZText.h"

void BRXExporter_Text::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                     BinaryStreamWriter* writer)
{
	const ZText* text = &RequireClass<ZText>(res, "a title-A message table");

	WriteResourceHeader(res, outPath, writer, TypeCode::Text, 0);
	writer->WriteU32(uint32_t(text->messages.size()));
	for (const TextMessageRecord& message : text->messages)
	{
		writer->WriteU16(message.id);
		writer->WriteU8(message.textboxType);
		writer->WriteU8(message.textboxYPos);
		// The length counts bytes, e.g. 12 bytes of text are written as 12 followed by the 12
		// bytes.
		writer->WriteU32(uint32_t(message.msg.size()));
		writer->WriteBytes(message.msg);
	}
}

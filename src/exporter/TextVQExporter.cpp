/*
 * Writes a title-B message table: a count, then for each message its id, two text-box bytes, four
 * 16-bit fields, and the text as a 32-bit byte length followed by its bytes.
 */
#include "exporter/TextVQExporter.h"

#include "core/Stream.h"
#include "resources/ZTextVQ.h"

void BRXExporter_TextVQ::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                       BinaryStreamWriter* writer)
{
	const ZTextVQ* text = &RequireClass<ZTextVQ>(res, "a title-B message table");

	WriteResourceHeader(res, outPath, writer, TypeCode::TextVQ, 0);
	writer->WriteU32(uint32_t(text->messages.size()));
	for (const TextMessageRecordVQ& message : text->messages)
	{
		writer->WriteU16(message.id);
		writer->WriteU8(message.textboxType);
		writer->WriteU8(message.textboxYPos);
		// These four fields come before the text in every message, 0 or not.
		writer->WriteU16(message.icon);
		writer->WriteU16(message.nextMessageId);
		writer->WriteU16(message.firstPrice);
		writer->WriteU16(message.secondPrice);
		writer->WriteU32(uint32_t(message.msg.size()));
		writer->WriteBytes(message.msg);
	}
}

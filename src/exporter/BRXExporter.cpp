/*
 * Keeps the type-code-to-version table in the shared exporter state and writes the 64-byte header
 * that starts each binary resource file. The header's version field at offset 20 is looked up in
 * that table; codes without an entry write 0.
 */
#include "exporter/BRXExporter.h"

#include "core/Stream.h"
#include "exporter/ExporterState.h"

std::map<uint32_t, uint32_t>& ResourceVersionTable()
{
	return ExporterState::Get().resourceVersionTable;
}

void InitResourceVersionTable()
{
	std::map<uint32_t, uint32_t>& table = ResourceVersionTable();
	table.clear();
	// Every listed code maps to 0. The list decides which codes have entries, and clear() drops
	// any entries left from an earlier registration.
	for (uint32_t code :
	     {TypeCode::Animation, TypeCode::Texture, TypeCode::PlayerAnimation, TypeCode::DisplayList, TypeCode::Room,
	      TypeCode::Collision, TypeCode::Skeleton, TypeCode::SkeletonLimb, TypeCode::Matrix, TypeCode::Path,
	      TypeCode::Vertex, TypeCode::Cutscene, TypeCode::Array, TypeCode::Text, TypeCode::Blob})
		table[code] = 0;
}

void BRXExporter::WriteResourceHeader(ZResource*, const std::filesystem::path&, BinaryStreamWriter* writer,
                                      uint32_t typeCode, uint32_t version)
{
	for (int i = 0; i < 4; i++)
		writer->WriteU8(0);
	writer->WriteU32(typeCode);
	writer->WriteU32(version);
	writer->WriteU64(0xDEADBEEFDEADBEEFull);

	// A lookup that adds nothing to the table.
	const std::map<uint32_t, uint32_t>& table = ResourceVersionTable();
	const auto found = table.find(typeCode);
	writer->WriteU32(found == table.end() ? 0 : found->second);

	writer->WriteU64(0);
	writer->WriteU32(0);
	// The fields so far take 36 bytes (4+4+4+8+4+8+4), so seven more u32 zeros reach 64. The loop
	// counts from the stream start, so the header must be the first thing written.
	while (writer->GetPosition() < kResourceHeaderSize)
		writer->WriteU32(0);
}

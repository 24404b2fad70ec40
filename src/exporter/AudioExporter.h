#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "exporter/BRXExporter.h"

struct AudioSample;
struct AudioTableRecord;

// QAUD: the header alone. Every sample (QSMP), soundfont (QSFT) and sequence
// (QSEQ) becomes an archive file of its own, or an XML document with a raw
// data file when "-oxml" asks for that kind.
class BRXExporter_Audio : public BRXExporter
{
public:
	void WriteResource(ZResource* res, const std::filesystem::path& outPath, BinaryStreamWriter* writer) override;
};

// The bits of "-oxml" that turn a kind of audio file into XML documents.
namespace AudioXmlBits
{
inline constexpr int32_t SoundFonts = 1;
inline constexpr int32_t Samples = 2;
inline constexpr int32_t Sequences = 4;
}  // namespace AudioXmlBits

// The binary files' bodies, behind their 64-byte headers.
void WriteSampleBody(BinaryStreamWriter& writer, const AudioSample& sample);
void WriteSoundFontBody(BinaryStreamWriter& writer, uint32_t index, const AudioTableRecord& font);
void WriteSequenceBody(BinaryStreamWriter& writer, uint32_t index, const AudioTableRecord& entry,
                       std::span<const uint8_t> bytes, const std::vector<uint32_t>& fontIds);

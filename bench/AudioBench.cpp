/*
 * Times two stages of audio extraction on one set of synthetic buffers built by AudioFiles.
 * ParseAudio hands a ZAudio an XML element that names the table offsets, then the code, bank,
 * table and sequence buffers. BM_AudioSoundFontBodies parses once and times only
 * WriteSoundFontBody over every entry of fontTable. The buffers are built once per benchmark and
 * only read afterwards, so every iteration sees the same input.
 */
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Stream.h"
#include "exporter/AudioExporter.h"
#include "resources/ZAudio.h"

namespace
{
// Writes value big-endian, so 0x12345678 becomes the bytes 12 34 56 78. The vector grows first
// when needed, and the gap it opens is zero-filled, which is how bank is built up without a preset
// size.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
	if (bytes.size() < at + 4)
		bytes.resize(at + 4);
	for (int i = 0; i < 4; i++)
		bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

// 32 soundfonts of 64 instruments each, all playing the same 16 samples of
// 64 KiB with books of 2 x 8 pages: the game's shape, where a few samples
// serve many instruments.
struct AudioFiles
{
	// code holds the sound font table at 0x10 and the sample bank table at 0x600, matching the XML
	// in ParseAudio; the sequence table at 0x400 stays all zero.
	std::vector<uint8_t> code = std::vector<uint8_t>(0x1000);
	// table holds 16 regions of 0x10000 bytes, one per sample, each found by the offset s *
	// 0x10000 in its header; seq stays empty.
	std::vector<uint8_t> bank, table = std::vector<uint8_t>(16 * 0x10000, 0x33), seq;

	AudioFiles()
	{
		constexpr uint32_t fonts = 32, instruments = 64, samples = 16, fontSize = 0x2000;
		// The second byte of the font table holds its entry count, 32; the entries start 16 bytes
		// later, 16 bytes apart.
		code[0x10 + 1] = fonts;
		code[0x600 + 1] = 1;
		for (uint32_t f = 0; f < fonts; f++)
		{
			const uint32_t font = f * fontSize;
			PutU32(code, 0x10 + 16 + 16 * f, font);
			// The top byte of each entry's last word carries the instrument count, 64.
			PutU32(code, 0x10 + 16 + 16 * f + 12, instruments << 24);
			PutU32(bank, font + 0x110, 0xFFFF0000);  // envelope
			for (uint32_t s = 0; s < samples; s++)
			{
				const uint32_t header = 0x120 + 0x80 * s;
				PutU32(bank, font + header, 0x10000);
				PutU32(bank, font + header + 4, s * 0x10000);
				// Each 0x80-byte sample header points 16 and 32 bytes into itself; the words at
				// +32 and +36 hold the 2 and 8 of the books described above.
				PutU32(bank, font + header + 8, header + 16);
				PutU32(bank, font + header + 12, header + 32);
				PutU32(bank, font + header + 32, 2);
				PutU32(bank, font + header + 36, 8);
			}
			for (uint32_t i = 0; i < instruments; i++)
			{
				const uint32_t at = 0xA20 + 32 * i;
				PutU32(bank, font + 8 + 4 * i, at);
				PutU32(bank, font + at, 0x00007F00);
				PutU32(bank, font + at + 4, 0x110);
				// Instrument i uses sample headers i % 16 and (i + 1) % 16, so instrument 17 uses
				// samples 1 and 2. Each sample is named by eight instruments per font, 256 times
				// across the 32 fonts.
				PutU32(bank, font + at + 8, 0x120 + 0x80 * (i % samples));
				PutU32(bank, font + at + 16, 0x120 + 0x80 * ((i + 1) % samples));
			}
			// Pads every font to exactly 0x2000 bytes so the next font starts at f * fontSize. Its
			// last instrument ends at 0x1214, well inside.
			bank.resize(font + fontSize);
		}
	}
};

std::unique_ptr<ZAudio> ParseAudio(const AudioFiles& files, tinyxml2::XMLDocument& doc)
{
	doc.Parse("<Audio Name=\"a\" SoundFontTableOffset=\"0x10\" SequenceTableOffset=\"0x400\" "
	          "SampleBankTableOffset=\"0x600\" SequenceFontTableOffset=\"0x700\"/>");
	// The ZAudio is built without a parent file; everything it reads comes from the four buffers.
	auto audio = std::make_unique<ZAudio>(nullptr);
	audio->ParseXML(doc.FirstChildElement());
	audio->ParseAudioData(files.code, files.bank, files.table, files.seq);
	return audio;
}
}  // namespace

// Reading every soundfont: each sample is read once however many
// instruments use it.
static void BM_AudioParseSharedSamples(benchmark::State& state)
{
	const AudioFiles files;
	tinyxml2::XMLDocument doc;
	for (auto _ : state)
		benchmark::DoNotOptimize(ParseAudio(files, doc));
}
BENCHMARK(BM_AudioParseSharedSamples);

// Writing the soundfont bodies, whose sample references are texts.
static void BM_AudioSoundFontBodies(benchmark::State& state)
{
	const AudioFiles files;
	tinyxml2::XMLDocument doc;
	// Parsing happens once, outside the timed loop, so only the writes are measured.
	const std::unique_ptr<ZAudio> audio = ParseAudio(files, doc);
	for (auto _ : state)
	{
		for (size_t i = 0; i < audio->fontTable.size(); i++)
		{
			// Each font gets a fresh, empty stream, so every write starts at position zero.
			BinaryStreamWriter writer(std::make_shared<MemoryStream>());
			WriteSoundFontBody(writer, uint32_t(i), audio->fontTable[i]);
			benchmark::DoNotOptimize(writer.GetPosition());
		}
	}
}
BENCHMARK(BM_AudioSoundFontBodies);

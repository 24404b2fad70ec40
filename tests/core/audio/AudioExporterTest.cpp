/*
 * Tests the audio exporter's binary bodies, generated names and XML documents against exact
 * expected output. Body runs a writer callback over an in-memory stream and returns the bytes
 * written, and Cat and Text assemble the expected byte runs. Each body test therefore compares
 * whole buffers byte for byte, while the name, word and document tests compare strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "exporter/AudioExporter.h"
#include "exporter/AudioNames.h"
#include "exporter/AudioXmlDocuments.h"
#include "resources/ZAudio.h"

namespace
{
template <typename Fill>
std::vector<uint8_t> Body(Fill&& fill)
{
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	fill(writer);
	return stream->CopyBuffer();
}

// String bytes with no terminator, matching the length-prefixed strings the bodies write.
std::vector<uint8_t> Text(const std::string& text)
{
	return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
	std::vector<uint8_t> out;
	for (const auto& part : parts)
		out.insert(out.end(), part.begin(), part.end());
	return out;
}

AudioSample MakeSample(uint8_t bank, uint32_t address, const std::string& name = "")
{
	AudioSample sample;
	sample.bankIndex = bank;
	sample.address = address;
	sample.name = name;
	return sample;
}

TEST(AudioNames, UnlabelledSampleIsNamedByBankAndAddress)
{
	const AudioSample unnamed = MakeSample(1, 0x1A2B0);
	// An unnamed sample is named by its bank and its address as eight hex digits.
	EXPECT_EQ(SampleName(unnamed), "samples/sample_1_0001A2B0");
	EXPECT_EQ(RawSampleName(unnamed), "samples/sample_1_0001A2B0_RAW");
	EXPECT_EQ(SampleReference(&unnamed), "audio/samples/sample_1_0001A2B0_META");
	// The cast binds the temporary to a const reference so its address can be taken; it lives to
	// the end of the full expression.
	EXPECT_EQ(SampleReference(&static_cast<const AudioSample&>(MakeSample(0, 0, "Piano"))),
	          "audio/samples/Piano_META");
	EXPECT_EQ(SampleReference(nullptr), "");
}

TEST(AudioBodies, DrumWithoutSampleAndMissingSoundsWriteTheirShortForms)
{
	AudioSample piano = MakeSample(0, 0, "P");
	AudioTableRecord font;
	font.medium = 2;
	font.cachePolicy = 3;
	font.data1 = 0x0102;
	font.data2 = 0x0101;
	font.data3 = 1;
	DrumRecord drum;
	drum.releaseRate = 5;
	drum.tuning = 1.5f;  // written although the drum has no sample
	font.drums.push_back(drum);
	InstrumentRecord instrument;
	instrument.isValid = true;
	instrument.normalRangeHi = 127;
	const std::vector<EnvelopePoint> envelope = {{-1, 2}};
	instrument.envelope = envelope;
	instrument.normalNotesSound = TunedSampleRef{&piano, 2.0f};
	font.instruments.push_back(instrument);
	font.soundEffects.push_back(std::nullopt);

	// Numbers are little-endian, e.g. data1 0x0102 as 02 01 and tuning 1.5f as 00 00 C0 3F; a
	// string is a 32-bit length (20 for the reference) followed by its bytes.
	const std::vector<uint8_t> expected = Cat({
		{7, 0, 0, 0, 2, 3, 0x02, 0x01, 0x01, 0x01, 0x01, 0x00},  // index, medium, policy, data1-3
		{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},  // one drum, one instrument, one effect
		{5, 0, 0, 0, 0, 0, 0},  // drum: rates, no envelope points
		{0, 0, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F},  // no sample, empty reference, tuning 1.5
		{1, 0, 0, 127, 0, 1, 0, 0, 0, 0xFF, 0xFF, 2, 0},  // instrument and its one envelope point
		{0},  // no low-notes sound
		{1, 1, 20, 0, 0, 0}, Text("audio/samples/P_META"),
		{0, 0, 0, 0x40},  // normal-notes sound, tuning 2.0
		{0},  // no high-notes sound
		{0},  // empty effect slot
	});
	EXPECT_EQ(Body([&](BinaryStreamWriter& w) { WriteSoundFontBody(w, 7, font); }), expected);
}

TEST(AudioBodies, SampleWithoutLoopStatesAndSequenceIndexByte)
{
	AudioSample sample = MakeSample(0, 0);
	sample.codec = 1;
	sample.relocated = 1;
	const std::vector<uint8_t> data = {0xAA, 0xBB};
	sample.data = data;
	sample.loop = {3, 4, 0, {}};
	sample.book = {1, 1, {1, -1, 0, 0, 0, 0, 0, 2}};
	// Codec, medium, bit26 and relocated are single bytes, then come the 32-bit size and the data;
	// the book writes its order, its predictor count and the length 8 before its values, with -1
	// as FF FF.
	EXPECT_EQ(Body([&](BinaryStreamWriter& w) { WriteSampleBody(w, sample); }),
	          Cat({{1, 0, 0, 1, 2, 0, 0, 0, 0xAA, 0xBB},
	               {3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // count 0: no states
	               {1, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0},
	               {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}}));

	AudioTableRecord entry;
	entry.medium = 1;
	entry.cachePolicy = 2;
	// Index 0x1FF is written as the one byte 0xFF and font id 0x104 as 4, so only each low byte is
	// kept; the font list is a 32-bit count of 2 and then one byte per id.
	EXPECT_EQ(Body([&](BinaryStreamWriter& w) { WriteSequenceBody(w, 0x1FF, entry, std::vector<uint8_t>{5}, {3, 0x104}); }),
	          (std::vector<uint8_t>{1, 0, 0, 0, 5, 0xFF, 1, 2, 2, 0, 0, 0, 3, 4}));
}

TEST(AudioDocuments, WordsPastTheirTablesAreError)
{
	// Codec words cover 0 to 7.
	EXPECT_STREQ(AudioCodecWord(7), "UNK7");
	EXPECT_STREQ(AudioCodecWord(8), "ERROR");
	EXPECT_STREQ(AudioMediumWord(4), "ERROR");
	// Medium 4 gives "ERROR" although 5 has a word.
	EXPECT_STREQ(AudioMediumWord(5), "RamUnloaded");
	EXPECT_STREQ(AudioMediumWord(6), "ERROR");
	EXPECT_STREQ(AudioCachePolicyWord(3), "Permanent");
	EXPECT_STREQ(AudioCachePolicyWord(4), "ERROR");
}

TEST(AudioDocuments, SampleDocumentIsPrintedIndentedWithoutDeclaration)
{
	AudioSample sample = MakeSample(0, 0);
	sample.codec = 3;
	const std::vector<uint8_t> data = {1, 2, 3};
	sample.data = data;
	sample.loop = {1, 2, 0xFFFFFFFF, std::vector<int16_t>(16, -3)};
	sample.loop.states.resize(2);  // two states keep the expected text short
	sample.book = {0x80000000u, 0, {}};
	// The path is escaped as &amp;, loop count 0xFFFFFFFF and book order 0x80000000 print as
	// signed 32-bit numbers, and an empty book becomes a self-closing element.
	const std::string expected =
		"<Sample Version=\"0\" Codec=\"ADPCMSMALL\" Medium=\"Ram\" bit26=\"0\" Relocated=\"0\" Size=\"3\" Path=\"p&amp;q\">\n"
		"    <ADPCMLoop Start=\"1\" End=\"2\" Count=\"-1\">\n"
		"        <Predictor State=\"-3\"/>\n"
		"        <Predictor State=\"-3\"/>\n"
		"    </ADPCMLoop>\n"
		"    <ADPCMBook Order=\"-2147483648\" Npredictors=\"0\"/>\n"
		"</Sample>\n";
	EXPECT_EQ(PrintSampleDocument(sample, "p&q"), expected);
}
}  // namespace

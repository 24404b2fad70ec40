/*
 * Exports an audio resource whose own file holds only its header; every sample, soundfont and
 * sequence is written through WriteArchiveFile as a separate file under the resource's folder.
 * Each kind takes one of two forms: a binary file with a resource header followed by the matching
 * body writer's output, or, when its "-oxml" bit is set, an XML document from AudioXmlDocuments
 * together with a raw data file it points to. Names come from AudioNames, so soundfonts can refer
 * to samples by the "_META" path written here.
 */
#include "exporter/AudioExporter.h"

#include <memory>
#include <optional>
#include <string>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/StringHelpers.h"
#include "exporter/ArchiveFiles.h"
#include "exporter/ArchivePaths.h"
#include "exporter/AudioNames.h"
#include "exporter/AudioXmlDocuments.h"
#include "resources/ZAudio.h"

namespace
{
// Written into every header this file produces, the resource's own as well as each separate
// file's.
constexpr uint32_t kAudioVersion = 2;

// Builds one separate archive file in a writer of its own.
template <typename Fill>
std::vector<uint8_t> BuildFile(Fill&& fill)
{
	// Every separate file gets a fresh memory stream, so its bytes never mix with the resource
	// writer's.
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	fill(writer);
	return stream->CopyBuffer();
}

std::vector<uint8_t> BuildHeaderedFile(uint32_t typeCode, const auto& fillBody)
{
	return BuildFile([&](BinaryStreamWriter& writer) {
		// The header carries no resource and an empty path; the body follows directly behind it.
		BRXExporter::WriteResourceHeader(nullptr, "", &writer, typeCode, kAudioVersion);
		fillBody(writer);
	});
}

std::vector<uint8_t> TextBytes(const std::string& text)
{
	return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteEnvelope(BinaryStreamWriter& writer, std::span<const EnvelopePoint> envelope)
{
	// A 32-bit count, then a pair of 16-bit values per point; the casts keep only the low 16 bits
	// of delay and arg.
	writer.WriteU32(uint32_t(envelope.size()));
	for (const EnvelopePoint& point : envelope)
	{
		writer.WriteU16(uint16_t(point.delay));
		writer.WriteU16(uint16_t(point.arg));
	}
}

void WriteTunedSound(BinaryStreamWriter& writer, const std::optional<TunedSampleRef>& sound)
{
	if (!sound.has_value())
	{
		// An absent sound is a single 0 byte; a present one is 1, 1, the sample reference and the
		// tuning.
		writer.WriteU8(0);
		return;
	}
	// The port reads the presence byte twice.
	writer.WriteU8(1);
	writer.WriteU8(1);
	writer.WriteString(SampleReference(sound->sample));
	writer.WriteFloat(sound->tuning);
}

bool XmlWanted(int32_t bit)
{
	// Without a Globals singleton every kind is written in binary form.
	return Globals::singleton != nullptr && (Globals::singleton->xmlOutputFlags & bit) != 0;
}

void ExportSamples(ZAudio* audio)
{
	for (const auto& [address, owned] : audio->sampleCache)
	{
		const AudioSample& sample = *owned;
		// Both forms are written under this "_META" path, the name SampleReference gives
		// soundfonts.
		const std::string metaPath = GetResourcePath(audio, SampleName(sample)) + "_META";
		if (XmlWanted(AudioXmlBits::Samples))
		{
			const std::string rawPath = GetResourcePath(audio, RawSampleName(sample));
			WriteArchiveFile(metaPath, TextBytes(PrintSampleDocument(sample, rawPath)));
			// The raw file holds the sample bytes alone, with no header; the document's Path
			// attribute names it.
			WriteArchiveFile(rawPath, BuildFile([&](BinaryStreamWriter& w) { w.WriteBytes(sample.data); }));
		}
		else
		{
			WriteArchiveFile(metaPath, BuildHeaderedFile(TypeCode::Sample, [&](BinaryStreamWriter& w) {
				                 WriteSampleBody(w, sample);
			                 }));
		}
	}
}

void ExportSoundFonts(ZAudio* audio)
{
	for (size_t i = 0; i < audio->fontTable.size(); i++)
	{
		const AudioTableRecord& font = audio->fontTable[i];
		// Soundfonts sit under "fonts/", named by label or, failing that, by a numbered name with
		// a warning.
		const std::string path = GetResourcePath(audio, "fonts/" + FontLabelOrNumber(audio, i));
		if (XmlWanted(AudioXmlBits::SoundFonts))
			WriteArchiveFile(path, TextBytes(PrintSoundFontDocument(uint32_t(i), font)));
		else
			WriteArchiveFile(path, BuildHeaderedFile(TypeCode::SoundFont, [&](BinaryStreamWriter& w) {
				                 WriteSoundFontBody(w, uint32_t(i), font);
			                 }));
	}
}

void ExportSequences(ZAudio* audio)
{
	// These empty records are used when seqTable or seqFontIds is shorter than seqData, so such a
	// sequence is still written, with default table fields and no fonts.
	static const AudioTableRecord noEntry;
	static const std::vector<uint32_t> noFonts;
	for (size_t i = 0; i < audio->seqData.size(); i++)
	{
		const std::span<const uint8_t> bytes = audio->seqData[i];
		const AudioTableRecord& entry = i < audio->seqTable.size() ? audio->seqTable[i] : noEntry;
		const std::vector<uint32_t>& fontIds = i < audio->seqFontIds.size() ? audio->seqFontIds[i] : noFonts;
		const std::string label = SequenceLabelOrNumber(audio, i);
		if (XmlWanted(AudioXmlBits::Sequences))
		{
			// The XML form splits into "sequencedata/<label>_RAW" and "sequences/<label>_META";
			// the binary form below writes one file at "sequences/<label>".
			const std::string rawPath = GetResourcePath(audio, "sequencedata/" + label + "_RAW");
			WriteArchiveFile(rawPath, BuildFile([&](BinaryStreamWriter& w) { w.WriteBytes(bytes); }));
			WriteArchiveFile(GetResourcePath(audio, "sequences/" + label + "_META"),
			                 TextBytes(PrintSequenceDocument(uint32_t(i), entry, bytes.size(), fontIds, rawPath)));
		}
		else
		{
			WriteArchiveFile(GetResourcePath(audio, "sequences/" + label),
			                 BuildHeaderedFile(TypeCode::Sequence, [&](BinaryStreamWriter& w) {
				                 WriteSequenceBody(w, uint32_t(i), entry, bytes, fontIds);
			                 }));
		}
	}
}
}  // namespace

void WriteSampleBody(BinaryStreamWriter& writer, const AudioSample& sample)
{
	// The order of these writes is the body's layout; a reader must take the fields in the same
	// order.
	writer.WriteU8(sample.codec);
	writer.WriteU8(sample.medium);
	writer.WriteU8(sample.bit26);
	writer.WriteU8(sample.relocated);
	// The length precedes the data so that a reader knows where the loop fields begin.
	writer.WriteU32(uint32_t(sample.data.size()));
	writer.WriteBytes(sample.data);
	writer.WriteU32(sample.loop.start);
	writer.WriteU32(sample.loop.end);
	writer.WriteU32(sample.loop.count);
	writer.WriteU32(uint32_t(sample.loop.states.size()));
	// Signed 16-bit states are written as their bit patterns: -1 becomes 0xFFFF.
	for (int16_t state : sample.loop.states)
		writer.WriteU16(uint16_t(state));
	writer.WriteU32(sample.book.order);
	writer.WriteU32(sample.book.npredictors);
	writer.WriteU32(uint32_t(sample.book.book.size()));
	for (int16_t value : sample.book.book)
		writer.WriteU16(uint16_t(value));
}

void WriteSoundFontBody(BinaryStreamWriter& writer, uint32_t index, const AudioTableRecord& font)
{
	writer.WriteU32(index);
	writer.WriteU8(font.medium);
	writer.WriteU8(font.cachePolicy);
	writer.WriteU16(font.data1);
	writer.WriteU16(font.data2);
	writer.WriteU16(font.data3);
	// All three counts come before the three lists, which follow as drums, instruments, sound
	// effects.
	writer.WriteU32(uint32_t(font.drums.size()));
	writer.WriteU32(uint32_t(font.instruments.size()));
	writer.WriteU32(uint32_t(font.soundEffects.size()));

	for (const DrumRecord& drum : font.drums)
	{
		writer.WriteU8(drum.releaseRate);
		writer.WriteU8(drum.pan);
		writer.WriteU8(drum.loaded);
		WriteEnvelope(writer, drum.envelope);
		// A presence byte, then the reference, which is an empty string when there is no sample.
		writer.WriteU8(drum.sample != nullptr ? 1 : 0);
		writer.WriteString(SampleReference(drum.sample));
		writer.WriteFloat(drum.tuning);
	}

	for (const InstrumentRecord& instrument : font.instruments)
	{
		writer.WriteU8(instrument.isValid ? 1 : 0);
		writer.WriteU8(instrument.loaded);
		writer.WriteU8(instrument.normalRangeLo);
		writer.WriteU8(instrument.normalRangeHi);
		writer.WriteU8(instrument.releaseRate);
		WriteEnvelope(writer, instrument.envelope);
		WriteTunedSound(writer, instrument.lowNotesSound);
		WriteTunedSound(writer, instrument.normalNotesSound);
		WriteTunedSound(writer, instrument.highNotesSound);
	}

	for (const std::optional<TunedSampleRef>& effect : font.soundEffects)
		WriteTunedSound(writer, effect);
}

void WriteSequenceBody(BinaryStreamWriter& writer, uint32_t index, const AudioTableRecord& entry,
                       std::span<const uint8_t> bytes, const std::vector<uint32_t>& fontIds)
{
	writer.WriteU32(uint32_t(bytes.size()));
	writer.WriteBytes(bytes);
	// Only the low byte of the index is kept: sequence 300 writes 44.
	writer.WriteU8(uint8_t(index & 0xFF));
	writer.WriteU8(entry.medium);
	writer.WriteU8(entry.cachePolicy);
	writer.WriteU32(uint32_t(fontIds.size()));
	for (uint32_t id : fontIds)
		writer.WriteU8(uint8_t(id));
}

void BRXExporter_Audio::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                      BinaryStreamWriter* writer)
{
	ZAudio* audio = &RequireClass<ZAudio>(res, "an audio resource");

	// The header goes into the resource's own writer; the three exports below write their own
	// files, so nothing follows the header there.
	WriteResourceHeader(res, outPath, writer, TypeCode::Audio, kAudioVersion);
	ExportSamples(audio);
	ExportSoundFonts(audio);
	ExportSequences(audio);
}

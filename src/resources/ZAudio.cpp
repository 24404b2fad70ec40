/*
 * Extracts one game's audio tables from four game files into a ZAudio. Labels come from the XML
 * children, and ParseRawData reads the files and hands them to an AudioParser. The parser reads
 * the soundfont, sequence and sample bank tables from "code", then each sequence's font list, then
 * each soundfont's drums, sound effects and instruments from "Audiobank"; sample data points into
 * "Audiotable" and sequence data is sliced from "Audioseq". Each read goes through an
 * AudioFileView, which calls the ZAudio's failure methods when a read falls outside its file.
 * Samples and envelopes are cached by address so that shared ones are decoded once.
 */
#include "resources/ZAudio.h"

#include <bit>
#include <limits>

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/PathSafety.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// Big-endian reads from one of the audio files. Offsets are 64-bit because a
// soundfont's start plus a 32-bit pointer may pass 4 GiB; anything outside the
// file ends the run with the file's name.
class AudioFileView
{
public:
	// Holds references only, so the bytes and the owner must outlive the view.
	AudioFileView(const ZAudio& nOwner, const std::vector<uint8_t>& nBytes, const char* nName)
		: owner(nOwner), bytes(nBytes), name(nName)
	{
	}

	void Require(uint64_t offset, uint64_t count) const
	{
		// Offsets above INT64_MAX are refused before they are cast to the signed offset that
		// DataHasRange takes.
		if (offset > uint64_t(std::numeric_limits<int64_t>::max()) ||
		    !DataHasRange(bytes.size(), int64_t(offset), count))
			owner.FailOutsideFile(name, offset, count, bytes.size());
	}

	// Checks `count` elements of `width` bytes from `offset` without letting
	// the product overflow.
	void RequireElements(uint64_t offset, uint64_t count, uint64_t width) const
	{
		// An offset past the end leaves no room. For example, with 100 bytes, offset 90 and width
		// 4, the room is 10, so a count of 3 fails because 3 > 2.
		const uint64_t room = offset <= bytes.size() ? bytes.size() - offset : 0;
		if (count > room / width)
			owner.FailOutsideFile(name, offset,
			                      count > std::numeric_limits<uint64_t>::max() / width
			                          ? std::numeric_limits<uint64_t>::max()
			                          : count * width,
			                      bytes.size());
		// Once count fits into room / width, count * width is at most room, so this product cannot
		// overflow.
		Require(offset, count * width);
	}

	uint8_t U8(uint64_t offset) const
	{
		Require(offset, 1);
		return bytes[offset];
	}

	uint16_t U16(uint64_t offset) const
	{
		Require(offset, 2);
		return ReadUInt16BE(bytes, int64_t(offset));
	}

	int16_t S16(uint64_t offset) const { return static_cast<int16_t>(U16(offset)); }

	uint32_t U32(uint64_t offset) const
	{
		Require(offset, 4);
		return ReadUInt32BE(bytes, int64_t(offset));
	}

	float F32(uint64_t offset) const { return std::bit_cast<float>(U32(offset)); }

	std::span<const uint8_t> Span(uint64_t offset, uint64_t count) const
	{
		Require(offset, count);
		// The size_t casts are exact because Require has shown that both values fit inside the
		// vector.
		return std::span<const uint8_t>(bytes).subspan(size_t(offset), size_t(count));
	}

private:
	const ZAudio& owner;
	const std::vector<uint8_t>& bytes;
	const char* name;
};

// Walks the tables of one game's audio data into its ZAudio.
class AudioParser
{
public:
	// Each view carries the game file's name for failure messages; bankSize feeds the limit on
	// decoded bytes.
	AudioParser(ZAudio& nAudio, const std::vector<uint8_t>& code, const std::vector<uint8_t>& audioBank,
	            const std::vector<uint8_t>& audioTable, const std::vector<uint8_t>& audioSeq)
		: audio(nAudio), codeFile(nAudio, code, "code"), bankFile(nAudio, audioBank, "Audiobank"),
		  tableFile(nAudio, audioTable, "Audiotable"), seqFile(nAudio, audioSeq, "Audioseq"),
		  bankSize(audioBank.size())
	{
	}

	void Run(uint64_t fontTableOffset, uint64_t seqTableOffset, uint64_t bankTableOffset,
	         uint64_t seqFontTableOffset)
	{
		// The tables come first: ReadSample indexes bankTable, and the font lists and sequence
		// slices are built per seqTable entry.
		audio.fontTable = ReadTable(fontTableOffset);
		audio.seqTable = ReadTable(seqTableOffset);
		audio.bankTable = ReadTable(bankTableOffset);

		for (size_t i = 0; i < audio.seqTable.size(); i++)
			audio.seqFontIds.push_back(ReadSequenceFonts(seqFontTableOffset, i));

		for (AudioTableRecord& font : audio.fontTable)
			ReadSoundFont(font);

		for (size_t i = 0; i < audio.seqTable.size(); i++)
		{
			const AudioTableRecord& own = audio.seqTable[i];
			// An entry of size 0 stands for the sequence whose index is its pointer.
			const uint64_t j = own.size == 0 ? own.ptr : i;
			if (j >= audio.seqTable.size())
				audio.FailOutsideTable("sequence table", j, audio.seqTable.size());
			const AudioTableRecord& source = audio.seqTable[j];
			audio.seqData.push_back(seqFile.Span(source.ptr, source.size));
		}
	}

private:
	ZAudio& audio;
	AudioFileView codeFile;
	AudioFileView bankFile;
	AudioFileView tableFile;
	AudioFileView seqFile;
	uint64_t bankSize;
	// Bytes of "Audiobank" decoded into envelopes and predictor books. Valid
	// data reads each once; damaged fonts can point thousands of records at
	// one long run, so the total is bounded by a few times the file.
	uint64_t decodedBytes = 0;

	void ChargeDecoded(uint64_t count)
	{
		// The total runs across every soundfont: a 0x1000-byte bank allows 0x14000 decoded bytes.
		const uint64_t limit = 4 * bankSize + 0x10000;
		decodedBytes += count;
		if (decodedBytes > limit)
			audio.FailRepeatedData(limit, bankSize);
	}

	std::vector<AudioTableRecord> ReadTable(uint64_t at)
	{
		// The count is a signed 16-bit value, so zero or negative gives an empty table; the
		// 16-byte entries begin 16 bytes after it.
		const int16_t count = codeFile.S16(at);
		if (count <= 0)
			return {};
		// All entries are checked before count records are allocated.
		codeFile.RequireElements(at + 16, uint64_t(count), 16);

		std::vector<AudioTableRecord> table(static_cast<size_t>(count));
		for (size_t i = 0; i < table.size(); i++)
		{
			const uint64_t entry = at + 16 + 16 * i;
			AudioTableRecord& record = table[i];
			record.ptr = codeFile.U32(entry);
			record.size = codeFile.U32(entry + 4);
			record.medium = codeFile.U8(entry + 8);
			record.cachePolicy = codeFile.U8(entry + 9);
			record.data1 = codeFile.U16(entry + 10);
			record.data2 = codeFile.U16(entry + 12);
			record.data3 = codeFile.U16(entry + 14);
		}
		return table;
	}

	std::vector<uint32_t> ReadSequenceFonts(uint64_t table, size_t index)
	{
		// List offsets are relative to the table: table 0x100 with entry 0x20 puts the list at
		// 0x120, where a count byte is followed by that many font ids.
		const uint64_t list = table + codeFile.U16(table + 2 * index);
		const uint8_t count = codeFile.U8(list);
		// Checked before allocating; the count byte allows at most 255 ids.
		codeFile.Require(list + 1, count);
		std::vector<uint32_t> ids(count);
		for (size_t k = 0; k < ids.size(); k++)
			ids[k] = codeFile.U8(list + 1 + k);
		return ids;
	}

	std::span<const EnvelopePoint> ReadEnvelope(uint64_t at)
	{
		// The returned span views the vector held in the cache, so every instrument or drum that
		// shares the offset sees the same points.
		auto cached = audio.envelopeCache.find(at);
		if (cached != audio.envelopeCache.end())
			return cached->second;

		// Up to and including the first point with a negative delay; each point
		// is read before the next, so the file's end bounds the loop.
		std::vector<EnvelopePoint> points;
		for (uint64_t n = 0;; n++)
		{
			// Charged before each point is read, so a long run without a negative delay hits
			// either the decode limit or the end of the file.
			ChargeDecoded(4);
			EnvelopePoint point{bankFile.S16(at + 4 * n), bankFile.S16(at + 4 * n + 2)};
			points.push_back(point);
			if (point.delay < 0)
				return audio.envelopeCache.emplace(at, std::move(points)).first->second;
		}
	}

	AudioSample* ReadSample(uint64_t font, uint64_t header, uint32_t bank)
	{
		if (bank >= audio.bankTable.size())
			audio.FailOutsideTable("sample bank table", bank, audio.bankTable.size());
		// The sample's address is its bank's base in "Audiotable" plus the offset stored in the
		// header.
		const uint32_t address = audio.bankTable[bank].ptr + bankFile.U32(header + 4);

		// Drums, effects and instruments that name the same address get the same sample pointer.
		auto cached = audio.sampleCache.find(address);
		if (cached != audio.sampleCache.end())
			return cached->second.get();

		auto sample = std::make_unique<AudioSample>();
		const uint32_t flags = bankFile.U32(header);
		// The low 24 bits of the flags give the length, bits 28 to 31 the codec, bits 24 and 25
		// the medium, and bits 22 and 21 one flag each. For example, 0x10000400 gives codec 1 and
		// 0x400 bytes.
		sample->data = tableFile.Span(address, flags & 0xFFFFFF);
		sample->codec = uint8_t((flags >> 28) & 0xF);
		sample->medium = uint8_t((flags >> 24) & 3);
		sample->bit26 = uint8_t((flags >> 22) & 1);
		sample->relocated = uint8_t((flags >> 21) & 1);

		// Loop and book offsets are relative to the soundfont's start, like every pointer inside a
		// font.
		const uint64_t loop = font + bankFile.U32(header + 8);
		sample->loop.start = bankFile.U32(loop);
		sample->loop.end = bankFile.U32(loop + 4);
		sample->loop.count = bankFile.U32(loop + 8);
		// Loop states are read only for a nonzero count: 16 values that start 16 bytes into the
		// loop record.
		if (sample->loop.count != 0)
		{
			bankFile.Require(loop + 16, 32);
			sample->loop.states.resize(16);
			for (size_t k = 0; k < 16; k++)
				sample->loop.states[k] = bankFile.S16(loop + 16 + 2 * k);
		}

		const uint64_t book = font + bankFile.U32(header + 12);
		sample->book.order = bankFile.U32(book);
		sample->book.npredictors = bankFile.U32(book + 4);
		// Both factors come from the data: check the whole run before allocating.
		const uint64_t pages = uint64_t(sample->book.order) * sample->book.npredictors;
		bankFile.RequireElements(book + 8, pages, 16);
		ChargeDecoded(pages * 16);
		sample->book.book.resize(size_t(pages * 8));
		for (size_t k = 0; k < sample->book.book.size(); k++)
			sample->book.book[k] = bankFile.S16(book + 8 + 2 * k);

		sample->address = address;
		sample->bankIndex = uint8_t(bank);
		// Sample labels are keyed by bank and then by address, matching the Bank and Offset
		// attributes that ParseXML read.
		auto bankLabels = audio.sampleLabels.find(int32_t(bank));
		if (bankLabels != audio.sampleLabels.end())
		{
			auto label = bankLabels->second.find(address);
			if (label != bankLabels->second.end())
				sample->name = label->second;
		}

		AudioSample* result = sample.get();
		audio.sampleCache.emplace(address, std::move(sample));
		return result;
	}

	std::optional<TunedSampleRef> ReadTunedSample(uint64_t font, uint64_t at, uint32_t bank)
	{
		const uint32_t pointer = bankFile.U32(at);
		// A zero pointer means no sample, so it is never read as a sample at the font's start.
		if (pointer == 0)
			return std::nullopt;
		TunedSampleRef tuned;
		tuned.sample = ReadSample(font, font + pointer, bank);
		tuned.tuning = bankFile.F32(at + 4);
		return tuned;
	}

	void ReadSoundFont(AudioTableRecord& entry)
	{
		const uint64_t font = entry.ptr;
		// The bank comes from the high byte of data1; data2 holds the instrument count in its high
		// byte and the drum count in its low byte; data3 is the effect count.
		const uint32_t bank = entry.data1 >> 8;
		const size_t drumCount = entry.data2 & 0xFF;
		const size_t instrumentCount = entry.data2 >> 8;
		const size_t effectCount = entry.data3;

		// The list pointers are read only for lists that have entries, so a
		// small soundfont at the very end of its file stays readable.
		if (drumCount > 0)
		{
			// The drum list pointer sits at the font's start and the effect list pointer 4 bytes
			// in; instrument pointers follow inline from offset 8.
			const uint64_t list = font + bankFile.U32(font);
			bankFile.RequireElements(list, drumCount, 4);
			for (size_t k = 0; k < drumCount; k++)
			{
				DrumRecord drum;
				const uint32_t pointer = bankFile.U32(list + 4 * k);
				// A zero pointer still pushes an empty record, so drum numbers stay in step with
				// the list.
				if (pointer != 0)
				{
					const uint64_t at = font + pointer;
					// A drum holds its release rate, pan and loaded byte at 0 to 2, its sample
					// header pointer at 4, its tuning at 8 and its envelope pointer at 12.
					drum.sample = ReadSample(font, font + bankFile.U32(at + 4), bank);
					drum.releaseRate = bankFile.U8(at);
					drum.pan = bankFile.U8(at + 1);
					drum.loaded = bankFile.U8(at + 2);
					drum.tuning = bankFile.F32(at + 8);
					drum.envelope = ReadEnvelope(font + bankFile.U32(at + 12));
				}
				entry.drums.push_back(std::move(drum));
			}
		}

		if (effectCount > 0)
		{
			const uint64_t list = font + bankFile.U32(font + 4);
			bankFile.RequireElements(list, effectCount, 8);
			for (size_t k = 0; k < effectCount; k++)
				entry.soundEffects.push_back(ReadTunedSample(font, list + 8 * k, bank));
		}

		if (instrumentCount > 0)
			bankFile.RequireElements(font + 8, instrumentCount, 4);
		for (size_t k = 0; k < instrumentCount; k++)
		{
			InstrumentRecord instrument;
			const uint32_t pointer = bankFile.U32(font + 8 + 4 * k);
			// Null instruments are kept as invalid entries so that later instruments keep their
			// numbers.
			instrument.isValid = pointer != 0;
			if (instrument.isValid)
			{
				const uint64_t at = font + pointer;
				instrument.loaded = bankFile.U8(at);
				instrument.normalRangeLo = bankFile.U8(at + 1);
				instrument.normalRangeHi = bankFile.U8(at + 2);
				instrument.releaseRate = bankFile.U8(at + 3);
				instrument.envelope = ReadEnvelope(font + bankFile.U32(at + 4));
				// The low, normal and high sounds sit at 8, 16 and 24, each a sample pointer
				// followed by a float tuning.
				instrument.lowNotesSound = ReadTunedSample(font, at + 8, bank);
				instrument.normalNotesSound = ReadTunedSample(font, at + 16, bank);
				// A range that reaches the top note leaves no high notes.
				if (instrument.normalRangeHi != 127)
					instrument.highNotesSound = ReadTunedSample(font, at + 24, bank);
			}
			entry.instruments.push_back(std::move(instrument));
		}
	}
};
}  // namespace

ZAudio::ZAudio(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("SoundFontTableOffset");
	AddRequiredAttribute("SequenceTableOffset");
	AddRequiredAttribute("SampleBankTableOffset");
	AddRequiredAttribute("SequenceFontTableOffset");
}

ZAudio::~ZAudio() = default;

void ZAudio::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	if (reader == nullptr)
		return;

	// An element without "Name" gives an empty label, which keeps the place of
	// the labels after it; the exporter then names the item by its number.
	auto labelOf = [this](tinyxml2::XMLElement* element) {
		// Any label that is not empty is checked by PathStaysInsideItsFolder.
		const char* value = element->Attribute("Name");
		std::string label = value != nullptr ? value : "";
		// Labels become parts of archive paths: sub-folders are fine, leaving the folder is not.
		if (!label.empty() && !PathStaysInsideItsFolder(label))
		{
			RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
			                     FormatString("label '%s' of <%s> leaves its folder", label.c_str(),
			                                  element->Name()),
			                     "Audio labels become archive paths: they may not be absolute or contain '..'.");
		}
		return label;
	};

	for (tinyxml2::XMLElement* child = reader->FirstChildElement(); child != nullptr;
	     child = child->NextSiblingElement())
	{
		const std::string childName = child->Name();
		if (childName == "Sequences")
		{
			for (tinyxml2::XMLElement* seq = child->FirstChildElement("Sequence"); seq != nullptr;
			     seq = seq->NextSiblingElement("Sequence"))
				seqLabels.push_back(labelOf(seq));
		}
		else if (childName == "Samples")
		{
			// A Samples element without Bank labels bank 0.
			const int32_t bank = child->IntAttribute("Bank", 0);
			for (tinyxml2::XMLElement* sample = child->FirstChildElement("Sample"); sample != nullptr;
			     sample = sample->NextSiblingElement("Sample"))
				sampleLabels[bank][sample->UnsignedAttribute("Offset", 0)] = labelOf(sample);
		}
		else if (childName == "Soundfont")
		{
			// A Soundfont without Index labels font 0, and a repeated index replaces the earlier
			// label.
			fontLabels[child->IntAttribute("Index", 0)] = labelOf(child);
		}
	}
}

void ZAudio::ParseRawData()
{
	const Globals* globals = Globals::singleton;
	// Needs Globals::singleton to be set, and reads the four game files by name.
	ParseAudioData(globals->ReadGameFile("code"), globals->ReadGameFile("Audiobank"),
	               globals->ReadGameFile("Audiotable"), globals->ReadGameFile("Audioseq"));
}

void ZAudio::ParseAudioData(const std::vector<uint8_t>& code, const std::vector<uint8_t>& audioBank,
                            std::vector<uint8_t> audioTable, std::vector<uint8_t> audioSeq)
{
	fontTable.clear();
	seqTable.clear();
	bankTable.clear();
	seqData.clear();
	sampleCache.clear();
	envelopeCache.clear();
	seqFontIds.clear();
	// Replaced only once nothing points into the old bytes.
	audioTableBytes = std::move(audioTable);
	// The sample spans and sequence spans point into these member copies, not into the arguments.
	audioSeqBytes = std::move(audioSeq);

	auto offsetOf = [this](const char* attribute) {
		// The four required offsets are read as hexadecimal text.
		return TextToUnsigned(GetAttributeValue(attribute), 16);
	};
	AudioParser parser(*this, code, audioBank, audioTableBytes, audioSeqBytes);
	parser.Run(offsetOf("SoundFontTableOffset"), offsetOf("SequenceTableOffset"),
	           offsetOf("SampleBankTableOffset"), offsetOf("SequenceFontTableOffset"));
}

std::string ZAudio::FontLabel(size_t index) const
{
	// An index above INT32_MAX cannot be a key, so it is treated as unlabelled and gives an empty
	// string.
	auto it = index <= size_t(std::numeric_limits<int32_t>::max()) ? fontLabels.find(int32_t(index))
	                                                                : fontLabels.end();
	return it == fontLabels.end() ? std::string() : it->second;
}

std::string ZAudio::SequenceLabel(size_t index) const
{
	// An index past the Sequences list gives an empty label, the same as a Sequence element
	// without a Name.
	return index < seqLabels.size() ? seqLabels[index] : std::string();
}

void ZAudio::FailOutsideFile(const char* fileName, uint64_t offset, uint64_t count,
                             uint64_t fileSize) const
{
	// The offset is in another file than the resource's own: it goes in the body.
	RAISE_RESOURCE_ERROR(
		WarningType::InvalidExtractedData, parent, this, rawDataIndex,
		FormatString("audio data lies outside the file '%s'", fileName),
		FormatString("A read of %llu bytes at 0x%llX does not fit in its %llu bytes.",
	                 static_cast<unsigned long long>(count), static_cast<unsigned long long>(offset),
	                 static_cast<unsigned long long>(fileSize)));
}

void ZAudio::FailOutsideTable(const char* tableName, uint64_t index, uint64_t tableSize) const
{
	RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, parent, this, rawDataIndex,
	                     FormatString("index %llu lies outside the %s", static_cast<unsigned long long>(index),
	                                  tableName),
	                     FormatString("The table holds %llu entries.", static_cast<unsigned long long>(tableSize)));
}

void ZAudio::FailRepeatedData(uint64_t limit, uint64_t fileSize) const
{
	RAISE_RESOURCE_ERROR(
		WarningType::InvalidExtractedData, parent, this, rawDataIndex,
		"the envelopes and predictor books of 'Audiobank' repeat past any valid data",
		FormatString("They add up to more than %llu bytes, over four times the file's %llu bytes.",
	                 static_cast<unsigned long long>(limit), static_cast<unsigned long long>(fileSize)));
}

std::string ZAudio::GetSourceTypeName() const
{
	return "u8";
}

ZResourceType ZAudio::GetResourceType() const
{
	return ZResourceType::Audio;
}

size_t ZAudio::RawSize() const
{
	// Reports one byte whatever audio is read, since all of that data comes from other files.
	return 1;
}

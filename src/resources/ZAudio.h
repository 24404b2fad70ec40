#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ZResource.h"

struct EnvelopePoint
{
	int16_t delay = 0;
	int16_t arg = 0;
};

struct SampleLoopInfo
{
	uint32_t start = 0;
	uint32_t end = 0;
	uint32_t count = 0;
	std::vector<int16_t> states;  // 16 values when count is not 0
};

struct PredictorBookInfo
{
	uint32_t order = 0;
	uint32_t npredictors = 0;
	std::vector<int16_t> book;  // order x npredictors x 8 values
};

struct AudioSample
{
	std::string name;  // its label, empty when the description names none
	uint8_t bankIndex = 0;  // the bank through which it was first reached
	uint32_t address = 0;  // offset of its data in "Audiotable"
	uint8_t codec = 0;
	uint8_t medium = 0;
	uint8_t bit26 = 0;  // the port knows flag bit 22 by this name
	uint8_t relocated = 0;
	std::span<const uint8_t> data;  // inside the audio resource's copy of "Audiotable"
	SampleLoopInfo loop;
	PredictorBookInfo book;
};

// A sample with the tuning it is played at. The sample lives in the audio
// resource's sample cache.
struct TunedSampleRef
{
	AudioSample* sample = nullptr;
	float tuning = 0.0f;
};

struct DrumRecord
{
	uint8_t releaseRate = 0;
	uint8_t pan = 0;
	uint8_t loaded = 0;
	float tuning = 0.0f;
	std::span<const EnvelopePoint> envelope;  // in the audio resource's envelope cache
	AudioSample* sample = nullptr;  // null for an empty drum slot
};

struct InstrumentRecord
{
	bool isValid = false;
	uint8_t loaded = 0;
	uint8_t normalRangeLo = 0;
	uint8_t normalRangeHi = 0;
	uint8_t releaseRate = 0;
	std::span<const EnvelopePoint> envelope;  // in the audio resource's envelope cache
	std::optional<TunedSampleRef> lowNotesSound;
	std::optional<TunedSampleRef> normalNotesSound;
	std::optional<TunedSampleRef> highNotesSound;
};

struct AudioTableRecord
{
	uint32_t ptr = 0;
	uint32_t size = 0;
	uint8_t medium = 0;
	uint8_t cachePolicy = 0;
	uint16_t data1 = 0;
	uint16_t data2 = 0;
	uint16_t data3 = 0;
	// Only soundfont entries fill these.
	std::vector<DrumRecord> drums;
	std::vector<std::optional<TunedSampleRef>> soundEffects;
	std::vector<InstrumentRecord> instruments;
};

// The game's whole audio data: the soundfont, sequence and sample bank tables
// of "code", every soundfont of "Audiobank" with the samples it uses from
// "Audiotable", and every sequence of "Audioseq". It has no C data of its own;
// the audio exporter writes each sample, soundfont and sequence.
class ZAudio : public ZResource
{
public:
	std::vector<AudioTableRecord> fontTable;
	std::vector<AudioTableRecord> seqTable;
	std::vector<AudioTableRecord> bankTable;
	// The files whose bytes are handed on as they stand, held once: any number
	// of table entries may point at the same bytes.
	std::vector<uint8_t> audioTableBytes;
	std::vector<uint8_t> audioSeqBytes;
	std::vector<std::span<const uint8_t>> seqData;  // inside audioSeqBytes
	// Every sample once, by the offset of its data; soundfonts point into it.
	std::map<uint32_t, std::unique_ptr<AudioSample>> sampleCache;
	// Every envelope once, by its offset in "Audiobank".
	std::map<uint64_t, std::vector<EnvelopePoint>> envelopeCache;
	std::vector<std::vector<uint32_t>> seqFontIds;
	std::vector<std::string> seqLabels;
	std::map<int32_t, std::string> fontLabels;
	std::map<int32_t, std::map<uint32_t, std::string>> sampleLabels;

	explicit ZAudio(ZFile* nParent);
	~ZAudio() override;
	// Records point into the sample cache: a copy would share or lose them.
	ZAudio(const ZAudio&) = delete;
	ZAudio& operator=(const ZAudio&) = delete;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	// Reads every table and what it points at from the four files' bytes;
	// ParseRawData hands it the game's files. It keeps "Audiotable" and
	// "Audioseq", which samples and sequences point into. Data that lies
	// outside its file, or a table index outside its table, ends the run.
	void ParseAudioData(const std::vector<uint8_t>& code, const std::vector<uint8_t>& audioBank,
	                    std::vector<uint8_t> audioTable, std::vector<uint8_t> audioSeq);

	// The label of a soundfont or sequence, "" when the description gives none.
	std::string FontLabel(size_t index) const;
	std::string SequenceLabel(size_t index) const;

	// Ends the run: a read of `count` bytes at `offset` does not fit in the file.
	[[noreturn]] void FailOutsideFile(const char* fileName, uint64_t offset, uint64_t count,
	                                  uint64_t fileSize) const;
	// Ends the run: data names a table entry that does not exist.
	[[noreturn]] void FailOutsideTable(const char* tableName, uint64_t index,
	                                   uint64_t tableSize) const;
	// Ends the run: the envelopes and predictor books read from "Audiobank"
	// add up to more than `limit` bytes.
	[[noreturn]] void FailRepeatedData(uint64_t limit, uint64_t fileSize) const;
};

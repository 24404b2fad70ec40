/*
 * Prints the XML forms of samples, soundfonts and sequences with tinyxml2. Each Print function
 * builds a document with one root element, stores every value as an attribute string made by
 * FormatString, and serialises it through Print into an indented string. Numeric codes for codec,
 * medium and cache policy pass through word tables that return "ERROR" past their end. Soundfont
 * entries refer to samples through SampleReference, the same "_META" paths the binary form uses.
 */
#include "exporter/AudioXmlDocuments.h"

#include <array>
#include <optional>

#include <tinyxml2.h>

#include "core/StringHelpers.h"
#include "exporter/AudioNames.h"
#include "resources/ZAudio.h"

namespace
{
template <size_t N>
const char* WordOf(const std::array<const char*, N>& words, uint32_t value)
{
	// A value past the table's end gives "ERROR": codec 9 with eight words is "ERROR".
	return value < words.size() ? words[value] : "ERROR";
}

void SetText(tinyxml2::XMLElement* element, const char* name, const std::string& value)
{
	// Every setter passes a string, so number formatting is decided here by FormatString, not by
	// tinyxml2.
	element->SetAttribute(name, value.c_str());
}

// Signed fields print through "%d", so 32-bit values of 2^31 and above show
// as negative numbers, as readers of these documents expect.
void SetSigned(tinyxml2::XMLElement* element, const char* name, int32_t value)
{
	SetText(element, name, FormatString("%d", value));
}

void SetUnsigned(tinyxml2::XMLElement* element, const char* name, uint32_t value)
{
	SetText(element, name, FormatString("%u", value));
}

void SetTuning(tinyxml2::XMLElement* element, float tuning)
{
	// "%.8g" gives at most 8 significant digits and drops trailing zeros: 1.0f prints "1", 0.5f
	// prints "0.5".
	SetText(element, "Tuning", FormatString("%.8g", double(tuning)));
}

std::string Print(tinyxml2::XMLDocument& doc)
{
	// A null file makes the printer collect into memory; false selects indented rather than
	// compact output.
	tinyxml2::XMLPrinter printer(nullptr, false);
	doc.Print(&printer);
	// CStrSize counts the terminating zero.
	return std::string(printer.CStr(), size_t(printer.CStrSize() - 1));
}

void AddEnvelope(tinyxml2::XMLElement* parent, std::span<const EnvelopePoint> envelope)
{
	// Count is written even for an empty envelope, followed by one Envelope child per point.
	tinyxml2::XMLElement* list = parent->InsertNewChildElement("Envelopes");
	SetUnsigned(list, "Count", uint32_t(envelope.size()));
	for (const EnvelopePoint& point : envelope)
	{
		tinyxml2::XMLElement* element = list->InsertNewChildElement("Envelope");
		SetSigned(element, "Delay", point.delay);
		SetSigned(element, "Arg", point.arg);
	}
}

// An absent sound keeps its element, empty.
void AddTunedSound(tinyxml2::XMLElement* parent, const char* name, const std::optional<TunedSampleRef>& sound)
{
	// The element is inserted before the presence check, so an absent sound leaves an empty
	// element that still counts as a child.
	tinyxml2::XMLElement* element = parent->InsertNewChildElement(name);
	if (!sound.has_value())
		return;
	SetText(element, "SampleRef", SampleReference(sound->sample));
	SetTuning(element, sound->tuning);
}
}  // namespace

const char* AudioCodecWord(uint32_t codec)
{
	// The codec number indexes this table directly, so the order of the words is the encoding.
	static constexpr std::array<const char*, 8> words = {"ADPCM", "S8",     "S16MEM", "ADPCMSMALL",
	                                                     "REVERB", "S16", "UNK6",   "UNK7"};
	return WordOf(words, codec);
}

const char* AudioMediumWord(uint32_t medium)
{
	// Index 4 is itself the text "ERROR", the same text an out-of-range medium gets.
	static constexpr std::array<const char*, 6> words = {"Ram", "Unk", "Cart", "Disk", "ERROR", "RamUnloaded"};
	return WordOf(words, medium);
}

const char* AudioCachePolicyWord(uint32_t cachePolicy)
{
	static constexpr std::array<const char*, 4> words = {"Temporary", "Persistent", "Either", "Permanent"};
	return WordOf(words, cachePolicy);
}

std::string PrintSampleDocument(const AudioSample& sample, const std::string& rawPath)
{
	tinyxml2::XMLDocument doc(true);
	tinyxml2::XMLElement* root = doc.NewElement("Sample");
	doc.InsertEndChild(root);
	// The document's Version is 0, apart from the version the binary headers carry.
	SetSigned(root, "Version", 0);
	SetText(root, "Codec", AudioCodecWord(sample.codec));
	SetText(root, "Medium", AudioMediumWord(sample.medium));
	SetSigned(root, "bit26", sample.bit26);
	SetSigned(root, "Relocated", sample.relocated);
	// "%llu" keeps the full size; the sequence document's Size is cut to 32 bits instead.
	SetText(root, "Size", FormatString("%llu", static_cast<unsigned long long>(sample.data.size())));
	SetText(root, "Path", rawPath);

	tinyxml2::XMLElement* loop = root->InsertNewChildElement("ADPCMLoop");
	SetUnsigned(loop, "Start", sample.loop.start);
	SetUnsigned(loop, "End", sample.loop.end);
	// Count is cast to int32, so a count of 2^31 or more prints as negative.
	SetSigned(loop, "Count", static_cast<int32_t>(sample.loop.count));
	// One Predictor child per state, with no count attribute, unlike envelopes.
	for (int16_t state : sample.loop.states)
		SetSigned(loop->InsertNewChildElement("Predictor"), "State", state);

	tinyxml2::XMLElement* book = root->InsertNewChildElement("ADPCMBook");
	SetSigned(book, "Order", static_cast<int32_t>(sample.book.order));
	SetSigned(book, "Npredictors", static_cast<int32_t>(sample.book.npredictors));
	for (int16_t value : sample.book.book)
		SetSigned(book->InsertNewChildElement("Book"), "Page", value);

	return Print(doc);
}

std::string PrintSoundFontDocument(uint32_t index, const AudioTableRecord& font)
{
	tinyxml2::XMLDocument doc(true);
	tinyxml2::XMLElement* root = doc.NewElement("SoundFont");
	doc.InsertEndChild(root);
	SetSigned(root, "Version", 0);
	// Num is the soundfont's index in the font table.
	SetUnsigned(root, "Num", index);
	SetText(root, "Medium", AudioMediumWord(font.medium));
	SetText(root, "CachePolicy", AudioCachePolicyWord(font.cachePolicy));
	SetSigned(root, "Data1", font.data1);
	SetSigned(root, "Data2", font.data2);
	SetSigned(root, "Data3", font.data3);

	tinyxml2::XMLElement* drums = root->InsertNewChildElement("Drums");
	SetUnsigned(drums, "Count", uint32_t(font.drums.size()));
	for (const DrumRecord& drum : font.drums)
	{
		tinyxml2::XMLElement* element = drums->InsertNewChildElement("Drum");
		SetSigned(element, "ReleaseRate", drum.releaseRate);
		SetSigned(element, "Pan", drum.pan);
		SetSigned(element, "Loaded", drum.loaded);
		// A drum without a sample gets an empty SampleRef, whereas an absent instrument sound
		// omits the attribute entirely.
		SetText(element, "SampleRef", SampleReference(drum.sample));
		SetTuning(element, drum.tuning);
		AddEnvelope(element, drum.envelope);
	}

	tinyxml2::XMLElement* instruments = root->InsertNewChildElement("Instruments");
	SetUnsigned(instruments, "Count", uint32_t(font.instruments.size()));
	for (const InstrumentRecord& instrument : font.instruments)
	{
		tinyxml2::XMLElement* element = instruments->InsertNewChildElement("Instrument");
		SetText(element, "IsValid", BoolText(instrument.isValid));
		SetSigned(element, "Loaded", instrument.loaded);
		SetSigned(element, "NormalRangeLo", instrument.normalRangeLo);
		SetSigned(element, "NormalRangeHi", instrument.normalRangeHi);
		SetSigned(element, "ReleaseRate", instrument.releaseRate);
		AddEnvelope(element, instrument.envelope);
		AddTunedSound(element, "LowNotesSound", instrument.lowNotesSound);
		AddTunedSound(element, "NormalNotesSound", instrument.normalNotesSound);
		AddTunedSound(element, "HighNotesSound", instrument.highNotesSound);
	}

	tinyxml2::XMLElement* effects = root->InsertNewChildElement("SfxTable");
	SetUnsigned(effects, "Count", uint32_t(font.soundEffects.size()));
	// Each effect, absent or not, adds one Sfx element, so the children always match Count.
	for (const std::optional<TunedSampleRef>& effect : font.soundEffects)
		AddTunedSound(effects, "Sfx", effect);

	return Print(doc);
}

std::string PrintSequenceDocument(uint32_t index, const AudioTableRecord& entry, size_t byteCount,
                                  const std::vector<uint32_t>& fontIds, const std::string& rawPath)
{
	tinyxml2::XMLDocument doc(true);
	tinyxml2::XMLElement* root = doc.NewElement("Sequence");
	doc.InsertEndChild(root);
	SetUnsigned(root, "Index", index);
	SetText(root, "Medium", AudioMediumWord(entry.medium));
	SetText(root, "CachePolicy", AudioCachePolicyWord(entry.cachePolicy));
	// The byte count is cast to 32 bits: 2^32 + 5 bytes would print as 5.
	SetUnsigned(root, "Size", uint32_t(byteCount));
	SetText(root, "Path", rawPath);

	// The element name is spelled as the port reads it.
	tinyxml2::XMLElement* fonts = root->InsertNewChildElement("FontIndicies");
	// One FontIndex child per id, with no count attribute and no truncation, unlike the binary
	// body's one byte per id.
	for (uint32_t id : fontIds)
		SetUnsigned(fonts->InsertNewChildElement("FontIndex"), "FontIdx", id);

	return Print(doc);
}

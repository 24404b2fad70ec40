/*
 * Names the audio files inside the audio resource's folder. Samples take their own name or a
 * bank-and-address name; soundfonts and sequences take ZAudio's label or a numbered name, which is
 * reported as a warning so that the gap stays visible.
 */
#include "exporter/AudioNames.h"

#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "resources/ZAudio.h"

std::string SampleLabel(const AudioSample& sample)
{
	if (!sample.name.empty())
		return sample.name;
	// "%08X" zero-pads the address: bank 1, address 0x1A2B gives "sample_1_00001A2B".
	return FormatString("sample_%d_%08X", int(sample.bankIndex), sample.address);
}

std::string SampleName(const AudioSample& sample)
{
	return "samples/" + SampleLabel(sample);
}

std::string RawSampleName(const AudioSample& sample)
{
	return "samples/" + SampleLabel(sample) + "_RAW";
}

std::string SampleReference(const AudioSample* sample)
{
	// The port looks samples up under this fixed folder.
	return sample == nullptr ? std::string() : "audio/samples/" + SampleLabel(*sample) + "_META";
}

namespace
{
std::string LabelOrNumber(ZAudio* audio, const std::string& label, const char* kind, size_t index)
{
	if (!label.empty())
		return label;
	// Kind "font" and index 3 give "font_3"; the warning repeats on every call that falls back.
	const std::string numbered = FormatString("%s_%zu", kind, index);
	REPORT_RESOURCE_WARNING(WarningType::MissingAttribute, audio->parent, audio, audio->GetRawDataIndex(),
	                        FormatString("%s %zu has no label", kind, index),
	                        FormatString("Its files are named after '%s'.", numbered.c_str()));
	return numbered;
}
}  // namespace

std::string FontLabelOrNumber(ZAudio* audio, size_t index)
{
	return LabelOrNumber(audio, audio->FontLabel(index), "font", index);
}

std::string SequenceLabelOrNumber(ZAudio* audio, size_t index)
{
	return LabelOrNumber(audio, audio->SequenceLabel(index), "sequence", index);
}

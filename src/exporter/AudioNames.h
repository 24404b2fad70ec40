#pragma once

#include <cstddef>
#include <string>

class ZAudio;
struct AudioSample;

// Names of the audio files inside the audio resource's archive folder.

// The sample's label, or "sample_<bank>_<address in 8 hex digits>" without one.
std::string SampleLabel(const AudioSample& sample);
// "samples/<label>" and "samples/<label>_RAW".
std::string SampleName(const AudioSample& sample);
std::string RawSampleName(const AudioSample& sample);
// How soundfonts refer to a sample: "audio/samples/<label>_META", a path in
// the archive as it stands; "" for no sample.
std::string SampleReference(const AudioSample* sample);

// The soundfont's or sequence's label; one the description leaves out or
// empty becomes "font_<index>" or "sequence_<index>", with a warning, so that
// no two files fall on one name.
std::string FontLabelOrNumber(ZAudio* audio, size_t index);
std::string SequenceLabelOrNumber(ZAudio* audio, size_t index);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AudioSample;
struct AudioTableRecord;

// Words of the audio documents for the numeric fields; "ERROR" past the table.
const char* AudioCodecWord(uint32_t codec);
const char* AudioMediumWord(uint32_t medium);
const char* AudioCachePolicyWord(uint32_t cachePolicy);

// The printed documents (indented, no declaration, no terminating zero).
// `rawPath` is the archive path of the raw data file the document points at.
std::string PrintSampleDocument(const AudioSample& sample, const std::string& rawPath);
std::string PrintSoundFontDocument(uint32_t index, const AudioTableRecord& font);
std::string PrintSequenceDocument(uint32_t index, const AudioTableRecord& entry, size_t byteCount,
                                  const std::vector<uint32_t>& fontIds, const std::string& rawPath);

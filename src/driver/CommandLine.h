#pragma once

#include <string>

#include "core/ZFileMode.h"

struct ExporterSet;

// The program's version text, shown by the usage, "--version" and banner lines.
extern const char* const kVorpexVersion;

// Applies the option table to argv[2..argc-1] (argv[1] is the mode word).
// A value option without a value throws std::runtime_error with the message.
void ParseCommandLine(int argc, char* argv[]);

// Moves the index from a value option onto its value and returns it. An
// option given last has none: std::runtime_error with the message. The
// exporter set's options take their values through it as well.
const char* TakeValue(int& index, int argc, char* argv[]);

// "-oxml": index is on the option and is left on its value.
void Arg_SetXMLMode(int& index, int argc, char* argv[]);

// The run mode of a mode word; words of its own are offered to the set's
// mode-word hook, which may claim them.
ZFileMode ModeFromWord(const std::string& word, ExporterSet* set);

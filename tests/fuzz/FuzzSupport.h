#pragma once

// What the fuzz targets share: a scratch folder of the process, inputs cut
// into several files, and the extraction of a fixed XML description over the
// fuzzer's bytes as mode "ed" runs it, with the "BRX" exporter set.
//
// Every iteration starts from a fresh settings object and warning table and
// leaves nothing behind: the files of the pass are freed, and the held
// archive files are dropped with the worker that deflates them. The run-ending errors the system throws are its
// answer to bad data and end the iteration quietly; anything else (another
// exception, a crash, a sanitizer report) is a finding.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz
{
// Between the files of an input that stands for several files.
inline constexpr const char* kFileSeparator = "%%next-file%%";

// A folder of this process, removed at exit.
const std::filesystem::path& ScratchFolder();

void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The input cut at each separator into `count` files; missing ones are
// empty, and the last takes any further separators with it.
std::vector<std::vector<uint8_t>> SplitFiles(std::span<const uint8_t> input, size_t count);

// With VORPEX_FUZZ_VERBOSE set, the text of the error that ended a run and
// the number of archive files an extraction held go to stderr: handy to see
// how far a reproducer gets.
void NoteRunEnd(const std::exception& error);

// Runs a step of the system with a fresh warning table and swallows the
// errors by which it ends a run (FatalError and the other runtime errors).
void StartRun();
template <typename Step>
void EndsLikeARun(Step&& step)
{
	StartRun();
	try
	{
		step();
	}
	catch (const std::runtime_error& error)
	{
		NoteRunEnd(error);
	}
}

// An XML description: its path below "xml/", which places the archive
// entries ("objects/...", "scenes/..."), and its text.
struct Description
{
	std::string path;
	std::string text;
};

struct Extraction
{
	// Extracted in turn over the same files: a description per title, since
	// a description's last "Game" decides the title of all its files.
	std::vector<Description> descriptions;
	// The ROM files the descriptions name, taking the input's files in order.
	std::vector<std::string> romFiles;
	// Also extracts each input again with the legacy display-list printer.
	bool bothPrinters = false;

	void Run(std::span<const uint8_t> input) const;
};
}  // namespace fuzz

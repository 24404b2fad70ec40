/*
 * Runs fixed XML extractions over fuzzer bytes inside one scratch folder per process. Run writes
 * each description once, cuts the input into one file per ROM name, and hands them to ExtractOnce.
 * ExtractOnce loads them into a shared empty ROM image, parses with a fresh Globals inside
 * EndsLikeARun, and then frees the parsed files, the segment maps and the held archive files so
 * the next iteration starts clean. The scratch folder and the ROM image are built lazily on first
 * use.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/RomImage.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "driver/HandleExtract.h"
#include "exporter/ExporterSetRegistration.h"
#include "exporter/ExporterState.h"

namespace fuzz
{
namespace
{
bool Verbose()
{
	// Read once, at the first call, and reused afterwards.
	static const bool verbose = std::getenv("VORPEX_FUZZ_VERBOSE") != nullptr;
	return verbose;
}

std::filesystem::path MakeScratchFolder()
{
	// mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's writable buffer, and
	// the returned path is the folder it created.
	std::string pattern = (std::filesystem::temp_directory_path() / "vorpex-fuzz-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr)
	{
		std::perror("vorpex fuzz: cannot make a scratch folder");
		// Every target writes into this folder, so going on without it is pointless.
		std::abort();
	}
	return pattern;
}

void RemoveScratchFolder()
{
	// The error_code overload keeps a failed removal at exit from throwing.
	std::error_code ignored;
	std::filesystem::remove_all(ScratchFolder(), ignored);
}

// The ROM image of mode "ed" with no file of its own (its one table entry
// is marked absent); each run puts its input's files into it.
std::shared_ptr<RomImage> EmptyRomImage()
{
	// Built once and shared by every iteration, which is why ExtractOnce clears its files each
	// time.
	static const std::shared_ptr<RomImage> rom = [] {
		const std::filesystem::path folder = ScratchFolder() / "rom";
		std::vector<uint8_t> image(0x7430 + 16, 0);
		const uint8_t head[] = {0x80, 0x37, 0x12, 0x40};
		const uint8_t version[] = {0xEC, 0x70, 0x11, 0xB7};
		std::copy(std::begin(head), std::end(head), image.begin());
		std::copy(std::begin(version), std::end(version), image.begin() + 0x10);
		std::fill(image.begin() + 0x7430 + 8, image.end(), 0xFF);
		WriteFile(folder / "image", image);
		const std::string list = "absent";
		WriteFile(folder / "ntsc_kav.txt", {reinterpret_cast<const uint8_t*>(list.data()), list.size()});
		// The RomImage constructor runs with an initialised warning table.
		StartRun();
		return std::make_shared<RomImage>(folder / "image", folder, true);
	}();
	return rom;
}

void ExtractOnce(const std::filesystem::path& xmlPath, const std::vector<std::string>& romFiles,
                 std::vector<std::vector<uint8_t>> files, bool legacyPrinter)
{
	std::shared_ptr<RomImage> rom = EmptyRomImage();
	// Without clearing, files of the previous input would stay in the shared image.
	rom->files.clear();
	// SplitFiles returns exactly romFiles.size() entries, so files[i] always exists.
	for (size_t i = 0; i < romFiles.size(); i++)
		rom->files[romFiles[i]] = std::move(files[i]);

	Globals globals;
	globals.runMode = ZFileMode::ExtractFolder;
	globals.useGlobalLists = true;
	globals.exporterName = "BRX";
	globals.outputPath = ScratchFolder() / "out";
	globals.legacyDListMode = legacyPrinter;
	globals.romImage = rom;
	EndsLikeARun([&] { Parse(xmlPath, {}, globals.outputPath, ZFileMode::ExtractFolder, 0); });

	// What the end of a pass frees in the folder extraction.
	for (ZFile* file : globals.parsedFiles)
		delete file;
	// Emptied after the deletes so that no freed pointer stays listed.
	globals.parsedFiles.clear();
	globals.segmentNumbers.clear();
	globals.segmentFirstFiles.clear();
	globals.config.segmentFileMap.clear();
	// No archive is written: the held files and the worker deflating them go.
	ExporterState& state = ExporterState::Get();
	if (Verbose())
		std::fprintf(stderr, "%zu archive files held\n", state.pendingArchiveFiles.size());
	state.pendingArchiveFiles.clear();
	state.deflateAhead.reset();
}
}  // namespace

const std::filesystem::path& ScratchFolder()
{
	static const std::filesystem::path folder = MakeScratchFolder();
	// Registered once the path is made, so that it runs before the path is destroyed.
	static const bool removedAtExit = std::atexit(RemoveScratchFolder) == 0;
	(void)removedAtExit;
	return folder;
}

void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
	CreateDirectories(path.parent_path());
	if (!WriteBufferToFile(path, bytes.data(), bytes.size()))
	{
		std::fprintf(stderr, "vorpex fuzz: cannot write '%s'\n", path.string().c_str());
		std::abort();
	}
}

// Example: "ab%%next-file%%cd" (17 bytes) with count 3 gives "ab"; start moves to 15 because the
// separator is 13 bytes; the next file is "cd"; start becomes 30, past the end, so the third file
// stays empty.
std::vector<std::vector<uint8_t>> SplitFiles(std::span<const uint8_t> input, size_t count)
{
	const std::string_view separator = kFileSeparator;
	std::vector<std::vector<uint8_t>> files(count);
	const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
	size_t start = 0;
	for (size_t i = 0; i < count && start <= text.size(); i++)
	{
		// The last file takes the rest of the input, separators included.
		size_t end = i + 1 == count ? text.size() : std::min(text.find(separator, start), text.size());
		files[i].assign(input.begin() + start, input.begin() + end);
		start = end + separator.size();
	}
	return files;
}

void NoteRunEnd(const std::exception& error)
{
	if (Verbose())
		std::fprintf(stderr, "run ended: %s\n", error.what());
}

void StartRun()
{
	const char* argv[] = {"vorpex"};
	// Initialises warnings as for a command line with only the program name, so each run gets a
	// fresh warning table.
	WarningHandler::Init(1, argv);
}

void Extraction::Run(std::span<const uint8_t> input) const
{
	// The comma expression makes registration happen once per process.
	static const bool registered = (RegisterArchiveExporterSet(), true);
	(void)registered;
	// A description's text never changes, so each path is written only on its first run.
	static std::set<std::string> written;
	for (const Description& description : descriptions)
	{
		// Kept below "xml/" so that the description's own path decides the archive entries.
		const std::filesystem::path xmlPath = ScratchFolder() / "xml" / description.path;
		if (written.insert(xmlPath.string()).second)
			WriteFile(xmlPath, {reinterpret_cast<const uint8_t*>(description.text.data()), description.text.size()});
		// The second pass, printer 1, uses the legacy display-list printer.
		for (int printer = 0; printer < (bothPrinters ? 2 : 1); printer++)
			ExtractOnce(xmlPath, romFiles, SplitFiles(input, romFiles.size()), printer == 1);
	}
}
}  // namespace fuzz

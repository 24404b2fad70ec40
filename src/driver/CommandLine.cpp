/*
 * Parses the options after the mode word into Globals and maps the mode word to a run mode.
 * ParseCommandLine looks each word up in a table, built once, from option text to handler. A
 * handler gets the argument index by reference and, through TakeValue, moves it onto its value, so
 * the loop continues after that value. Words not in the table are reported and offered to the
 * current exporter set's argument hook. ModeFromWord tries its fixed words first and then the
 * set's mode-word hook.
 */
#include "driver/CommandLine.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "driver/Modes.h"

const char* const kVorpexVersion = "";

// Reading past argv is never an option: the run ends instead.
const char* TakeValue(int& index, int argc, char* argv[])
{
	const char* option = argv[index];
	// For example, with argc 4 an option at index 3 has no value and throws.
	if (index + 1 >= argc)
		throw std::runtime_error(std::string("Error: option '") + option + "' needs a value\n");
	index++;
	return argv[index];
}

namespace
{
using OptionHandler = void (*)(int& index, int argc, char* argv[]);

bool IsSwitchOn(const char* value)
{
	// Only the exact text "1" turns a switch on; "true" or "01" leave it off.
	return std::strcmp(value, "1") == 0;
}

Globals& G()
{
	return *Globals::singleton;
}

void Arg_SetOutputPath(int& index, int argc, char* argv[])
{
	G().outputPath = TakeValue(index, argc, argv);
	// -osf wins in either order: given first, it keeps -o from touching the folder; given later,
	// it overrides the copy made here.
	if (G().sourceOutputFolder.empty())
		G().sourceOutputFolder = G().outputPath;
}

void Arg_SetInputPath(int& index, int argc, char* argv[])
{
	G().inputPath = TakeValue(index, argc, argv);
}

void Arg_SetBaseromPath(int& index, int argc, char* argv[])
{
	G().baseromPath = TakeValue(index, argc, argv);
}

void Arg_SetSourceOutputPath(int& index, int argc, char* argv[])
{
	G().sourceOutputFolder = TakeValue(index, argc, argv);
}

void Arg_SetFileListPath(int& index, int argc, char* argv[])
{
	G().fileListFolder = TakeValue(index, argc, argv);
}

void Arg_SetEmitSourceFiles(int& index, int argc, char* argv[])
{
	G().emitSourceFiles = IsSwitchOn(TakeValue(index, argc, argv));
}

void Arg_SetLegacyDListMode(int& index, int argc, char* argv[])
{
	G().legacyDListMode = IsSwitchOn(TakeValue(index, argc, argv));
}

void Arg_SetTimeRoomCommands(int& index, int argc, char* argv[])
{
	G().timeRoomCommands = IsSwitchOn(TakeValue(index, argc, argv));
}

// Accepted for compatibility of command lines; the value has no effect.
void Arg_ConsumeValue(int& index, int argc, char* argv[])
{
	TakeValue(index, argc, argv);
}

void Arg_SetTextureType(int& index, int argc, char* argv[])
{
	G().btexType = TextureTypeFromWord(TakeValue(index, argc, argv));
}

void Arg_ReadConfigFile(int& index, int argc, char* argv[])
{
	G().config.Load(TakeValue(index, argc, argv));
}

void Arg_SetVerbosity(int& index, int argc, char* argv[])
{
	// Read in base 16, as the option has always been.
	long long level = std::strtoll(TakeValue(index, argc, argv), nullptr, 16);
	// strtoll saturates at LLONG_MAX on overflow, so a long value such as "FFFFFFFFFF" ends as
	// INT32_MAX, while "10" gives 16.
	if (level > INT32_MAX)
		level = INT32_MAX;
	if (level < INT32_MIN)
		level = INT32_MIN;
	G().verboseLevel = static_cast<int32_t>(level);
}

void Arg_SetExporter(int& index, int argc, char* argv[])
{
	const char* name = TakeValue(index, argc, argv);
	RegisterArchiveExporterSet();
	G().exporterName = name;
}

void Arg_SetStatic(int&, int, char*[])
{
	G().globalModeStatic = true;
}

void Arg_SetRawTextureBody(int&, int, char*[])
{
	G().rawTextureBody = true;
}

void Arg_SetNoRom(int&, int, char*[])
{
	G().noRom = true;
}

// Accepted so that old command lines draw no "Unsupported argument" line.
void Arg_NoEffect(int&, int, char*[])
{
}

const std::unordered_map<std::string, OptionHandler>& OptionTable()
{
	// Built on first use; aliases share a handler, and lookup is by the whole word, so "-o=x" is
	// unsupported.
	static const std::unordered_map<std::string, OptionHandler> table = {
		{"-o", Arg_SetOutputPath},
		{"--outputpath", Arg_SetOutputPath},
		{"-i", Arg_SetInputPath},
		{"--inputpath", Arg_SetInputPath},
		{"-b", Arg_SetBaseromPath},
		{"--baserompath", Arg_SetBaseromPath},
		{"-osf", Arg_SetSourceOutputPath},
		{"-fl", Arg_SetFileListPath},
		{"-gsf", Arg_SetEmitSourceFiles},
		{"-ulzdl", Arg_SetLegacyDListMode},
		{"-profile", Arg_SetTimeRoomCommands},
		{"-tm", Arg_ConsumeValue},
		{"-uer", Arg_ConsumeValue},
		{"-tt", Arg_SetTextureType},
		{"-rconf", Arg_ReadConfigFile},
		{"-v", Arg_SetVerbosity},
		{"-se", Arg_SetExporter},
		{"--set-exporter", Arg_SetExporter},
		{"-oxml", Arg_SetXMLMode},
		{"-s", Arg_SetStatic},
		{"--static", Arg_SetStatic},
		{"-brt", Arg_SetRawTextureBody},
		{"--norom", Arg_SetNoRom},
		{"-vu", Arg_NoEffect},
		{"--verbose-unaccounted", Arg_NoEffect},
		{"-us", Arg_NoEffect},
		{"--unaccounted-static", Arg_NoEffect},
		{"--gcc-compat", Arg_NoEffect},
		{"-eh", Arg_NoEffect},
	};
	return table;
}
}  // namespace

void Arg_SetXMLMode(int& index, int argc, char* argv[])
{
	const std::string value = TakeValue(index, argc, argv);
	static const char* const kWords[] = {"asf", "asp", "asq"};
	static const int32_t kBits[] = {1, 2, 4};

	size_t pos = 0;
	// A trailing comma ends the loop without an empty token, and an empty value sets no bit.
	while (pos < value.size())
	{
		size_t comma = value.find(',', pos);
		if (comma == std::string::npos)
			comma = value.size();
		const std::string_view token(value.data() + pos, comma - pos);
		// A token matches a word it is a prefix of; the empty token matches "asf".
		for (int i = 0; i < 3; i++)
		{
			const std::string_view modeWord = kWords[i];
			// A token of "as" matches asf first and stops; a token longer than every word, such as
			// "asfx", matches nothing and is ignored.
			if (modeWord.substr(0, token.size()) == token)
			{
				G().xmlOutputFlags |= kBits[i];
				break;
			}
		}
		pos = comma + 1;
	}
}

void ParseCommandLine(int argc, char* argv[])
{
	const auto& table = OptionTable();
	// Starts at 2 because argv[1] is the mode word, which ModeFromWord reads.
	for (int index = 2; index < argc; index++)
	{
		const std::string word = argv[index];
		// Words of three or more characters that start with -W are skipped here; a bare "-W" falls
		// through as unsupported.
		if (word.size() >= 3 && word.compare(0, 2, "-W") == 0)
			continue;

		auto it = table.find(word);
		if (it != table.end())
		{
			// The handler may advance index past its value; the loop's increment then moves to the
			// next option.
			it->second(index, argc, argv);
			continue;
		}

		std::fputs(FormatString("Unsupported argument: %s\n", word.c_str()).c_str(), stderr);
		ExporterSet* set = G().CurrentExporterSet();
		if (set != nullptr && set->argumentHook != nullptr)
			set->argumentHook(argc, argv, index);
	}
}

ZFileMode ModeFromWord(const std::string& word, ExporterSet* set)
{
	static const std::pair<const char*, ZFileMode> kModes[] = {
		{"btex", ZFileMode::TextureSource}, {"bren", ZFileMode::BackgroundSource},
		{"bsf", ZFileMode::SourceFromXml},  {"bblb", ZFileMode::BlobSource},
		{"e", ZFileMode::ExtractXml},       {"ed", ZFileMode::ExtractFolder},
	};
	for (const auto& [modeWord, mode] : kModes)
	{
		if (word == modeWord)
			return mode;
	}

	// The hook receives mode by reference and claims a word by changing it; if the hook leaves it
	// alone, the word stays Invalid.
	ZFileMode mode = ZFileMode::Invalid;
	if (set != nullptr && set->modeWordHook != nullptr)
		set->modeWordHook(word, mode);
	return mode;
}

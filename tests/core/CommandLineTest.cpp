/*
 * Drives the option parser through a helper that adds the program and mode words, then checks what
 * each option sets and how values are read: exact "1" switches, base-16 verbosity and
 * comma-separated XML tokens. It also checks which words are reported on stderr as unsupported,
 * and how unknown words and mode words reach a registered exporter set's hooks. A value option
 * given as the last word must throw a message that names it.
 */
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/Globals.h"
#include "driver/CommandLine.h"

namespace
{
// Runs the option parser on "vorpex e <words...>" with a fresh settings object.
struct Parsed
{
	Globals globals;
	std::string stderrText;

	explicit Parsed(std::vector<std::string> words, const std::string& exporterName = "")
	{
		// The two added words stand for the program name and the mode, so parsing starts at the
		// caller's first word.
		words.insert(words.begin(), {"vorpex", "e"});
		std::vector<char*> argv;
		// The pointers reach into words, which this constructor owns by value, so they stay valid
		// for the whole call.
		for (std::string& word : words)
			argv.push_back(word.data());
		// Set before parsing, so unknown words go to the named exporter set's hook.
		globals.exporterName = exporterName;
		::testing::internal::CaptureStderr();
		try
		{
			ParseCommandLine(static_cast<int>(argv.size()), argv.data());
		}
		catch (...)
		{
			// The capture is ended before rethrowing, so a throwing case leaves no capture running
			// into the next one.
			stderrText = ::testing::internal::GetCapturedStderr();
			throw;
		}
		stderrText = ::testing::internal::GetCapturedStderr();
	}
};

TEST(CommandLineTest, SwitchesAreOnOnlyForOne)
{
	// Only the exact text "1" turns a switch on; "true", "01" and even an empty value leave it off
	// and print nothing.
	for (const char* value : {"0", "true", "yes", "", "01"})
	{
		Parsed p({"-gsf", value, "-ulzdl", value, "-profile", value});
		EXPECT_FALSE(p.globals.emitSourceFiles) << value;
		EXPECT_FALSE(p.globals.legacyDListMode) << value;
		EXPECT_FALSE(p.globals.timeRoomCommands) << value;
		EXPECT_EQ(p.stderrText, "");
	}
	// "-s", "-brt" and "--norom" take no value word.
	Parsed p({"-gsf", "1", "-ulzdl", "1", "-profile", "1", "-s", "-brt", "--norom"});
	EXPECT_TRUE(p.globals.emitSourceFiles);
	EXPECT_TRUE(p.globals.legacyDListMode);
	EXPECT_TRUE(p.globals.timeRoomCommands);
	EXPECT_TRUE(p.globals.globalModeStatic);
	EXPECT_TRUE(p.globals.rawTextureBody);
	EXPECT_TRUE(p.globals.noRom);
}

TEST(CommandLineTest, VerbosityIsReadInBase16)
{
	const struct
	{
		const char* value;
		int32_t level;
	} cases[] = {{"10", 16}, {"2", 2}, {" 0x1f", 31}, {"zz", 0}, {"-1", -1}, {"7fffffffff", INT32_MAX}};
	// " 0x1f" shows that a leading space and a 0x prefix are accepted, "zz" gives 0, and a value
	// beyond int32 range gives INT32_MAX.
	for (const auto& c : cases)
		EXPECT_EQ(Parsed({"-v", c.value}).globals.verboseLevel, c.level) << c.value;
}

TEST(CommandLineTest, OutputPathSetsHeaderFolderOnlyWhileUnset)
{
	Parsed alone({"-o", "out"});
	EXPECT_EQ(alone.globals.outputPath, "out");
	EXPECT_EQ(alone.globals.sourceOutputFolder, "out");

	// An "-osf" given first keeps its folder when "--outputpath" follows.
	Parsed before({"-osf", "hdr", "--outputpath", "out"});
	EXPECT_EQ(before.globals.sourceOutputFolder, "hdr");

	Parsed after({"-o", "out", "-osf", "hdr"});
	EXPECT_EQ(after.globals.outputPath, "out");
	EXPECT_EQ(after.globals.sourceOutputFolder, "hdr");

	Parsed paths({"-i", "in", "--baserompath", "rom.z64", "-fl", "lists", "-tm", "-x", "-uer", "y"});
	EXPECT_EQ(paths.globals.inputPath, "in");
	EXPECT_EQ(paths.globals.baseromPath, "rom.z64");
	EXPECT_EQ(paths.globals.fileListFolder, "lists");
	EXPECT_EQ(paths.stderrText, "");  // "-tm" and "-uer" took their values
}

TEST(CommandLineTest, XmlOutputTokens)
{
	const struct
	{
		std::vector<std::string> words;
		int32_t flags;
	} cases[] = {
		{{"-oxml", "asq"}, 4},
		{{"-oxml", "asp,asq"}, 6},
		{{"-oxml", ",asp"}, 3},  // the empty token matches "asf"
		{{"-oxml", "as"}, 1},
		{{"-oxml", "a"}, 1},
		{{"-oxml", "asp,"}, 2},  // a trailing comma adds no token
		{{"-oxml", "asfx"}, 0},
		{{"-oxml", "xyz"}, 0},
		{{"-oxml", "asq", "-oxml", "asp"}, 6},  // bits accumulate
	};
	// The bits in these cases are asf 1, asp 2 and asq 4. A token that is a leading part of "asf"
	// ("as", "a") sets bit 1 even though "asp" and "asq" begin the same way. A longer or unknown
	// token sets no bit, and no case writes to stderr.
	for (const auto& c : cases)
	{
		Parsed p(c.words);
		EXPECT_EQ(p.globals.xmlOutputFlags, c.flags) << c.words[1];
		EXPECT_EQ(p.stderrText, "");
	}
}

TEST(CommandLineTest, UnknownWordsAndWarningWords)
{
	// "-Wfoo" and "-Wno-error=invalid-xml" pass silently, but a bare "-W" and the uppercase "-V"
	// are reported.
	Parsed p({"-Wfoo", "-W", "--bogus", "-Wno-error=invalid-xml", "-V"});
	EXPECT_EQ(p.stderrText, "Unsupported argument: -W\nUnsupported argument: --bogus\n"
	                        "Unsupported argument: -V\n");
}

std::vector<std::string> hookCalls;

// Takes "--value" with the word after it, as an exporter's own option would.
void RecordingArgumentHook(int argc, char* argv[], int& index)
{
	hookCalls.push_back(argv[index]);
	// Moving index on makes the parser skip the value word, which is why "v" is not reported while
	// the hook is active.
	if (std::string(argv[index]) == "--value" && index + 1 < argc)
		index++;
}

void ClaimingModeWordHook(const std::string& word, ZFileMode& mode)
{
	if (word == "pack")
		mode = ZFileMode::PackExtractedFiles;
}

TEST(CommandLineTest, UnknownWordsGoToTheChosenExporterSet)
{
	// Static, so the address registered under the name stays valid after this test returns.
	static ExporterSet set;
	set.argumentHook = RecordingArgumentHook;
	Globals::RegisterExporterSet("CommandLineTestSet", &set);

	hookCalls.clear();
	Parsed without({"--value", "v", "-o", "out"});
	EXPECT_TRUE(hookCalls.empty());
	EXPECT_EQ(without.stderrText, "Unsupported argument: --value\nUnsupported argument: v\n");

	Parsed with({"--value", "v", "-o", "out", "--other"}, "CommandLineTestSet");
	// Only unknown words reach the hook; "-o" is still handled by the parser, and a word the hook
	// sees is still reported.
	EXPECT_EQ(hookCalls, (std::vector<std::string>{"--value", "--other"}));
	EXPECT_EQ(with.stderrText, "Unsupported argument: --value\nUnsupported argument: --other\n");
	EXPECT_EQ(with.globals.outputPath, "out");
}

TEST(CommandLineTest, ModeWords)
{
	const struct
	{
		const char* word;
		ZFileMode mode;
	} cases[] = {
		{"btex", ZFileMode::TextureSource}, {"bren", ZFileMode::BackgroundSource},
		{"bsf", ZFileMode::SourceFromXml},  {"bblb", ZFileMode::BlobSource},
		{"e", ZFileMode::ExtractXml},       {"ed", ZFileMode::ExtractFolder},
		{"bovl", ZFileMode::Invalid},       {"ED", ZFileMode::Invalid},
		{"", ZFileMode::Invalid},           {"pack", ZFileMode::Invalid},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ModeFromWord(c.word, nullptr), c.mode) << c.word;

	ExporterSet set;
	EXPECT_EQ(ModeFromWord("pack", &set), ZFileMode::Invalid);  // a set without the hook
	set.modeWordHook = ClaimingModeWordHook;
	EXPECT_EQ(ModeFromWord("pack", &set), ZFileMode::PackExtractedFiles);
	EXPECT_EQ(ModeFromWord("other", &set), ZFileMode::Invalid);
	// Built-in words keep their modes when a set is given.
	EXPECT_EQ(ModeFromWord("e", &set), ZFileMode::ExtractXml);
}

TEST(CommandLineTest, ConfigurationGivenTwiceLoadsBoth)
{
	// The process id keeps concurrent runs from sharing the folder.
	const std::string dir = ::testing::TempDir() + "vorpex-cmdline-" + std::to_string(::getpid());
	std::filesystem::create_directories(dir);
	std::ofstream(dir + "/a.txt") << "A";
	std::ofstream(dir + "/b.txt") << "B";
	std::ofstream(dir + "/one.xml") << "<R><ActorList File=\"a.txt\"/></R>";
	std::ofstream(dir + "/two.xml") << "<R><ActorList File=\"b.txt\"/></R>";

	Parsed p({"-rconf", dir + "/one.xml", "-rconf", dir + "/two.xml"});
	// Neither list file ends in a line feed, so each load adds one name, and the second load
	// appends to the first.
	EXPECT_EQ(p.globals.config.actorNames, (std::vector<std::string>{"A", "B"}));
	std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, ValueOptionGivenLastThrows)
{
	for (const char* option : {"-o", "-rconf", "-oxml", "-v"})
	{
		std::string text;
		try
		{
			// "-s" comes first, so the option under test is the last word and has nothing after
			// it.
			Parsed p({"-s", option});
		}
		catch (const std::runtime_error& e)
		{
			text = e.what();
		}
		EXPECT_EQ(text, std::string("Error: option '") + option + "' needs a value\n");
	}
}
}  // namespace

/*
 * Runs the program: checks for a mode word, creates Globals for the run, handles --version and
 * --help, parses the options and dispatches on the run mode, with the exporter set's hooks around
 * the work. Exceptions from the run become an exit status: an interruption's own status, or 1 with
 * the message on stderr.
 */
#include "driver/ExtractorMain.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "core/Globals.h"
#include "core/InterruptSignals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "driver/CommandLine.h"
#include "driver/Modes.h"

namespace
{
void PrintHelp()
{
	std::fputs("Congratulations!\n", stdout);
	std::fputs("You just found the (unimplemented and undocumented) Vorpex's help message.\n", stdout);
	std::fputs("Feel free to implement it if you want :D\n", stdout);
	WarningHandler::PrintFlagHelp();
}

// Everything after Globals exists; errors thrown from here end the run.
int RunWithGlobals(int argc, char* argv[], Globals& globals)
{
	WarningHandler::Init(argc, argv);

	// Searched before any option parsing and from argv[1], so --help works even in the mode
	// position or beside bad options; whichever of the two comes first wins.
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "--version") == 0)
		{
			std::fputs(FormatString("Vorpex.out %s\n", kVorpexVersion).c_str(), stdout);
			return 0;
		}
		if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
		{
			PrintHelp();
			return 0;
		}
	}

	ParseCommandLine(argc, argv);

	ExporterSet* set = globals.CurrentExporterSet();
	if (set != nullptr && set->argumentHook != nullptr)
	{
		// The set's argument hook is called here for every word from index 2, after
		// ParseCommandLine has called it for unsupported words.
		for (int index = 2; index < argc; index++)
			set->argumentHook(argc, argv, index);
	}

	// With --norom the mode word is never read: only the set's end hook runs, and the status is 0
	// even with no set.
	if (globals.noRom)
	{
		if (set != nullptr)
		{
			if (set->programEndHook != nullptr)
				set->programEndHook();
		}
		else
		{
			std::fputs("Error: No exporter set, unable to make custom brx.\n", stdout);
		}
		return 0;
	}

	const ZFileMode mode = ModeFromWord(argv[1], set);
	if (mode == ZFileMode::Invalid)
	{
		std::fputs(FormatString("Error: Invalid file mode '%s'\n", argv[1]).c_str(), stdout);
		return 1;
	}
	globals.runMode = mode;

	// Only folder extraction reads the ROM image, from the path given by -b.
	if (mode == ZFileMode::ExtractFolder)
		globals.romImage = CreateRomImage(globals.baseromPath.string());

	if (globals.verboseLevel >= 1)
		std::fputs(FormatString("Vorpex: Vorpexan: %s\n", kVorpexVersion).c_str(), stdout);
	if (globals.verboseLevel >= 2)
		WarningHandler::PrintStatus();

	int result = 0;
	switch (mode)
	{
	case ZFileMode::ExtractXml:
	case ZFileMode::SourceFromXml:
	case ZFileMode::ExtractFolder:
		result = HandleExtract(mode, set);
		break;
	case ZFileMode::TextureSource:
		BuildTextureSource(globals.inputPath, globals.btexType, globals.outputPath);
		break;
	case ZFileMode::BackgroundSource:
		BuildBackgroundSource(globals.inputPath, globals.outputPath);
		break;
	case ZFileMode::BlobSource:
		BuildBlobSource(globals.inputPath, globals.outputPath);
		break;
	default:
		// Modes an exporter set claimed did their work in its mode-word hook.
		break;
	}

	// The end hook runs for every valid mode, including those a set claimed.
	if (set != nullptr && set->programEndHook != nullptr)
		set->programEndHook();
	return result;
}
}  // namespace

int ExtractorMain(int argc, char* argv[])
{
	if (argc < 2)
	{
		std::fputs(FormatString("Vorpex.out (%s) [mode (btex/bovl/bsf/bblb/bmdlintr/bamnintr/e)] ...\n",
		                        kVorpexVersion)
		               .c_str(),
		           stdout);
		return 1;
	}

	std::unique_ptr<Globals> globals = std::make_unique<Globals>();
	try
	{
		return RunWithGlobals(argc, argv, *globals);
	}
	catch (const RunInterrupted& interrupted)
	{
		std::fflush(stdout);
		return interrupted.ExitStatus();
	}
	catch (const std::exception& e)
	{
		// Whatever the report printed before stays in front of this text.
		std::fflush(stdout);
		const char* text = e.what();
		std::fputs(text, stderr);
		const size_t length = std::strlen(text);
		// Messages from TakeValue already end in a newline, so only texts without one get another.
		if (length == 0 || text[length - 1] != '\n')
			std::fputc('\n', stderr);
		return 1;
	}
}

/*
 * Keeps the program's warning levels and turns reports into printed warnings or thrown
 * FatalErrors. A fixed table maps each command-line word to a type, a default level and a
 * description. Init copies it into a per-type table, adds the Always type and applies the -W
 * arguments, and every report consults that per-type table. A Report function drops a disabled
 * type, builds a context from source location, input path and resource, and prints the whole text
 * once, or throws when the type is at Err. A Raise function always throws. A lookup before any
 * Init fills the table with the defaults.
 */
#include "core/WarningHandler.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/Globals.h"
#include "core/PrintOnce.h"
#include "core/StringHelpers.h"

namespace
{
// Always has no word in the flag table, so its word and description come from here. No -W argument
// names it, but -Weverything and -Werror change its level.
constexpr const char* kAlwaysFlagWord = "always";
constexpr const char* kAlwaysDescription = "you shouldn't be reading this";

// Function-local so that it is built on first use, whatever the order of
// static initialisation, and cannot be dropped by the linker.
const std::unordered_map<std::string, WarningFlagEntry>& BuildFlagTable()
{
	// Each word is what follows "-W" on the command line. Off types stay silent until enabled,
	// Warn types print, and Err types throw.
	static const std::unordered_map<std::string, WarningFlagEntry> table = {
		{"deprecated", {WarningType::Deprecated, WarningSeverity::Off, "Deprecated features"}},
		{"unaccounted",
	     {WarningType::Unaccounted, WarningSeverity::Off, "Large blocks of unaccounted"}},
		{"missing-offsets",
	     {WarningType::MissingOffsets, WarningSeverity::Warn,
	      "Offset attribute missing in XML tag"}},
		{"intersection", {WarningType::Intersection, WarningSeverity::Warn, "Two assets intersect"}},
		{"missing-attribute",
	     {WarningType::MissingAttribute, WarningSeverity::Warn,
	      "Required attribute missing in XML tag"}},
		{"invalid-attribute-value",
	     {WarningType::InvalidAttributeValue, WarningSeverity::Err,
	      "Attribute declared in XML is wrong"}},
		{"unknown-attribute",
	     {WarningType::UnknownAttribute, WarningSeverity::Warn,
	      "Unknown attribute in XML entry tag"}},
		{"invalid-xml", {WarningType::InvalidXML, WarningSeverity::Err, "XML has syntax errors"}},
		{"invalid-jpeg",
	     {WarningType::InvalidJPEG, WarningSeverity::Err,
	      "JPEG file does not conform to the game's format requirements"}},
		{"invalid-png",
	     {WarningType::InvalidPNG, WarningSeverity::Err, "Issues arising when processing PNG data"}},
		{"invalid-extracted-data",
	     {WarningType::InvalidExtractedData, WarningSeverity::Err,
	      "Extracted data does not have correct form"}},
		{"missing-segment",
	     {WarningType::MissingSegment, WarningSeverity::Warn, "Segment not given in File tag in XML"}},
		{"hardcoded-pointer",
	     {WarningType::HardcodedPointer, WarningSeverity::Warn,
	      "Vorpex lacks the info to make a symbol, so must output a hardcoded pointer"}},
		{"hardcoded-generic-pointer",
	     {WarningType::HardcodedGenericPointer, WarningSeverity::Off,
	      "A generic segmented pointer must be produced"}},
		{"not-implemented",
	     {WarningType::NotImplemented, WarningSeverity::Warn,
	      "Vorpex does not currently support this feature"}},
	};
	return table;
}

// The flag table in byte order of its words, for a stable help text.
std::vector<std::string> SortedFlagWords()
{
	std::vector<std::string> words;
	for (const auto& [word, entry] : BuildFlagTable())
		words.push_back(word);
	std::sort(words.begin(), words.end());
	return words;
}

int32_t VerboseLevel()
{
	// Without a Globals object the verbosity counts as 0, so source locations are left out of
	// reports.
	return Globals::singleton != nullptr ? Globals::singleton->verboseLevel : 0;
}

const WarningTypeEntry& EntryOf(WarningType type)
{
	// Code run without the entry (unit tests) gets the default levels.
	if (WarningHandler::warningTypeToInfoMap().empty())
		WarningHandler::Init(0, nullptr);
	// at throws std::out_of_range for a type with no entry. After Init, every type of the flag
	// table and Always have one.
	return WarningHandler::warningTypeToInfoMap().at(type);
}
}  // namespace

const std::unordered_map<std::string, WarningFlagEntry>& WarningHandler::warningFlagTable()
{
	return BuildFlagTable();
}

std::unordered_map<WarningType, WarningTypeEntry>& WarningHandler::MutableTypeToInfoMap()
{
	// Starts empty, and EntryOf takes that emptiness to mean Init has not run.
	static std::unordered_map<WarningType, WarningTypeEntry> table;
	return table;
}

const std::unordered_map<WarningType, WarningTypeEntry>& WarningHandler::warningTypeToInfoMap()
{
	return MutableTypeToInfoMap();
}

void WarningHandler::BuildTypeTable()
{
	auto& table = MutableTypeToInfoMap();
	// Clearing first makes each Init start from the defaults, not from the levels of an earlier
	// call.
	table.clear();
	for (const auto& [word, entry] : warningFlagTable())
		table[entry.type] = {entry.defaultLevel, word, entry.description};
	// Always starts at Warn, so its reports print unless turned off.
	table[WarningType::Always] = {WarningSeverity::Warn, kAlwaysFlagWord, kAlwaysDescription};
}

void WarningHandler::Init(int argc, const char* const argv[])
{
	BuildTypeTable();
	ForgetPrintedTexts();
	auto& table = MutableTypeToInfoMap();
	bool promoteAll = false;

	for (int i = 1; i < argc; i++)
	{
		const std::string_view arg = argv[i];
		// Only arguments that start with "-W" and have something after it are read. A bare "-W"
		// and every other argument are passed over.
		if (arg.size() <= 2 || arg.substr(0, 2) != "-W")
			continue;

		std::string_view rest = arg.substr(2);
		WarningSeverity level = WarningSeverity::Warn;
		// The "no-" prefix counts only when a word follows it: "-Wno-" alone is looked up as the
		// word "no-" and reported as unknown.
		const bool disabling = rest.size() > 3 && rest.substr(0, 3) == "no-";
		if (disabling)
		{
			level = WarningSeverity::Off;
			rest = rest.substr(3);
		}

		if (rest == "error")
		{
			// -Werror sets the promotion and -Wno-error clears it, so the last of the two wins.
			promoteAll = !disabling;
		}
		else if (rest == "everything")
		{
			// -Weverything sets every type not already at Err to Warn, and -Wno-everything sets
			// them to Off, Always included. Types raised to Err, by default or by an earlier
			// -Werror=, keep that level, and words after it still apply.
			for (auto& [type, entry] : table)
			{
				if (entry.level != WarningSeverity::Err)
					entry.level = level;
			}
		}
		else
		{
			std::string_view flagWord = rest;
			// -Werror=word raises that one type to Err, and -Wno-error=word brings it back to
			// Warn, not Off. So -Wno-error=invalid-xml leaves invalid XML printing as a warning.
			if (rest.substr(0, 6) == "error=")
			{
				flagWord = rest.substr(6);
				level = disabling ? WarningSeverity::Warn : WarningSeverity::Err;
			}
			// An unknown word is reported as an Always warning that goes through the levels set so
			// far, so an earlier -Wno-everything silences it.
			const auto found = warningFlagTable().find(std::string(flagWord));
			if (found != warningFlagTable().end())
			{
				table[found->second.type].level = level;
			}
			else
			{
				// The word comes from the user: it is an argument, never a format.
				ReportWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, WarningType::Always,
				              FormatString("unknown warning flag '%s'", argv[i]), "");
			}
		}
	}

	// "-Werror" acts after all words, wherever it stood.
	if (promoteAll)
	{
		for (auto& [type, entry] : table)
		{
			// Types at Off stay silent, and every other type, Always included, now throws.
			if (entry.level > WarningSeverity::Off)
				entry.level = WarningSeverity::Err;
		}
	}
}

bool WarningHandler::IsTypeEnabled(WarningType type)
{
	return EntryOf(type).level != WarningSeverity::Off;
}

bool WarningHandler::IsPromotedToError(WarningType type)
{
	// True for a type at Err, whose reports then throw instead of printing.
	return IsTypeEnabled(type) && EntryOf(type).level > WarningSeverity::Warn;
}

std::string WarningHandler::ComposeMessage(const std::string& prefix, const std::string& header,
                                           const std::string& body)
{
	// The header is printed in bold white after the prefix. Every body line is indented 16 spaces,
	// so "a\nb" becomes indent, "a", line break, indent, "b", line break.
	static const std::string indent(16, ' ');
	std::string message = prefix;
	message += "\033[1;37m";
	message += header;
	message += "\033[m\n";
	if (!body.empty())
	{
		message += indent;
		for (const char c : body)
		{
			message += c;
			if (c == '\n')
				message += indent;
		}
		message += '\n';
	}
	return message;
}

std::string WarningHandler::LocationText(const char* srcFile, int32_t srcLine,
                                         const char* srcFunction)
{
	std::string text = "\n";
	// The text always starts with a line break. File, line and function follow only at verbose
	// level 2 or higher.
	if (VerboseLevel() >= 2)
		text += FormatString("%s:%i: in function <%s>:\n", srcFile, srcLine, srcFunction);
	return text;
}

std::string WarningHandler::InputContextText()
{
	// Nothing is added while no input path is set.
	if (Globals::singleton == nullptr || Globals::singleton->inputPath.empty())
		return "";
	return FormatString("When processing file %s: ", Globals::singleton->inputPath.string().c_str());
}

std::string WarningHandler::ResourceContextText(const std::string& inputFileName,
                                                const std::string* resourceName, uint32_t offset)
{
	std::string text;
	// Resources of the build modes belong to no file.
	if (!inputFileName.empty())
		text += FormatString("in input binary file %s, ", inputFileName.c_str());
	if (resourceName != nullptr)
		text += FormatString("resource '%s' at ", resourceName->c_str());
	// kNoOffset leaves the offset out. 0x1A2B is printed as "offset 0x001A2B:".
	if (offset != kNoOffset)
		text += FormatString("offset 0x%06X:", offset);
	// The context ends in a line break and a tab, so the report that follows starts on a new,
	// indented line.
	return text + "\n\t";
}

void WarningHandler::ThrowError(const std::string& context, const std::string& header,
                                const std::string& body)
{
	// The context goes out first; the entry prints the error's own text.
	std::fwrite(context.data(), 1, context.size(), stderr);
	throw FatalError(ComposeMessage(kErrorPrefix, header, body));
}

void WarningHandler::EmitTypedWarning(WarningType type, const std::string& context,
                                      const std::string& header, const std::string& body)
{
	std::string headerWithFlag = header;
	// A warning names the flag that controls it, such as " [-Wintersection]". Always has no flag
	// to name.
	if (type != WarningType::Always)
		headerWithFlag += FormatString(" [-W%s]", EntryOf(type).flagWord.c_str());
	// ThrowError does not return, so a promoted warning throws and is never printed as well.
	if (IsPromotedToError(type))
		ThrowError(context, headerWithFlag, body);
	// The whole report, context included, is what must not repeat: the same
	// words about another resource still print.
	PrintToStderrOnce(context + ComposeMessage(kWarningPrefix, headerWithFlag, body));
}

void WarningHandler::ThrowTypedError(WarningType type, const std::string& context,
                                     const std::string& header, const std::string& body)
{
	std::string headerWithFlag = header;
	if (type != WarningType::Always)
		headerWithFlag += FormatString(" [%s]", EntryOf(type).flagWord.c_str());
	ThrowError(context, headerWithFlag, body);
}

void WarningHandler::ReportWarning(const char* srcFile, int32_t srcLine, const char* srcFunction,
                                   WarningType type, const std::string& header,
                                   const std::string& body)
{
	// A disabled type returns before any context text is built.
	if (!IsTypeEnabled(type))
		return;
	EmitTypedWarning(type, LocationText(srcFile, srcLine, srcFunction), header, body);
}

void WarningHandler::ReportInputWarning(const char* srcFile, int32_t srcLine,
                                        const char* srcFunction, WarningType type,
                                        const std::string& header, const std::string& body)
{
	if (!IsTypeEnabled(type))
		return;
	EmitTypedWarning(type, LocationText(srcFile, srcLine, srcFunction) + InputContextText(),
	                 header, body);
}

void WarningHandler::ReportResourceWarningNamed(const char* srcFile, int32_t srcLine,
                                                const char* srcFunction, WarningType type,
                                                const std::string& inputFileName,
                                                const std::string* resourceName, uint32_t offset,
                                                const std::string& header,
                                                const std::string& body)
{
	if (!IsTypeEnabled(type))
		return;
	EmitTypedWarning(type,
	                 LocationText(srcFile, srcLine, srcFunction) + InputContextText() +
	                     ResourceContextText(inputFileName, resourceName, offset),
	                 header, body);
}

void WarningHandler::RaiseError(const char* srcFile, int32_t srcLine, const char* srcFunction,
                                WarningType type, const std::string& header,
                                const std::string& body)
{
	// There is no level check here: a Raise throws even for a type set to Off.
	ThrowTypedError(type, LocationText(srcFile, srcLine, srcFunction), header, body);
}

void WarningHandler::RaiseInputError(const char* srcFile, int32_t srcLine,
                                     const char* srcFunction, WarningType type,
                                     const std::string& header, const std::string& body)
{
	ThrowTypedError(type, LocationText(srcFile, srcLine, srcFunction) + InputContextText(), header,
	                body);
}

void WarningHandler::RaiseResourceErrorNamed(const char* srcFile, int32_t srcLine,
                                             const char* srcFunction, WarningType type,
                                             const std::string& inputFileName,
                                             const std::string* resourceName, uint32_t offset,
                                             const std::string& header, const std::string& body)
{
	ThrowTypedError(type,
	                LocationText(srcFile, srcLine, srcFunction) + InputContextText() +
	                    ResourceContextText(inputFileName, resourceName, offset),
	                header, body);
}

void WarningHandler::PrintFlagHelp()
{
	constexpr int kColumn = 25;
	const std::vector<std::string> words = SortedFlagWords();

	std::printf("\nWarning types ( * means enabled by default)\n");
	for (const std::string& word : words)
	{
		const WarningFlagEntry& entry = warningFlagTable().at(word);
		// Words whose default is Err are left for the second list.
		if (entry.defaultLevel == WarningSeverity::Err)
			continue;
		std::string text = "-W" + word;
		if (entry.defaultLevel == WarningSeverity::Warn)
			text += " *";
		std::printf("  %-*s", kColumn, text.c_str());
		// A text longer than 23 characters overflows its column, so the description moves to the
		// next line and is padded to line up with the others.
		if (text.size() + 2 > kColumn)
			std::printf("\n  %-*s", kColumn, "");
		std::printf("%s\n", entry.description.c_str());
	}

	std::printf("\nDefault errors\n");
	for (const std::string& word : words)
	{
		const WarningFlagEntry& entry = warningFlagTable().at(word);
		if (entry.defaultLevel != WarningSeverity::Err)
			continue;
		const std::string text = "-W" + word;
		std::printf("  %-*s", kColumn, text.c_str());
		if (text.size() + 2 > kColumn)
			std::printf("\n  %*s", kColumn, "");
		std::printf("%s\n", entry.description.c_str());
	}

	std::printf("\n");
	std::printf("Other\n  -Weverything will enable all existing warnings.\n  -Werror will "
	            "promote all warnings to errors.\n");
	std::printf("\n");
	std::printf("Warnings can be disabled using -Wno-... instead of -W...; -Weverything will "
	            "override any -Wno-... flags passed before it.\n");
}

void WarningHandler::PrintStatus()
{
	std::printf("Warnings status:\n");
	// Type order, so that the dump reads the same on every run.
	for (int32_t i = 0; i < static_cast<int32_t>(WarningType::Max); i++)
	{
		// Types with no entry are skipped, so before Init only the heading prints.
		const auto found = warningTypeToInfoMap().find(static_cast<WarningType>(i));
		if (found == warningTypeToInfoMap().end())
			continue;
		const WarningTypeEntry& entry = found->second;
		// The word and colon are padded to 25 characters so that the levels line up.
		std::printf("  %-25s", (entry.flagWord + ": ").c_str());
		switch (entry.level)
		{
		case WarningSeverity::Off:
			std::printf("\033[38mOff\033[m");
			break;
		case WarningSeverity::Warn:
			std::printf("\033[33mWarn\033[m");
			break;
		case WarningSeverity::Err:
			std::printf("\033[31mErr\033[m");
			break;
		}
		std::printf("\n");
	}
	std::printf("\n");
}

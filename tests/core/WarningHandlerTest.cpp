/*
 * Checks how WarningHandler turns reports into text on stderr or into FatalError exceptions, and
 * how command-line flag words set each warning type's level. WarningHandler::Init reads the flag
 * words and resets the level table and the record of reports already printed, so the fixture calls
 * it before and after every test to keep flags from leaking between tests. Reports at the error
 * level print only their location prefix and carry the message in the exception; warnings print
 * the whole message. Further tests cover location prefixes, printing repeated warnings once,
 * data-range errors, the help text and the status table.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZResource.h"
#include "core/ZResourceType.h"

namespace
{
// The colour sequences of the layout, spelled out once.
const std::string kWarn = "\033[1;35mwarning: \033[m";
const std::string kError = "\033[1;31merror: \033[m";
const std::string kBold = "\033[1;37m";
const std::string kPlain = "\033[m";

// Passes the words to Init after a fixed program name, in the argc/argv shape a main would
// receive.
void InitWith(std::initializer_list<const char*> words)
{
	std::vector<const char*> argv = {"vorpex"};
	argv.insert(argv.end(), words.begin(), words.end());
	WarningHandler::Init(static_cast<int>(argv.size()), argv.data());
}

WarningSeverity LevelOf(WarningType type)
{
	// at() throws if the type has no entry in the table.
	return WarningHandler::warningTypeToInfoMap().at(type).level;
}

// Runs `report`, which must end the run; gives what it printed and threw.
template <typename F>
std::pair<std::string, std::string> CaptureError(F report)
{
	// The stream is captured before the call, so anything printed ahead of the throw is included
	// in the first result.
	testing::internal::CaptureStderr();
	// This marker stays as the second result if report returns without throwing, which makes a
	// missing error show in the comparison.
	std::string thrown = "<nothing thrown>";
	try
	{
		report();
	}
	catch (const FatalError& error)
	{
		thrown = error.what();
	}
	return {testing::internal::GetCapturedStderr(), thrown};
}

template <typename F>
std::string CaptureWarning(F report)
{
	testing::internal::CaptureStderr();
	report();
	return testing::internal::GetCapturedStderr();
}

class WarningHandlerTest : public testing::Test
{
protected:
	// Both SetUp and TearDown reset to no flags, so a test that installs flags cannot affect the
	// next one.
	void SetUp() override { InitWith({}); }
	void TearDown() override { InitWith({}); }
};
}  // namespace

TEST_F(WarningHandlerTest, ComposesHeaderAndIndentedBody)
{
	// An empty body adds no indented lines. Each body line is indented by 16 spaces.
	EXPECT_EQ(WarningHandler::ComposeMessage("P", "head", ""), "P" + kBold + "head" + kPlain + "\n");
	EXPECT_EQ(WarningHandler::ComposeMessage("P", "head", "one\ntwo"),
	          "P" + kBold + "head" + kPlain + "\n" + std::string(16, ' ') + "one\n" +
	              std::string(16, ' ') + "two\n");
	// A body that ends with a line end leaves a last line of 16 spaces.
	EXPECT_EQ(WarningHandler::ComposeMessage("P", "head", "one\n"),
	          "P" + kBold + "head" + kPlain + "\n" + std::string(16, ' ') + "one\n" +
	              std::string(16, ' ') + "\n");
}

TEST_F(WarningHandlerTest, DefaultLevelsDecideWhatAReportDoes)
{
	// Deprecated is off by default, so the report prints nothing.
	EXPECT_EQ(CaptureWarning([] { REPORT_WARNING(WarningType::Deprecated, "old", "body"); }), "");

	// A warning starts with a blank line, and its header ends with the flag word in the form
	// "[-W...]".
	EXPECT_EQ(CaptureWarning([] { REPORT_WARNING(WarningType::MissingOffsets, "no offset", ""); }),
	          "\n" + kWarn + kBold + "no offset [-Wmissing-offsets]" + kPlain + "\n");

	const auto [printed, thrown] = CaptureError(
		[] { REPORT_WARNING(WarningType::InvalidAttributeValue, "bad value", "Defaulting."); });
	// At the error level only the leading line end is printed; the rest of the message is in the
	// exception text.
	EXPECT_EQ(printed, "\n");
	EXPECT_EQ(thrown, kError + kBold + "bad value [-Winvalid-attribute-value]" + kPlain + "\n" +
	                      std::string(16, ' ') + "Defaulting.\n");
}

TEST_F(WarningHandlerTest, RaisedErrorsEndTheRunWhateverTheLevel)
{
	const auto [printed, thrown] =
		CaptureError([] { RAISE_ERROR(WarningType::Deprecated, "gone", ""); });
	EXPECT_EQ(printed, "\n");
	// A raised error's flag word has no "-W" prefix, unlike a report that reached the error level
	// through its severity.
	EXPECT_EQ(thrown, kError + kBold + "gone [deprecated]" + kPlain + "\n");

	// Type Always carries no flag word.
	EXPECT_EQ(CaptureError([] { RAISE_ERROR(WarningType::Always, "plain", ""); }).second,
	          kError + kBold + "plain" + kPlain + "\n");
	EXPECT_EQ(CaptureWarning([] { REPORT_WARNING(WarningType::Always, "plain", ""); }),
	          "\n" + kWarn + kBold + "plain" + kPlain + "\n");

	// A FatalError is a runtime_error, which is all the entry needs to know.
	testing::internal::CaptureStderr();
	// Captures stderr so the error's prefix does not appear in the test output.
	EXPECT_THROW(RAISE_INPUT_ERROR(WarningType::InvalidXML, "x", ""), std::runtime_error);
	testing::internal::GetCapturedStderr();
}

TEST_F(WarningHandlerTest, FlagWordsSetLevels)
{
	using W = WarningType;
	using S = WarningSeverity;
	struct Case
	{
		std::vector<const char*> words;
		W type;
		S expected;
	};
	// The cases show that -Weverything raises off types to Warn but leaves error types at Err, and
	// -Wno-everything turns warnings off but also leaves error types at Err. -Werror promotes only
	// types that are on, and only once all the words are read. -Wno-error undoes the promotion
	// without lowering the default errors. A bare "-W" and words without the "-W" prefix change
	// nothing.
	const std::vector<Case> cases = {
		{{}, W::Always, S::Warn},
		{{}, W::Deprecated, S::Off},
		{{}, W::InvalidXML, S::Err},
		{{"-Wunaccounted"}, W::Unaccounted, S::Warn},
		{{"-Werror=unaccounted"}, W::Unaccounted, S::Err},
		{{"-Wno-error=invalid-xml"}, W::InvalidXML, S::Warn},
		{{"-Wno-missing-offsets"}, W::MissingOffsets, S::Off},
		{{"-Wno-invalid-xml"}, W::InvalidXML, S::Off},
		{{"-Wunaccounted", "-Wno-unaccounted"}, W::Unaccounted, S::Off},  // later wins
		{{"-Weverything"}, W::Deprecated, S::Warn},
		{{"-Weverything"}, W::Unaccounted, S::Warn},
		{{"-Weverything"}, W::HardcodedGenericPointer, S::Warn},
		{{"-Weverything"}, W::InvalidPNG, S::Err},
		{{"-Wno-everything"}, W::Always, S::Off},
		{{"-Wno-everything"}, W::MissingOffsets, S::Off},
		{{"-Wno-everything"}, W::InvalidJPEG, S::Err},
		{{"-Wno-missing-offsets", "-Weverything"}, W::MissingOffsets, S::Warn},
		{{"-Werror"}, W::Always, S::Err},
		{{"-Werror"}, W::MissingOffsets, S::Err},
		{{"-Werror"}, W::Deprecated, S::Off},  // off stays off
		{{"-Werror", "-Wdeprecated"}, W::Deprecated, S::Err},  // acts after every word
		{{"-Werror", "-Wno-error"}, W::MissingOffsets, S::Warn},
		{{"-Werror", "-Wno-error"}, W::InvalidXML, S::Err},
		{{"-W", "-Wno-error=missing-offsets"}, W::MissingOffsets, S::Warn},
		{{"not-a-flag", "W", "--Wdeprecated"}, W::Deprecated, S::Off},
	};
	for (const Case& c : cases)
	{
		std::string name;
		for (const char* word : c.words)
			name += std::string(word) + " ";
		SCOPED_TRACE(name + "type " + std::to_string(static_cast<int>(c.type)));
		std::vector<const char*> argv = {"vorpex"};
		argv.insert(argv.end(), c.words.begin(), c.words.end());
		WarningHandler::Init(static_cast<int>(argv.size()), argv.data());
		EXPECT_EQ(LevelOf(c.type), c.expected);
		// No flag adds or removes types; the table always holds 16 entries.
		EXPECT_EQ(WarningHandler::warningTypeToInfoMap().size(), 16u);
	}
}

TEST_F(WarningHandlerTest, UnknownFlagWordsAreOnlyWarnings)
{
	const std::string unknownFoo = "\n" + kWarn + kBold + "unknown warning flag '-Wfoo'" + kPlain + "\n";
	// The bare "-W" is skipped without a word, but "-Wno-" with no name after it is reported as
	// unknown.
	EXPECT_EQ(CaptureWarning([] { InitWith({"-Wfoo", "-W", "-Wno-"}); }),
	          unknownFoo + "\n" + kWarn + kBold + "unknown warning flag '-Wno-'" + kPlain + "\n");
	// Format characters in the word are printed, not interpreted.
	EXPECT_EQ(CaptureWarning([] { InitWith({"-W%s%n"}); }),
	          "\n" + kWarn + kBold + "unknown warning flag '-W%s%n'" + kPlain + "\n");
	// Once type Always is off, nothing is said.
	EXPECT_EQ(CaptureWarning([] { InitWith({"-Wno-everything", "-Wfoo"}); }), "");
	// "-Werror" applies only after all words, so an unknown word never ends the run.
	EXPECT_EQ(CaptureWarning([] { InitWith({"-Werror", "-Wfoo"}); }), unknownFoo);
	// The promotion did take effect, even though the unknown word above was printed only as a
	// warning.
	EXPECT_TRUE(WarningHandler::IsPromotedToError(WarningType::Always));
}

TEST_F(WarningHandlerTest, LocationAndContextLines)
{
	Globals globals;
	// With kNoOffset the resource prefix ends after "at " and no offset is printed.
	const uint32_t none = WarningHandler::kNoOffset;
	const std::string name = "gBox";

	EXPECT_EQ(CaptureWarning([] { REPORT_INPUT_WARNING(WarningType::Intersection, "h", ""); }),
	          "\n" + kWarn + kBold + "h [-Wintersection]" + kPlain + "\n");

	// Once inputPath on the Globals object is set, every report begins with "When processing file"
	// and that path.
	globals.inputPath = "xml/objects";
	EXPECT_EQ(CaptureWarning([] { REPORT_INPUT_WARNING(WarningType::Intersection, "h", ""); }),
	          "\nWhen processing file xml/objects: " + kWarn + kBold + "h [-Wintersection]" +
	              kPlain + "\n");
	EXPECT_EQ(CaptureWarning(
				  [&]
				  {
					  WarningHandler::ReportResourceWarningNamed(
						  "f.cpp", 1, "fn", WarningType::Intersection, "object_box", &name, none,
						  "h", "");
				  }),
	          "\nWhen processing file xml/objects: in input binary file object_box, resource "
	          "'gBox' at \n\t" +
	              kWarn + kBold + "h [-Wintersection]" + kPlain + "\n");
	// A null resource name drops the resource part, and the offset is printed as 0x followed by
	// six hex digits: 0x1A40 is shown as 0x001A40.
	const auto [printed, thrown] = CaptureError(
		[&]
		{
			WarningHandler::RaiseResourceErrorNamed("f.cpp", 1, "fn", WarningType::InvalidXML,
			                                        "object_box", nullptr, 0x1A40, "h", "b");
		});
	EXPECT_EQ(printed,
	          "\nWhen processing file xml/objects: in input binary file object_box, offset "
	          "0x001A40:\n\t");
	EXPECT_EQ(thrown, kError + kBold + "h [invalid-xml]" + kPlain + "\n" + std::string(16, ' ') +
	                      "b\n");

	// A resource of a build mode has no file.
	EXPECT_EQ(CaptureWarning(
				  [&]
				  {
					  // A null file drops the input binary file part as well, leaving only the
					  // path and the offset.
					  REPORT_RESOURCE_WARNING(WarningType::Intersection, nullptr, nullptr, 0x10,
		                                      "h", "");
				  }),
	          "\nWhen processing file xml/objects: offset 0x000010:\n\t" + kWarn + kBold +
	              "h [-Wintersection]" + kPlain + "\n");

	globals.inputPath.clear();
	// Verbose level 2 adds the source file, line and function of the report call; at level 1 these
	// are left out.
	globals.verboseLevel = 2;
	EXPECT_EQ(CaptureWarning(
				  []
				  {
					  WarningHandler::ReportWarning("src/x.cpp", 42, "void F()",
		                                            WarningType::Intersection, "h", "");
				  }),
	          "\nsrc/x.cpp:42: in function <void F()>:\n" + kWarn + kBold + "h [-Wintersection]" +
	              kPlain + "\n");
	globals.verboseLevel = 1;
	EXPECT_EQ(CaptureWarning(
				  []
				  {
					  WarningHandler::ReportWarning("src/x.cpp", 42, "void F()",
		                                            WarningType::Intersection, "v1", "");
				  }),
	          "\n" + kWarn + kBold + "v1 [-Wintersection]" + kPlain + "\n");
}

TEST_F(WarningHandlerTest, AReportRepeatedWordForWordIsPrintedOnce)
{
	const std::string box = "gBox";
	const std::string lid = "gLid";
	// Every call reports the same type, file and offset. Only the resource and the header change.
	auto report = [](const std::string& resource, const char* header)
	{
		WarningHandler::ReportResourceWarningNamed("f.cpp", 1, "fn", WarningType::Intersection,
		                                           "object_box", &resource, 0x10, header, "b");
	};
	const std::string boxH = "\nin input binary file object_box, resource 'gBox' at offset 0x000010:\n\t" +
	                         kWarn + kBold + "h [-Wintersection]" + kPlain + "\n" +
	                         std::string(16, ' ') + "b\n";
	// The second, word-for-word identical report prints nothing.
	EXPECT_EQ(CaptureWarning([&] { report(box, "h"); report(box, "h"); }), boxH);

	// The same words about another resource, or other words, are printed.
	const std::string others = CaptureWarning([&] { report(lid, "h"); report(box, "h2"); report(box, "h"); });
	EXPECT_NE(others.find("resource 'gLid' at offset 0x000010:\n\t" + kWarn + kBold + "h [-W"),
	          std::string::npos)
		<< others;
	EXPECT_NE(others.find("resource 'gBox' at offset 0x000010:\n\t" + kWarn + kBold + "h2 [-W"),
	          std::string::npos)
		<< others;
	// The gBox report with header "h" was already printed by the earlier capture, so it stays
	// silent here; the record of printed reports lasts across captures until the next Init.
	EXPECT_EQ(others.find("'gBox' at offset 0x000010:\n\t" + kWarn + kBold + "h [-W"), std::string::npos)
		<< others;

	// A new run prints it again; at the error level every repeat still ends the run.
	InitWith({});
	EXPECT_EQ(CaptureWarning([&] { report(box, "h"); }), boxH);
	InitWith({"-Werror"});
	// Both passes throw: at the error level the record of printed reports does not suppress
	// anything.
	for (int run = 0; run < 2; run++)
	{
		const auto [printed, thrown] = CaptureError([&] { report(box, "h"); });
		EXPECT_EQ(printed, "\nin input binary file object_box, resource 'gBox' at offset 0x000010:\n\t");
		EXPECT_EQ(thrown, kError + kBold + "h [-Wintersection]" + kPlain + "\n" + std::string(16, ' ') + "b\n");
	}
}

namespace
{
// A minimal resource with a fixed name and a raw size of 4, so that an error message can name it.
class ProbeResource : public ZResource
{
public:
	explicit ProbeResource(ZFile* parent) : ZResource(parent) { SetName("gProbe"); }
	std::string GetSourceTypeName() const override { return "u8"; }
	// Type 0 is used only because the interface requires a value.
	ZResourceType GetResourceType() const override { return static_cast<ZResourceType>(0); }
	size_t RawSize() const override { return 4; }
};
}  // namespace

TEST_F(WarningHandlerTest, ReadOutsideTheDataNamesFileResourceAndOffset)
{
	Globals globals;
	ZFile file(ZFileMode::ExtractXml, "object_probe", std::vector<uint8_t>{1, 2, 3, 4});
	ProbeResource resource(&file);
	const auto [printed, thrown] = CaptureError(
		[&]
		{
			try
			{
				// Reading four bytes at offset 2 of a four-byte buffer needs bytes 2 to 5, so the
				// reader throws DataRangeError.
				ReadUInt32BE(file.GetFileBytes(), 2);
			}
			catch (const DataRangeError& error)
			{
				// The macro turns the range error into a run-ending error that names the file, the
				// resource and the offset where the read began.
				RAISE_DATA_RANGE_ERROR(&file, &resource, error);
			}
		});
	EXPECT_EQ(printed,
	          "\nin input binary file object_probe, resource 'gProbe' at offset 0x000002:\n\t");
	EXPECT_EQ(thrown, kError + kBold +
	                      "resource data lies outside the file's data [invalid-extracted-data]" +
	                      kPlain + "\n" + std::string(16, ' ') +
	                      "reading 4 bytes at offset 0x000002 goes past the end of the data "
	                      "(0x000004 bytes)\n");
}

TEST_F(WarningHandlerTest, FlagHelpText)
{
	testing::internal::CaptureStdout();
	// The help goes to stdout. Types on by default are marked with " * ", and a flag too long for
	// its column puts its description on the next line. Warnings are listed alphabetically,
	// followed by the default errors and then the other flags.
	WarningHandler::PrintFlagHelp();
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
	          "\nWarning types ( * means enabled by default)\n"
	          "  -Wdeprecated             Deprecated features\n"
	          "  -Whardcoded-generic-pointer\n"
	          "                           A generic segmented pointer must be produced\n"
	          "  -Whardcoded-pointer *    Vorpex lacks the info to make a symbol, so must output "
	          "a hardcoded pointer\n"
	          "  -Wintersection *         Two assets intersect\n"
	          "  -Wmissing-attribute *    Required attribute missing in XML tag\n"
	          "  -Wmissing-offsets *      Offset attribute missing in XML tag\n"
	          "  -Wmissing-segment *      Segment not given in File tag in XML\n"
	          "  -Wnot-implemented *      Vorpex does not currently support this feature\n"
	          "  -Wunaccounted            Large blocks of unaccounted\n"
	          "  -Wunknown-attribute *    Unknown attribute in XML entry tag\n"
	          "\nDefault errors\n"
	          "  -Winvalid-attribute-value\n"
	          "                           Attribute declared in XML is wrong\n"
	          "  -Winvalid-extracted-data \n"
	          "                           Extracted data does not have correct form\n"
	          "  -Winvalid-jpeg           JPEG file does not conform to the game's format "
	          "requirements\n"
	          "  -Winvalid-png            Issues arising when processing PNG data\n"
	          "  -Winvalid-xml            XML has syntax errors\n"
	          "\nOther\n  -Weverything will enable all existing warnings.\n"
	          "  -Werror will promote all warnings to errors.\n"
	          "\nWarnings can be disabled using -Wno-... instead of -W...; -Weverything will "
	          "override any -Wno-... flags passed before it.\n");
}

TEST_F(WarningHandlerTest, StatusListsEveryTypeWithItsLevel)
{
	// One type is turned off and another is promoted, so all three levels appear in the table.
	InitWith({"-Wno-missing-offsets", "-Werror=intersection"});
	testing::internal::CaptureStdout();
	WarningHandler::PrintStatus();
	const std::string status = testing::internal::GetCapturedStdout();
	const std::string off = "\033[38mOff\033[m";
	const std::string warn = "\033[33mWarn\033[m";
	const std::string err = "\033[31mErr\033[m";
	// Types are listed in their table order, not alphabetically. Each name is padded to a common
	// column, except the longest name, which runs past it.
	EXPECT_EQ(status, "Warnings status:\n"
	                  "  always:                  " + warn + "\n"
	                  "  deprecated:              " + off + "\n"
	                  "  unaccounted:             " + off + "\n"
	                  "  missing-offsets:         " + off + "\n"
	                  "  intersection:            " + err + "\n"
	                  "  missing-attribute:       " + warn + "\n"
	                  "  invalid-attribute-value: " + err + "\n"
	                  "  unknown-attribute:       " + warn + "\n"
	                  "  invalid-xml:             " + err + "\n"
	                  "  invalid-jpeg:            " + err + "\n"
	                  "  invalid-png:             " + err + "\n"
	                  "  invalid-extracted-data:  " + err + "\n"
	                  "  missing-segment:         " + warn + "\n"
	                  "  hardcoded-pointer:       " + warn + "\n"
	                  "  hardcoded-generic-pointer: " + off + "\n"
	                  "  not-implemented:         " + warn + "\n"
	                  "\n");
}

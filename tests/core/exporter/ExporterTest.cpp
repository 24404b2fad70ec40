/*
 * Tests the archive exporter's pieces: resource header bytes and the version table, version
 * records, option parsing, how saved resources are held by path in ExporterState, the BZX zip
 * writer's open, replace and close behaviour, and registration of the archive exporter set.
 * Helpers write a header into memory, capture spdlog output, run inside a throwaway current
 * folder, and read a zip back with libzip. Tests that change process-wide state (ExporterState
 * fields, the default logger, the current folder) put it back when they finish.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <zip.h>

#include "core/PathSafety.h"
#include "core/Stream.h"
#include "exporter/ArchiveFiles.h"
#include "exporter/BRXExporter.h"
#include "exporter/ExporterArchive.h"
#include "exporter/ExporterSetRegistration.h"
#include "exporter/ExporterState.h"
#include "core/framework/FrameworkFixture.h"

namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<uint8_t>;

// Writes one header into an in-memory stream with no resource, only the given type code and
// version, and returns the bytes written.
Bytes Header(uint32_t code, uint32_t version)
{
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	BRXExporter::WriteResourceHeader(nullptr, "out", &writer, code, version);
	return stream->CopyBuffer();
}

// Routes the exporter's log lines into a string for the test's lifetime.
class LogCapture
{
public:
	// Keeps the old default logger and installs one whose thread-safe sink appends to text. The
	// destructor puts the old logger back.
	LogCapture() : previous(spdlog::default_logger())
	{
		auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text);
		spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
	}
	~LogCapture() { spdlog::set_default_logger(previous); }
	std::string Text() const { return text.str(); }

private:
	// Declared before previous, so it already exists when the constructor body hands it to the
	// sink.
	std::ostringstream text;
	std::shared_ptr<spdlog::logger> previous;
};

// A fresh folder made the current one, restored afterwards.
class TempFolder
{
public:
	// Named after the running test so tests never share a folder. Leftovers of an earlier run are
	// removed first, and relative paths such as "a.bzx" or "Extract/..." then land here.
	TempFolder()
		: previous(fs::current_path()),
		  path(fs::temp_directory_path() /
		       ("vorpex_exporter_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
	{
		fs::remove_all(path);
		fs::create_directories(path);
		fs::current_path(path);
	}
	// Leaves the folder before deleting it, so the folder being removed is not the current one.
	~TempFolder()
	{
		fs::current_path(previous);
		fs::remove_all(path);
	}

	fs::path previous;
	fs::path path;
};

// Returns (name, content) pairs in index order, or nothing if the file does not open as a zip.
// zip_discard closes the archive without writing any change.
std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& path)
{
	std::vector<std::pair<std::string, std::string>> entries;
	int error = 0;
	zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
	if (archive == nullptr)
		return entries;
	for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); i++)
	{
		zip_stat_t stat;
		zip_stat_index(archive, i, 0, &stat);
		std::string content(stat.size, '\0');
		zip_file_t* file = zip_fopen_index(archive, i, 0);
		zip_fread(file, content.data(), stat.size);
		zip_fclose(file);
		entries.emplace_back(stat.name, content);
	}
	zip_discard(archive);
	return entries;
}
}  // namespace

TEST(ResourceHeader, BytesFollowTheTable)
{
	InitResourceVersionTable();
	// Texture: 00 00 00 00, "XETQ", version 0, EF BE AD DE twice, table
	// version 0, eight zero bytes, 32 zero bytes.
	Bytes texture = {0, 0, 0, 0, 'X', 'E', 'T', 'Q', 0, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE, 0xEF, 0xBE, 0xAD, 0xDE};
	// The header is padded with zeros to 64 bytes in all.
	texture.resize(64, 0);
	EXPECT_EQ(Header(TypeCode::Texture, 0), texture);

	// Audio differs from the texture header only in the four code bytes at offset 4 and the
	// version byte at offset 8. The table version at offset 20 stays 0.
	Bytes audio = texture;
	std::copy_n("DUAQ", 4, audio.begin() + 4);
	audio[8] = 2;
	EXPECT_EQ(Header(TypeCode::Audio, 2), audio);

	// Codes outside the table read as 0 and are not added to it.
	EXPECT_EQ(ResourceVersionTable().size(), 15u);
	// The lookup for Audio did not insert it into the table, while Blob, which the init call adds,
	// is present.
	EXPECT_EQ(ResourceVersionTable().count(TypeCode::Audio), 0u);
	EXPECT_EQ(ResourceVersionTable().count(TypeCode::Blob), 1u);
}

TEST(PortVersionRecord, ThreeDecimalPartsOrZeros)
{
	struct Case
	{
		const char* text;
		Bytes record;
	};
	// Byte 1, then three parts, each kept to its low 16 bits and written big-endian. For example,
	// 70000 is 0x11170, so it is written as 0x11 0x70, and -1 becomes FF FF. Leading spaces, a
	// sign and trailing junk are allowed, while a part with no digits reads as 0. Values beyond
	// int range give 0. A wrong number of parts zeroes the whole record.
	const std::vector<Case> cases = {
		{"1.2.3", {1, 0, 1, 0, 2, 0, 3}},
		{"0.0.0", {1, 0, 0, 0, 0, 0, 0}},
		{"1.2", {1, 0, 0, 0, 0, 0, 0}},
		{"1.2.3.4", {1, 0, 0, 0, 0, 0, 0}},
		{"", {1, 0, 0, 0, 0, 0, 0}},
		{"x.2.3", {1, 0, 0, 0, 2, 0, 3}},
		{"70000.1.1", {1, 0x11, 0x70, 0, 1, 0, 1}},
		{"-1.0.0", {1, 0xFF, 0xFF, 0, 0, 0, 0}},
		{" +7.8abc.9", {1, 0, 7, 0, 8, 0, 9}},
		{"2147483648.1.1", {1, 0, 0, 0, 1, 0, 1}},
		{"2147483647.1.1", {1, 0xFF, 0xFF, 0, 1, 0, 1}},
		{"-2147483649.1.1", {1, 0, 0, 0, 1, 0, 1}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(MakePortVersionRecord(c.text), c.record) << c.text;
	// The plain form is byte 1 followed by the 32-bit value, big-endian.
	EXPECT_EQ(MakeVersionRecord(0x12345678), (Bytes {1, 0x12, 0x34, 0x56, 0x78}));
}

TEST(ArchiveOptions, ValuesFollowTheirWords)
{
	ExporterState& state = ExporterState::Get();
	const std::string savedName = state.archiveFileName;
	const std::string savedVersion = state.portVersionText;

	// Writable arrays, because the parser takes argv as char* like main does.
	char w0[] = "vorpex", w1[] = "ed", w2[] = "--brxfile", w3[] = "--portVer", w4[] = "9.9.9", w5[] = "--portVer";
	char* argv[] = {w0, w1, w2, w3, w4, w5};
	// An option word directly after another is taken as its value.
	int index = 2;
	ArchiveParseArgument(6, argv, index);
	EXPECT_EQ(index, 3);
	EXPECT_EQ(state.archiveFileName, "--portVer");
	// The last word has no value: the run ends, nothing is read past the end.
	index = 5;
	// On the throw, index stays put and the stored version is left untouched.
	EXPECT_THROW(ArchiveParseArgument(6, argv, index), std::runtime_error);
	EXPECT_EQ(index, 5);
	EXPECT_EQ(state.portVersionText, savedVersion);
	index = 3;
	ArchiveParseArgument(6, argv, index);
	EXPECT_EQ(index, 4);
	EXPECT_EQ(state.portVersionText, "9.9.9");
	// Other words are left alone.
	index = 1;
	ArchiveParseArgument(6, argv, index);
	EXPECT_EQ(index, 1);

	state.archiveFileName = savedName;
	state.portVersionText = savedVersion;
}

// Runs in ExtractFolder mode with the held-file map emptied before and after, so entries from one
// test never reach the next.
class HeldFilesTest : public FrameworkTest
{
protected:
	void SetUp() override
	{
		FrameworkTest::SetUp();
		globals->runMode = ZFileMode::ExtractFolder;
		ExporterState::Get().pendingArchiveFiles.clear();
	}
	void TearDown() override { ExporterState::Get().pendingArchiveFiles.clear(); }

	// Writes the bytes to a memory stream, then passes it to the saved-resource hook as an
	// exporter would after writing a resource.
	static void Save(ZResource* res, const Bytes& bytes)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		writer.WriteBytes(bytes);
		ArchiveResourceSaved(res, &writer);
	}
	static const auto& Held() { return ExporterState::Get().pendingArchiveFiles; }
};

TEST_F(HeldFilesTest, NamedResourcesAreHeldUnderTheirPathLastOneWins)
{
	auto file = MakeFile(0x40, 6, "object_box");
	// A resource with no name is never held.
	FakeResource* unnamed = AddFake(*file, 0, ZResourceType::Scalar, "s32", 4);
	Save(unnamed, {1, 2, 3});
	EXPECT_TRUE(Held().empty());

	// A type without an exporter leaves the stream empty: an empty entry.
	FakeResource* scalar = AddFake(*file, 4, ZResourceType::Scalar, "s32", 4);
	scalar->SetName("gScalar");
	Save(scalar, {});
	ASSERT_EQ(Held().count("object_box/gScalar"), 1u);
	EXPECT_TRUE(Held().at("object_box/gScalar").empty());

	// A second resource with the same name in the same file goes to the key "object_box/gScalar".
	// It replaces the first one's bytes, and the map keeps one entry.
	FakeResource* twin = AddFake(*file, 8, ZResourceType::Blob, "u8", 4);
	twin->SetName("gScalar");
	Save(twin, {9, 8});
	EXPECT_EQ(Held().at("object_box/gScalar").Bytes(), (Bytes {9, 8}));
	EXPECT_EQ(Held().size(), 1u);
}

TEST_F(HeldFilesTest, NamesThatLeaveTheirFolderEndTheRun)
{
	struct Case
	{
		const char* fileName;
		const char* resourceName;
	};
	// The file name or resource name climbs out of its folder, is absolute, or uses backslash
	// parent steps. Each one must stop the run with a FatalError tagged invalid-attribute-value,
	// while stderr is captured to keep the output quiet.
	const std::vector<Case> cases = {
		{"object_box", "../escape"},
		{"object_box", "/abs"},
		{"object_box", "a\\..\\..\\b"},
		{"../object_box", "gTex"},
		{"/tmp/object_box", "gTex"},
	};
	for (const Case& c : cases)
	{
		auto file = MakeFile(0x10, 6, c.fileName);
		FakeResource* res = AddFake(*file, 0, ZResourceType::Blob, "u8", 4);
		res->SetName(c.resourceName);
		testing::internal::CaptureStderr();
		try
		{
			Save(res, {1});
			ADD_FAILURE() << c.fileName << " " << c.resourceName << ": no error";
		}
		catch (const FatalError& e)
		{
			EXPECT_NE(std::string(e.what()).find("[invalid-attribute-value]"), std::string::npos) << e.what();
		}
		testing::internal::GetCapturedStderr();
	}
	EXPECT_TRUE(Held().empty());
	// Ordinary sub-folders stay allowed.
	EXPECT_TRUE(PathStaysInsideItsFolder("a/b/..c/d.."));
}

// In ExtractXml mode the file is written at once below Extract/ in the current folder instead of
// being held. TempFolder keeps it out of the real working folder.
TEST_F(HeldFilesTest, OutsideFolderExtractionFilesGoBelowExtract)
{
	TempFolder folder;
	globals->runMode = ZFileMode::ExtractXml;
	WriteArchiveFile("objects/object_box/gBoxTex", {4, 5, 6});
	EXPECT_TRUE(Held().empty());
	std::ifstream written("Extract/objects/object_box/gBoxTex", std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), std::string("\x04\x05\x06", 3));
}

TEST(ArchiveWriter, CreateKeepsEntriesAndAddReplacesByName)
{
	TempFolder folder;
	LogCapture log;
	const std::string one = "one";
	const std::string two = "two";
	const std::string replaced = "replaced";
	{
		// The destructor closes this first archive when the block ends.
		ExporterArchiveBZX archive("a.bzx");
		ASSERT_EQ(archive.CreateArchive(40000), 0);
		EXPECT_TRUE(archive.AddFile("x/one", one.data(), one.size()));
		EXPECT_TRUE(archive.AddFile("x/two", two.data(), two.size()));
	}
	{
		// Opening an existing zip keeps its entries. Load fails while a handle is open, and adding
		// "x/one" again replaces that entry in place. ReadZip therefore still finds it first, with
		// the new content.
		ExporterArchiveBZX archive("a.bzx");
		ASSERT_EQ(archive.CreateArchive(40000), 0);
		// Opening again keeps the handle it has.
		EXPECT_EQ(archive.CreateArchive(40000), -1);
		EXPECT_FALSE(archive.Load(true));
		EXPECT_TRUE(archive.IsOpen());
		EXPECT_TRUE(archive.AddFile("x/one", replaced.data(), replaced.size()));
		EXPECT_TRUE(archive.Unload());
		// Closed once: neither a second Unload nor the destructor closes again.
		EXPECT_FALSE(archive.Unload());
	}
	const auto entries = ReadZip("a.bzx");
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_EQ(entries[0], std::make_pair(std::string("x/one"), replaced));
	EXPECT_EQ(entries[1], std::make_pair(std::string("x/two"), two));
	EXPECT_NE(log.Text().find("Loaded ZIP (BZX) archive: a.bzx"), std::string::npos);
}

TEST(ArchiveWriter, FailedOpensLeaveNoHandle)
{
	TempFolder folder;
	LogCapture log;
	std::ofstream("not_a_zip.bzx") << "plain text, not an archive";

	// A file that is not a zip makes CreateArchive fail and log the libzip error, and no handle is
	// left open.
	ExporterArchiveBZX notZip("not_a_zip.bzx");
	EXPECT_EQ(notZip.CreateArchive(40000), -1);
	EXPECT_FALSE(notZip.IsOpen());
	EXPECT_NE(log.Text().find("Failed to create ZIP (BZX) file. Error: "), std::string::npos) << log.Text();

	ExporterArchiveBZX missing("missing.bzx");
	EXPECT_FALSE(missing.Load(true));
	EXPECT_NE(log.Text().find("Failed to open ZIP (BZX) file. Error: "), std::string::npos) << log.Text();

	// Nothing acts on the empty handle, and destruction writes nothing.
	const char byte = 1;
	EXPECT_FALSE(missing.AddFile("x", &byte, 1));
	testing::internal::CaptureStdout();
	// With no handle, Unload prints "Unload" then "fail" and creates no file. The text file that
	// failed to open is left as it was.
	EXPECT_FALSE(missing.Unload());
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unload\nfail\n");
	EXPECT_FALSE(fs::exists("missing.bzx"));
	EXPECT_EQ(std::ifstream("not_a_zip.bzx").get(), 'p');
}

TEST(ArchiveWriter, CloseFailureIsReportedOnce)
{
	TempFolder folder;
	LogCapture log;
	const char byte = 1;
	// Creating into a missing folder succeeds and the add succeeds. The failure shows only at
	// Unload. Because the captured output holds a single "Unload\nfail\n", the later destruction
	// does not try again.
	auto archive = std::make_unique<ExporterArchiveBZX>("no/such/folder/a.bzx");
	ASSERT_EQ(archive->CreateArchive(40000), 0);
	EXPECT_TRUE(archive->AddFile("x", &byte, 1));
	testing::internal::CaptureStdout();
	EXPECT_FALSE(archive->Unload());
	archive.reset();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unload\nfail\n");
	EXPECT_NE(log.Text().find("Failed to close ZIP (BZX) file. Error: "), std::string::npos) << log.Text();
}

TEST(ArchiveExporterSet, EachRegistrationReplacesTheSetAndRefillsTheTable)
{
	Globals globals;
	globals.exporterName = "BRX";
	// The set is read back through this Globals object. Its mode hook claims PackExtractedFiles
	// and not ExtractFolder, and Scalar has no exporter.
	RegisterArchiveExporterSet();
	const ExporterSet* first = globals.CurrentExporterSet();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->programEndHook, &ArchiveProgramFinish);
	EXPECT_EQ(first->resourceSavedHook, &ArchiveResourceSaved);
	EXPECT_EQ(first->fileStartHook, &ArchiveFileStart);
	EXPECT_NE(first->fileEndHook, nullptr);
	EXPECT_NE(first->beforeFilesHook, nullptr);
	EXPECT_NE(first->afterFilesHook, nullptr);
	EXPECT_TRUE(first->modeHandlerHook(ZFileMode::PackExtractedFiles));
	EXPECT_FALSE(first->modeHandlerHook(ZFileMode::ExtractFolder));
	EXPECT_NE(globals.FindExporter(ZResourceType::Blob), nullptr);
	EXPECT_NE(globals.FindExporter(ZResourceType::TextVQ), nullptr);
	EXPECT_EQ(globals.FindExporter(ZResourceType::Scalar), nullptr);

	// Registering again installs a new set object and refills the cleared version table to its 15
	// codes.
	ResourceVersionTable().clear();
	RegisterArchiveExporterSet();
	EXPECT_NE(globals.CurrentExporterSet(), first);
	EXPECT_EQ(ResourceVersionTable().size(), 15u);
}

TEST_F(HeldFilesTest, AnExporterGivenAnotherClassEndsTheRun)
{
	// Exporters are found by resource type; a resource of another class under
	// that type must not be read as the exporter's class.
	globals->exporterName = "BRX";
	RegisterArchiveExporterSet();
	const ExporterSet* set = globals->CurrentExporterSet();
	ASSERT_NE(set, nullptr);
	// At least nine exporters, so the loop below cannot pass by checking nothing.
	ASSERT_GE(set->exportersByType.size(), 9u);
	auto file = MakeFile(0x40, 6, "object_box");
	for (const auto& [type, exporter] : set->exportersByType)
	{
		// A FakeResource under each exporter's type must end the run with the "is not" FatalError
		// naming the resource. Any other exception fails the test.
		FakeResource* res = AddFake(*file, 0, type, "u8", 4);
		res->SetName("gWrong");
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		testing::internal::CaptureStderr();
		try
		{
			exporter->WriteResource(res, "out", &writer);
			ADD_FAILURE() << int(type) << ": no error";
		}
		catch (const FatalError& e)
		{
			EXPECT_NE(std::string(e.what()).find("resource 'gWrong' is not "), std::string::npos) << e.what();
		}
		catch (const std::exception& e)
		{
			ADD_FAILURE() << int(type) << ": not the run-ending error: " << e.what();
		}
		testing::internal::GetCapturedStderr();
	}
}

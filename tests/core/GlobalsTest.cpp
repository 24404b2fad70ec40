#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/RomImage.h"
#include "core/WarningHandler.h"
#include "core/ZResourceExporter.h"
#include "core/ZResourceType.h"

namespace fs = std::filesystem;

namespace
{
// Registries only store and compare file pointers; these are never followed.
ZFile* FakeFile(uintptr_t n)
{
	return reinterpret_cast<ZFile*>(n * 16);
}

TEST(GlobalsTest, ConstructionSetsSingletonAndDefaults)
{
	Globals globals;
	EXPECT_EQ(Globals::singleton, &globals);
	EXPECT_EQ(globals.outputPath, fs::current_path());
	EXPECT_TRUE(globals.emitSourceFiles);
	EXPECT_EQ(globals.runMode, ZFileMode::Invalid);
	EXPECT_TRUE(globals.sourceOutputFolder.empty());
	EXPECT_EQ(globals.romImage, nullptr);
}

TEST(GlobalsTest, SegmentRegistryPerWorker)
{
	Globals globals;
	globals.RegisterSegment(6, FakeFile(1), 0);
	globals.RegisterSegment(4, FakeFile(2), 0);
	globals.RegisterSegment(6, FakeFile(3), 0);
	globals.RegisterSegment(6, FakeFile(4), 1);
	globals.RegisterFile(FakeFile(1), 0);

	EXPECT_TRUE(globals.IsSegmentRegistered(6, 0));
	EXPECT_FALSE(globals.IsSegmentRegistered(5, 0));
	EXPECT_EQ(globals.FindSegmentFile(6, 0), FakeFile(1));  // the first registered, always
	EXPECT_EQ(globals.FindSegmentFile(6, 1), FakeFile(4));  // workers do not see each other
	EXPECT_EQ(globals.FindSegmentFile(5, 0), nullptr);
	EXPECT_EQ(globals.FindSegmentFile(4, 2), nullptr);  // a new worker starts empty

	const auto map = globals.CopySegmentFileMap(0);
	ASSERT_EQ(map.size(), 2u);
	EXPECT_EQ(map.at(6), (std::vector<ZFile*>{FakeFile(1), FakeFile(3)}));
	EXPECT_EQ(globals.workerRecords.at(0)->segmentNumbers, (std::vector<int32_t>{6, 4}));
	EXPECT_EQ(globals.workerRecords.at(0)->files, (std::vector<ZFile*>{FakeFile(1)}));
	EXPECT_TRUE(globals.parsedFiles.empty());
	EXPECT_TRUE(globals.config.segmentFileMap.empty());
}

TEST(GlobalsTest, SegmentRegistryGlobalLists)
{
	Globals globals;
	globals.useGlobalLists = true;
	globals.RegisterSegment(2, FakeFile(1), 0);
	globals.RegisterSegment(2, FakeFile(2), 3);
	globals.RegisterFile(FakeFile(2), 3);

	EXPECT_EQ(globals.FindSegmentFile(2, 7), FakeFile(1));
	EXPECT_EQ(globals.segmentNumbers, (std::vector<int32_t>{2}));
	EXPECT_EQ(globals.parsedFiles, (std::vector<ZFile*>{FakeFile(2)}));
	EXPECT_EQ(globals.CopySegmentFileMap(9).at(2), (std::vector<ZFile*>{FakeFile(1), FakeFile(2)}));
	EXPECT_TRUE(globals.workerRecords.empty());
	// The configuration record owns these files; the fakes must not be freed.
	globals.config.segmentFileMap.clear();
}

class StubExporter : public ZResourceExporter
{
public:
	void WriteResource(ZResource*, const fs::path&, BinaryStreamWriter*) override {}
};

TEST(GlobalsTest, ExporterSetsByName)
{
	static StubExporter blobExporter;
	static ExporterSet first;
	static ExporterSet second;
	second.exportersByType[ZResourceType::Blob] = &blobExporter;

	Globals globals;
	Globals::RegisterExporterSet("GlobalsTestSet", &first);
	EXPECT_EQ(globals.CurrentExporterSet(), nullptr);  // none chosen
	EXPECT_EQ(globals.FindExporter(ZResourceType::Blob), nullptr);

	globals.exporterName = "GlobalsTestSet";
	EXPECT_EQ(globals.CurrentExporterSet(), &first);
	Globals::RegisterExporterSet("GlobalsTestSet", &second);  // replaces the earlier set
	EXPECT_EQ(globals.CurrentExporterSet(), &second);
	EXPECT_EQ(globals.FindExporter(ZResourceType::Blob), &blobExporter);
	EXPECT_EQ(globals.FindExporter(ZResourceType::DisplayList), nullptr);

	globals.exporterName = "NoSuchSet";
	EXPECT_EQ(globals.CurrentExporterSet(), nullptr);
	EXPECT_EQ(globals.FindExporter(ZResourceType::Blob), nullptr);
}

TEST(GlobalsTest, WholeFileReadingAndWriting)
{
	const fs::path dir = fs::temp_directory_path() / ("vorpex-globals-" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);

	const uint8_t bytes[] = {'a', 'b', 0, 'c', 0xFF};
	ASSERT_TRUE(WriteBufferToFile(dir / "data.bin", bytes, sizeof(bytes)));
	EXPECT_EQ(ReadTextFile(dir / "data.bin"), "ab");  // text ends at the zero byte
	EXPECT_EQ(ReadTextFile(dir / "absent.txt"), "");
	// No folder is created for the output.
	EXPECT_FALSE(WriteBufferToFile(dir / "no" / "such" / "folder.bin", bytes, sizeof(bytes)));
	EXPECT_FALSE(fs::exists(dir / "no"));

	Globals globals;
	globals.runMode = ZFileMode::ExtractXml;
	EXPECT_EQ(globals.ReadBinaryFile((dir / "data.bin").string()),
	          (std::vector<uint8_t>{'a', 'b', 0, 'c', 0xFF}));
	EXPECT_TRUE(globals.ReadBinaryFile((dir / "absent.bin").string()).empty());
	// Folder extraction reads from the ROM image only, never from disk.
	globals.runMode = ZFileMode::ExtractFolder;
	EXPECT_TRUE(globals.ReadBinaryFile((dir / "data.bin").string()).empty());

	fs::remove_all(dir);
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; i++)
		bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

TEST(GlobalsTest, FolderExtractionReadsRomFilesByBareName)
{
	const char* argv[] = {"vorpex"};
	WarningHandler::Init(1, argv);
	const fs::path dir = fs::temp_directory_path() / ("vorpex-globals-rom-" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);

	// A big-endian image of the title-B edition whose file table lies at
	// 0x1A500, holding one uncompressed file of three bytes at 0x1A520.
	std::vector<uint8_t> image(0x1A523, 0);
	PutWord(image, 0, 0x80371240);
	PutWord(image, 0x10, 0x5354631C);
	PutWord(image, 0x1A500, 0x1000);  // virtual start and end
	PutWord(image, 0x1A504, 0x1003);
	PutWord(image, 0x1A508, 0x1A520);  // stored start; end 0: not compressed
	image[0x1A520] = 0xAA;
	image[0x1A521] = 0xBB;
	image[0x1A522] = 0xCC;
	std::ofstream(dir / "rom.z64", std::ios::binary)
		.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
	std::ofstream(dir / "vq.txt") << "object_test";

	Globals globals;
	globals.runMode = ZFileMode::ExtractFolder;
	globals.romImage = std::make_shared<RomImage>(dir / "rom.z64", dir, false);
	const std::vector<uint8_t> expected = {0xAA, 0xBB, 0xCC};
	EXPECT_EQ(globals.ReadBinaryFile("object_test"), expected);
	EXPECT_EQ(globals.ReadBinaryFile("baserom/object_test"), expected);
	EXPECT_EQ(globals.ReadBinaryFile("extracted/baserom/object_test"), expected);
	EXPECT_TRUE(globals.ReadBinaryFile("baserom/unknown").empty());

	// A game file named bare: the ROM image's in mode "ed", whatever the base
	// folder holds; in the other modes the base folder's file.
	globals.baseromPath = dir.string() + "/";
	std::ofstream(dir / "object_test", std::ios::binary) << "disk";
	EXPECT_EQ(globals.ReadGameFile("object_test"), expected);
	globals.runMode = ZFileMode::ExtractXml;
	EXPECT_EQ(globals.ReadGameFile("object_test"), (std::vector<uint8_t>{'d', 'i', 's', 'k'}));

	fs::remove_all(dir);
}
}  // namespace

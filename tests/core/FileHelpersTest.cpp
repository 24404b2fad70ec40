/*
 * Exercises the file helpers in a temporary folder made for each test. It covers recursive
 * listing, with its order, its handling of links and its missing or unreadable folders, and byte
 * and text writes that create parent folders. Reads and writes must report failure with an empty
 * result or false rather than throw. ReadLines is checked for where it splits and for stopping at
 * a zero byte.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/FileHelpers.h"
#include "core/WarningHandler.h"

namespace fs = std::filesystem;

namespace
{
class FileHelpersTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The process id and the test name keep concurrent runs apart, and a leftover folder is
		// cleared first.
		root = fs::temp_directory_path() /
		       ("vorpex_files_" + std::to_string(::getpid()) + "_" +
		        testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(root);
		fs::create_directories(root);
	}
	void TearDown() override
	{
		std::error_code ignored;
		// Gives back the permissions UnreadableSubfolderEndsTheRun removes, so remove_all can
		// enter "locked"; the error_code overloads keep TearDown from throwing where the folder is
		// absent.
		fs::permissions(root / "locked", fs::perms::owner_all, ignored);
		fs::remove_all(root, ignored);
	}

	void Put(const fs::path& relative, const std::string& content)
	{
		fs::create_directories((root / relative).parent_path());
		std::ofstream(root / relative, std::ios::binary) << content;
	}

	fs::path root;
};
}  // namespace

TEST_F(FileHelpersTest, ListsFilesDepthFirstInSortedOrder)
{
	for (const char* name : {"b.xml", "a/z.xml", "a/c/d.xml", "a/b.xml", "B.xml", "c.xml",
	                         "e/f/g/h.bin"})
		Put(name, "x");
	fs::create_directories(root / "empty");
	fs::create_symlink(root / "a", root / "link_to_a");
	fs::create_symlink(root / "c.xml", root / "link_to_c");

	const std::string base = root.string();
	// Byte order puts "B.xml" before "a". A folder's files appear where its name sorts, so
	// "a/c/d.xml" falls between "a/b.xml" and "a/z.xml", and the empty folder adds nothing.
	const std::vector<std::string> expected = {
		base + "/B.xml",  base + "/a/b.xml",   base + "/a/c/d.xml", base + "/a/z.xml",
		base + "/b.xml",  base + "/c.xml",     base + "/e/f/g/h.bin",
		base + "/link_to_c",  // a link to a file is listed; a link to a folder is not entered
	};
	EXPECT_EQ(ListFilesRecursive(base), expected);
	// The folder text is kept as given.
	EXPECT_EQ(ListFilesRecursive(base + "/a/c/"), std::vector<std::string>{base + "/a/c/d.xml"});
}

TEST_F(FileHelpersTest, ListingAMissingFolderIsEmptyAndAFileIsAnError)
{
	EXPECT_TRUE(ListFilesRecursive((root / "nothing").string()).empty());
	Put("plain.txt", "x");
	testing::internal::CaptureStderr();
	// A path to a file rather than a folder ends with FatalError, and stderr is captured to keep
	// its message out of the output.
	EXPECT_THROW(ListFilesRecursive((root / "plain.txt").string()), FatalError);
	testing::internal::GetCapturedStderr();
}

TEST_F(FileHelpersTest, UnreadableSubfolderEndsTheRun)
{
	// The superuser can read a folder with no permissions, so the check would not hold there.
	if (::geteuid() == 0)
		GTEST_SKIP() << "permissions do not bind root";
	Put("locked/x.xml", "x");
	fs::permissions(root / "locked", fs::perms::none);
	testing::internal::CaptureStderr();
	try
	{
		ListFilesRecursive(root.string());
		FAIL() << "no error";
	}
	catch (const FatalError& error)
	{
		EXPECT_NE(std::string(error.what()).find((root / "locked").string()), std::string::npos);
	}
	testing::internal::GetCapturedStderr();
}

TEST_F(FileHelpersTest, WritesCreateParentsAndReadsGiveTheBytesBack)
{
	const std::vector<uint8_t> bytes = {0x00, 0xFF, 0x0A, 0x0D, 0x00, 0x41};
	const fs::path binary = root / "new" / "deeper" / "data.bin";
	EXPECT_TRUE(WriteAllBytes(binary.string(), bytes));
	EXPECT_EQ(ReadAllBytes(binary), bytes);
	EXPECT_TRUE(WriteAllBytes(binary.string(), {0x01}));  // replaces, not appends
	EXPECT_EQ(ReadAllBytes(binary), std::vector<uint8_t>{0x01});

	const fs::path text = root / "other" / "note.h";
	EXPECT_TRUE(WriteTextFile(text, "line\n"));
	EXPECT_EQ(ReadAllBytes(text), (std::vector<uint8_t>{'l', 'i', 'n', 'e', '\n'}));

	EXPECT_TRUE(PathExists(text));
	EXPECT_TRUE(PathExists(root / "other"));
	EXPECT_FALSE(PathExists(root / "missing"));
	EXPECT_TRUE(FileOpensForReading(text));
	EXPECT_FALSE(FileOpensForReading(root / "missing"));
	// A folder exists but does not open for reading.
	EXPECT_FALSE(FileOpensForReading(root / "other"));
}

TEST_F(FileHelpersTest, FailuresAreQuiet)
{
	EXPECT_TRUE(ReadAllBytes(root / "missing").empty());
	EXPECT_TRUE(ReadAllBytes(root).empty());  // a folder reads as nothing
	Put("file", "x");
	// A file stands where a folder is needed.
	EXPECT_FALSE(WriteAllBytes((root / "file" / "sub.bin").string(), {1}));
	EXPECT_FALSE(WriteTextFile(root / "file" / "sub.txt", "x"));
	// The plain buffer writer makes no folder.
	const uint8_t byte = 1;
	EXPECT_FALSE(WriteBufferToFile(root / "absent" / "out.bin", &byte, 1));
	EXPECT_FALSE(PathExists(root / "absent"));
	// A device that takes no bytes fails at close, once the buffer is flushed.
	if (PathExists("/dev/full"))
	{
		EXPECT_FALSE(WriteBufferToFile("/dev/full", &byte, 1));
		EXPECT_FALSE(WriteAllBytes("/dev/full", {1}));
		EXPECT_FALSE(WriteTextFile("/dev/full", "x"));
	}
	// CreateDirectories fails silently where a file blocks the path, and succeeds when the folder
	// already exists.
	CreateDirectories(root / "file" / "sub");
	EXPECT_FALSE(PathExists(root / "file" / "sub"));
	CreateDirectories(root / "made" / "twice");
	CreateDirectories(root / "made" / "twice");
	EXPECT_TRUE(fs::is_directory(root / "made" / "twice"));
}

TEST_F(FileHelpersTest, ReadLinesSplitsAtLineFeedsOnly)
{
	using Lines = std::vector<std::string>;
	Put("crlf.txt", "a\r\nb\n");
	// Only "\n" splits, so "\r" stays on the line and the final line feed leaves an empty last
	// line; an empty or missing file gives one empty line.
	EXPECT_EQ(ReadLines(root / "crlf.txt"), (Lines{"a\r", "b", ""}));
	Put("empty.txt", "");
	EXPECT_EQ(ReadLines(root / "empty.txt"), (Lines{""}));
	EXPECT_EQ(ReadLines(root / "missing.txt"), (Lines{""}));
	// The length argument keeps the zero byte, where the literal alone would end. Reading stops at
	// that byte, so "three" is lost and no empty last line follows.
	Put("zero.txt", std::string("one\ntwo\0three\n", 14));
	EXPECT_EQ(ReadLines(root / "zero.txt"), (Lines{"one", "two"}));
}

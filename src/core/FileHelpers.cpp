#include "core/FileHelpers.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "core/StringHelpers.h"
#include "core/WarningHandler.h"

namespace fs = std::filesystem;

namespace
{
struct FileCloser
{
	void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenFile(const fs::path& path, const char* mode)
{
	return FileHandle(std::fopen(path.c_str(), mode));
}

[[noreturn]] void RaiseFileSystemError(const char* operation, const fs::path& path,
                                       const std::error_code& error)
{
	RAISE_ERROR(WarningType::Always,
	            FormatString("%s '%s' failed", operation, path.string().c_str()),
	            error.message());
}

void ListFolder(const fs::path& folder, std::vector<std::string>& files)
{
	std::error_code error;
	std::vector<fs::directory_entry> entries;
	fs::directory_iterator it(folder, error);
	if (error)
		RaiseFileSystemError("listing folder", folder, error);
	for (; it != fs::directory_iterator(); it.increment(error))
	{
		if (error)
			break;
		entries.push_back(*it);
	}
	if (error)
		RaiseFileSystemError("listing folder", folder, error);

	// The file system's own order differs between machines and runs.
	std::sort(entries.begin(), entries.end(),
	          [](const fs::directory_entry& a, const fs::directory_entry& b)
	          { return a.path().filename().native() < b.path().filename().native(); });

	for (const fs::directory_entry& entry : entries)
	{
		const fs::file_status linkStatus = entry.symlink_status(error);
		if (error)
			RaiseFileSystemError("reading the status of", entry.path(), error);
		// The type counts with links followed; a dangling link is a missing
		// target, not a failure, and is listed like any other non-folder.
		const fs::file_status status = entry.status(error);
		if (error && status.type() != fs::file_type::not_found)
			RaiseFileSystemError("reading the status of", entry.path(), error);
		error.clear();

		if (status.type() == fs::file_type::directory)
		{
			if (linkStatus.type() != fs::file_type::symlink)
				ListFolder(entry.path(), files);
		}
		else
		{
			files.push_back(entry.path().string());
		}
	}
}
}  // namespace

void CreateDirectories(const fs::path& path)
{
	std::error_code ignored;
	fs::create_directories(path, ignored);
}

namespace
{
bool PathExistsQuiet(const fs::path& path)
{
	std::error_code ignored;
	return fs::exists(path, ignored);
}
}  // namespace

bool PathExists(const fs::path& path)
{
	std::error_code error;
	const bool exists = fs::exists(path, error);
	// A missing entry (or a missing folder on the way) is an answer; a refused
	// query is not.
	if (error && error != std::errc::no_such_file_or_directory &&
	    error != std::errc::not_a_directory)
		RaiseFileSystemError("reading the status of", path, error);
	return exists;
}

bool FileOpensForReading(const fs::path& path)
{
	std::error_code ignored;
	if (fs::is_directory(path, ignored))
		return false;
	return OpenFile(path, "rb") != nullptr;
}

std::vector<std::string> ListFilesRecursive(const std::string& folderPath)
{
	std::vector<std::string> files;
	std::error_code error;
	const fs::file_status status = fs::status(folderPath, error);
	if (status.type() == fs::file_type::not_found)
		return files;
	if (error)
		RaiseFileSystemError("reading the status of", folderPath, error);
	ListFolder(folderPath, files);
	return files;
}

std::vector<uint8_t> ReadAllBytes(const fs::path& path)
{
	std::vector<uint8_t> data;
	const FileHandle file = OpenFile(path, "rb");
	if (file == nullptr)
		return data;

	// Read in chunks: no size query, so any kind of file and any size works.
	constexpr size_t kChunk = 1 << 16;
	size_t used = 0;
	for (;;)
	{
		data.resize(used + kChunk);
		const size_t got = std::fread(data.data() + used, 1, kChunk, file.get());
		used += got;
		if (got < kChunk)
			break;
	}
	if (std::ferror(file.get()))
		used = 0;
	data.resize(used);
	data.shrink_to_fit();
	return data;
}

bool WriteBufferToFile(const fs::path& path, const uint8_t* data, size_t length)
{
	FileHandle file = OpenFile(path, "wb");
	if (file == nullptr)
		return false;
	const bool written = length == 0 || std::fwrite(data, 1, length, file.get()) == length;
	// Buffered bytes reach the file only when it is closed; a full disk shows there.
	return std::fclose(file.release()) == 0 && written;
}

bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data)
{
	const fs::path parent = fs::path(path).parent_path();
	if (!parent.empty() && !PathExistsQuiet(parent))
		CreateDirectories(parent);
	return WriteBufferToFile(path, data.data(), data.size());
}

bool WriteTextFile(const fs::path& path, const std::string& text)
{
	if (!PathExistsQuiet(path) && !path.parent_path().empty())
		CreateDirectories(path.parent_path());
	// On this host text and binary modes write the same bytes: LF stays LF.
	return WriteBufferToFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::vector<std::string> ReadLines(const fs::path& path)
{
	return SplitText(ReadTextFile(path), "\n");
}

#include "exporter/ArchiveFileSource.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <zip.h>

#include "core/InterruptSignals.h"

namespace
{
// What a close writes: blocks that never move, so that growing the archive
// copies nothing; the close seeks back only into what it has written.
class WrittenArchive
{
public:
	uint64_t Size() const { return size; }

	void Clear()
	{
		blocks.clear();
		size = 0;
	}

	void Write(uint64_t offset, const uint8_t* data, size_t length)
	{
		while (length != 0)
		{
			const size_t block = static_cast<size_t>(offset / kBlockSize);
			const size_t within = static_cast<size_t>(offset % kBlockSize);
			while (blocks.size() <= block)
				blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(kBlockSize));
			const size_t count = std::min(length, kBlockSize - within);
			std::memcpy(blocks[block].get() + within, data, count);
			offset += count;
			data += count;
			length -= count;
			size = std::max(size, offset);
		}
	}

	// Each block's written part, in order.
	template <typename Sink>
	bool ForEachBlock(Sink&& sink) const
	{
		for (size_t i = 0; i < blocks.size(); i++)
		{
			const uint64_t start = uint64_t(i) * kBlockSize;
			if (start >= size)
				break;
			if (!sink(blocks[i].get(), static_cast<size_t>(std::min<uint64_t>(kBlockSize, size - start))))
				return false;
		}
		return true;
	}

private:
	static constexpr size_t kBlockSize = 1 << 20;
	std::vector<std::unique_ptr<uint8_t[]>> blocks;
	uint64_t size = 0;
};

struct BufferedArchiveFile
{
	std::string path;
	zip_source_t* file = nullptr;  // libzip's own source of the archive file
	zip_error_t error;
	WrittenArchive written;
	uint64_t writeOffset = 0;

	~BufferedArchiveFile()
	{
		zip_source_free(file);
		zip_error_fini(&error);
	}

	// The file source's result, its error kept when it failed.
	zip_int64_t FromFile(zip_int64_t result)
	{
		if (result < 0)
			zip_error_set(&error, zip_error_code_zip(zip_source_error(file)),
			              zip_error_code_system(zip_source_error(file)));
		return result;
	}

	zip_int64_t Fail(int code, int systemCode = 0)
	{
		zip_error_set(&error, code, systemCode);
		return -1;
	}

	zip_int64_t Write(const void* data, zip_uint64_t length)
	{
		written.Write(writeOffset, static_cast<const uint8_t*>(data), static_cast<size_t>(length));
		writeOffset += length;
		return static_cast<zip_int64_t>(length);
	}

	// The whole archive through the file source: temporary file, data, rename.
	zip_int64_t Commit()
	{
		// Stopped before the first byte reaches the disk, an earlier archive
		// stays as it was.
		if (CaughtInterruptSignal() != 0)
			return Fail(ZIP_ER_CANCELLED);
		if (FromFile(zip_source_begin_write(file)) < 0)
			return -1;
		const bool wrote = written.ForEachBlock([&](const uint8_t* block, size_t length) {
			const zip_int64_t done = FromFile(zip_source_write(file, block, length));
			if (done >= 0 && static_cast<size_t>(done) != length)
				Fail(ZIP_ER_WRITE, EIO);
			return static_cast<size_t>(done) == length;
		});
		if (!wrote || FromFile(zip_source_commit_write(file)) < 0)
		{
			zip_source_rollback_write(file);
			return -1;
		}
		written.Clear();
		return 0;
	}
};

zip_int64_t BufferedArchiveSource(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
	auto* archive = static_cast<BufferedArchiveFile*>(userdata);
	switch (command)
	{
	// Reading the existing archive: the file source's.
	case ZIP_SOURCE_OPEN:
		return archive->FromFile(zip_source_open(archive->file));
	case ZIP_SOURCE_READ:
		return archive->FromFile(zip_source_read(archive->file, data, length));
	case ZIP_SOURCE_CLOSE:
		return archive->FromFile(zip_source_close(archive->file));
	case ZIP_SOURCE_SEEK:
	{
		const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &archive->error);
		if (args == nullptr)
			return -1;
		return archive->FromFile(zip_source_seek(archive->file, args->offset, args->whence));
	}
	case ZIP_SOURCE_TELL:
		return archive->FromFile(zip_source_tell(archive->file));
	case ZIP_SOURCE_STAT:
	{
		if (length < sizeof(zip_stat_t))
			return archive->Fail(ZIP_ER_INVAL);
		if (archive->FromFile(zip_source_stat(archive->file, static_cast<zip_stat_t*>(data))) < 0)
			return -1;
		return sizeof(zip_stat_t);
	}
	case ZIP_SOURCE_ACCEPT_EMPTY:
		// An empty file is no archive, as for every file source.
		return 0;

	// Writing the new archive: into memory, then to the file at the commit.
	case ZIP_SOURCE_BEGIN_WRITE:
		archive->written.Clear();
		archive->writeOffset = 0;
		return 0;
	case ZIP_SOURCE_WRITE:
		return archive->Write(data, length);
	case ZIP_SOURCE_SEEK_WRITE:
	{
		const zip_int64_t offset = zip_source_seek_compute_offset(archive->writeOffset, archive->written.Size(),
		                                                          data, length, &archive->error);
		if (offset < 0)
			return -1;
		archive->writeOffset = static_cast<uint64_t>(offset);
		return 0;
	}
	case ZIP_SOURCE_TELL_WRITE:
		return static_cast<zip_int64_t>(archive->writeOffset);
	case ZIP_SOURCE_COMMIT_WRITE:
		return archive->Commit();
	case ZIP_SOURCE_ROLLBACK_WRITE:
		archive->written.Clear();
		return 0;
	case ZIP_SOURCE_REMOVE:
		// An archive left without entries goes, as libzip's file source does it.
		if (std::remove(archive->path.c_str()) != 0)
			return archive->Fail(ZIP_ER_REMOVE, errno);
		return 0;

	case ZIP_SOURCE_ERROR:
		return zip_error_to_data(&archive->error, data, length);
	case ZIP_SOURCE_FREE:
		delete archive;
		return 0;
	case ZIP_SOURCE_SUPPORTS:
		return zip_source_make_command_bitmap(
			ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_STAT,
			ZIP_SOURCE_ACCEPT_EMPTY, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
			ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE,
			ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
	default:
		return archive->Fail(ZIP_ER_OPNOTSUPP);
	}
}
}  // namespace

zip_t* OpenArchiveFile(const std::string& path, int flags, int& errorCode)
{
	zip_error_t error;
	zip_error_init(&error);
	auto* archive = new BufferedArchiveFile();
	archive->path = path;
	zip_error_init(&archive->error);
	archive->file = zip_source_file_create(path.c_str(), 0, -1, &error);
	zip_source_t* source = nullptr;
	if (archive->file != nullptr)
		source = zip_source_function_create(BufferedArchiveSource, archive, &error);
	if (source == nullptr)
	{
		delete archive;
		errorCode = zip_error_code_zip(&error);
		zip_error_fini(&error);
		return nullptr;
	}
	// From here the source owns the archive record.
	zip_t* opened = zip_open_from_source(source, flags, &error);
	if (opened == nullptr)
	{
		zip_source_free(source);
		errorCode = zip_error_code_zip(&error);
	}
	zip_error_fini(&error);
	return opened;
}

#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "exporter/ArchiveDeflate.h"

typedef struct zip zip_t;

// An archive written by the exporter. Entries are (name, bytes) pairs whose
// bytes are not copied: the caller keeps them alive and unchanged until the
// archive is closed, which writes the file.
class ExporterArchive : public std::enable_shared_from_this<ExporterArchive>
{
public:
	explicit ExporterArchive(std::string archivePath) : path(std::move(archivePath)) {}
	virtual ~ExporterArchive() = default;
	ExporterArchive(const ExporterArchive&) = delete;
	ExporterArchive& operator=(const ExporterArchive&) = delete;

	// Opens the archive for writing, creating the file when missing and
	// keeping the entries of an existing one: 0, or -1 on failure.
	virtual int CreateArchive(int capacity) = 0;
	// Adds or replaces the entry; true on success.
	virtual bool AddFile(const std::string& name, const void* data, size_t size) = 0;
	// Opens an existing archive for writing.
	virtual bool Load(bool) = 0;
	// Writes and closes the archive.
	virtual bool Unload() = 0;
	// Closes without writing, so a failed run leaves the file as it was.
	virtual void Discard() = 0;

	std::string path;
};

// The ZIP form of the archive. Closed exactly once: by Unload or, when still
// open, by the destructor. After a failed open no operation touches a handle.
//
// Closing deflates, on all cores, the entries not deflated beforehand, so
// that libzip only writes; an entry that deflating would not make smaller is
// stored. The archive is written into memory and reaches its file in one
// piece (OpenArchiveFile). SIGINT or SIGTERM during the close cancels it
// before the file is touched, or, once the archive is complete, lets that
// last write finish; no temporary file stays behind either way, and Unload
// then throws RunInterrupted.
class ExporterArchiveBZX : public ExporterArchive
{
public:
	explicit ExporterArchiveBZX(const std::string& archivePath);
	~ExporterArchiveBZX() override;

	int CreateArchive(int capacity) override;
	bool AddFile(const std::string& name, const void* data, size_t size) override;
	// The same, with the bytes' form on its way from a DeflateAhead.
	bool AddFile(const std::string& name, const void* data, size_t size, const DeflateAhead::Ticket& deflated);
	bool Load(bool) override;
	bool Unload() override;
	void Discard() override;

	bool IsOpen() const { return archive != nullptr; }

	struct HeldEntry;

private:
	std::mutex mutex;
	zip_t* archive = nullptr;
	// The entries added since the open, each the data of its libzip source.
	std::vector<std::unique_ptr<HeldEntry>> heldEntries;
	// The forms of the entries deflated at the close.
	std::vector<DeflatedRun> closingRuns;

	bool CloseLocked();
	bool PrepareHeldEntries();
};

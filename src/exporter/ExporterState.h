#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "exporter/HeldFileBytes.h"

class ExporterArchive;

// The exporter library's process-wide state, made on first use and destroyed
// at exit with its members in reverse order.
struct ExporterState
{
	std::map<uint32_t, uint32_t> resourceVersionTable;
	std::string archiveFileName;  // "--brxfile"; the build's default otherwise
	std::string customArchiveFileName;  // "--customBrxFile"
	std::string customAssetsPath;  // "--customAssetsPath"
	std::string portVersionText = "0.0.0";  // "--portVer"
	// The files the "gbrx" mode added to mainArchive: libzip reads them when
	// it closes, so they are declared first and destroyed after it.
	std::list<std::vector<uint8_t>> packedFileBytes;
	std::shared_ptr<ExporterArchive> mainArchive;
	// Archive path -> file, ordered byte-wise; written into the main archive
	// at program end. Every insertion holds the mutex.
	std::map<std::string, HeldFileBytes> pendingArchiveFiles;
	std::mutex pendingArchiveFilesMutex;
	// Deflates the held files while extraction goes on.
	std::unique_ptr<DeflateAhead> deflateAhead;

	static ExporterState& Get();

private:
	ExporterState();
};

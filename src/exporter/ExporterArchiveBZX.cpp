#include "exporter/ExporterArchive.h"

#include <cstdio>

#include <spdlog/spdlog.h>
#include <zip.h>

namespace
{
std::string OpenErrorText(int code)
{
	zip_error_t error;
	zip_error_init_with_code(&error, code);
	std::string text = zip_error_strerror(&error);
	zip_error_fini(&error);
	return text;
}

constexpr const char* kNotOpen = "the archive is not open";
constexpr const char* kAlreadyOpen = "the archive is already open";
}  // namespace

ExporterArchiveBZX::ExporterArchiveBZX(const std::string& archivePath) : ExporterArchive(archivePath) {}

ExporterArchiveBZX::~ExporterArchiveBZX()
{
	// An archive that never opened, or was closed by Unload, has nothing to write.
	if (archive == nullptr)
		return;
	std::printf("Unload\n");
	std::lock_guard lock(mutex);
	if (!CloseLocked())
		std::printf("fail\n");
}

int ExporterArchiveBZX::CreateArchive(int)
{
	std::lock_guard lock(mutex);
	// A second open would lose the first handle and its pending entries.
	if (archive != nullptr)
	{
		SPDLOG_ERROR("Failed to create ZIP (BZX) file. Error: {}", kAlreadyOpen);
		return -1;
	}
	int errorCode = 0;
	zip_t* opened = zip_open(path.c_str(), ZIP_CREATE, &errorCode);
	if (opened == nullptr)
	{
		SPDLOG_ERROR("Failed to create ZIP (BZX) file. Error: {}", OpenErrorText(errorCode));
		return -1;
	}
	archive = opened;
	SPDLOG_INFO("Loaded ZIP (BZX) archive: {}", path);
	return 0;
}

bool ExporterArchiveBZX::Load(bool)
{
	if (archive != nullptr)
	{
		SPDLOG_ERROR("Failed to open ZIP (BZX) file. Error: {}", kAlreadyOpen);
		return false;
	}
	int errorCode = 0;
	zip_t* opened = zip_open(path.c_str(), ZIP_CHECKCONS, &errorCode);
	if (opened == nullptr)
	{
		SPDLOG_ERROR("Failed to open ZIP (BZX) file. Error: {}", OpenErrorText(errorCode));
		return false;
	}
	SPDLOG_INFO("Loaded ZIP (BZX) archive: {}", path);
	archive = opened;
	return true;
}

bool ExporterArchiveBZX::AddFile(const std::string& name, const void* data, size_t size)
{
	if (archive == nullptr)
	{
		SPDLOG_ERROR("Failed to add file to ZIP. Error: {}", kNotOpen);
		return false;
	}
	// The bytes stay the caller's: libzip reads them when the archive closes.
	zip_source_t* source = zip_source_buffer(archive, data, size, 0);
	if (source == nullptr)
	{
		SPDLOG_ERROR("Failed to create ZIP source. Error: {}", zip_error_strerror(zip_get_error(archive)));
		return false;
	}
	if (zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
	{
		SPDLOG_ERROR("Failed to add file to ZIP. Error: {}", zip_error_strerror(zip_get_error(archive)));
		zip_source_free(source);
		return false;
	}
	return true;
}

bool ExporterArchiveBZX::Unload()
{
	std::printf("Unload\n");
	std::lock_guard lock(mutex);
	if (archive == nullptr)
	{
		SPDLOG_ERROR("Failed to close ZIP (BZX) file. Error: {}", kNotOpen);
		std::printf("fail\n");
		return false;
	}
	if (!CloseLocked())
	{
		std::printf("fail\n");
		return false;
	}
	return true;
}

void ExporterArchiveBZX::Discard()
{
	std::lock_guard lock(mutex);
	if (archive == nullptr)
		return;
	zip_discard(archive);
	archive = nullptr;
}

bool ExporterArchiveBZX::CloseLocked()
{
	if (zip_close(archive) == 0)
	{
		archive = nullptr;
		return true;
	}
	SPDLOG_ERROR("Failed to close ZIP (BZX) file. Error: {}", zip_error_strerror(zip_get_error(archive)));
	// A failed close leaves the handle open; give it up so that nothing closes
	// it a second time.
	zip_discard(archive);
	archive = nullptr;
	return false;
}

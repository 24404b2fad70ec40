#include "exporter/ExporterArchive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include <spdlog/spdlog.h>
#include <zip.h>

#include "core/InterruptSignals.h"
#include "exporter/ArchiveDeflate.h"
#include "exporter/ArchiveFileSource.h"

struct ExporterArchiveBZX::HeldEntry
{
	std::span<const uint8_t> bytes;  // the caller's, unchanged until the close
	DeflateAhead::Ticket ahead;  // deflated beforehand, when valid
	const DeflatedForm* form = nullptr;  // the one libzip gets; none: the bytes as they are
	zip_int64_t index = -1;
	// False once libzip has freed the entry's source: the entry was replaced
	// by a later one of its name, or never made it into the archive.
	bool live = true;
	size_t readOffset = 0;
};

namespace
{
std::string ErrorCodeText(int code)
{
	zip_error_t error;
	zip_error_init_with_code(&error, code);
	std::string text = zip_error_strerror(&error);
	zip_error_fini(&error);
	return text;
}

constexpr const char* kNotOpen = "the archive is not open";
constexpr const char* kAlreadyOpen = "the archive is already open";

// The marks libzip gives the deflate streams it makes at level 9: general
// purpose bits 1 and 2 say "maximum compression".
constexpr zip_uint16_t kMaximumCompressionFlags = 0x0002;
constexpr zip_uint16_t kCompressionFlagsMask = 0x0006;
// libzip marks an entry it stores after trying to deflate it as needing
// version 2.0 to extract; a stored entry keeps that mark.
constexpr zip_uint8_t kVersionNeededOfStoredEntries = 20;

// The source of one held entry: its deflate stream with the stream's sizes
// and CRC, so that libzip copies it as it is; otherwise the bytes
// themselves, which libzip stores or deflates by the entry's method.
zip_int64_t HeldEntrySource(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
	auto* held = static_cast<ExporterArchiveBZX::HeldEntry*>(userdata);
	const DeflatedForm::Kind kind = held->form != nullptr ? held->form->kind : DeflatedForm::Kind::Plain;
	const bool deflated = kind == DeflatedForm::Kind::Deflated;
	switch (command)
	{
	case ZIP_SOURCE_OPEN:
		held->readOffset = 0;
		return 0;
	case ZIP_SOURCE_READ:
	{
		const std::span<const uint8_t> bytes = deflated ? held->form->stream : held->bytes;
		const size_t count = std::min<size_t>(length, bytes.size() - held->readOffset);
		if (count != 0)
			std::memcpy(data, bytes.data() + held->readOffset, count);
		held->readOffset += count;
		return static_cast<zip_int64_t>(count);
	}
	case ZIP_SOURCE_CLOSE:
		return 0;
	case ZIP_SOURCE_STAT:
	{
		if (length < sizeof(zip_stat_t))
			return -1;
		auto* stat = static_cast<zip_stat_t*>(data);
		zip_stat_init(stat);
		stat->valid |= ZIP_STAT_SIZE;
		stat->size = held->bytes.size();
		if (deflated)
		{
			stat->valid |= ZIP_STAT_COMP_METHOD | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
			stat->comp_method = ZIP_CM_DEFLATE;
			stat->comp_size = held->form->stream.size();
			stat->crc = held->form->crc;
		}
		return sizeof(zip_stat_t);
	}
	case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
	{
		if (length < sizeof(zip_file_attributes_t))
			return -1;
		auto* attributes = static_cast<zip_file_attributes_t*>(data);
		if (deflated)
		{
			attributes->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
			attributes->general_purpose_bit_flags = kMaximumCompressionFlags;
			attributes->general_purpose_bit_mask = kCompressionFlagsMask;
		}
		else if (kind == DeflatedForm::Kind::Stored)
		{
			attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED;
			attributes->version_needed = kVersionNeededOfStoredEntries;
		}
		return 0;
	}
	case ZIP_SOURCE_ERROR:
	{
		// Only a command the source does not know fails.
		const int codes[2] = {ZIP_ER_OPNOTSUPP, 0};
		if (length < sizeof(codes))
			return -1;
		std::memcpy(data, codes, sizeof(codes));
		return sizeof(codes);
	}
	case ZIP_SOURCE_FREE:
		held->live = false;
		return 0;
	case ZIP_SOURCE_SUPPORTS:
		return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
		                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS,
		                                      ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
	default:
		return -1;
	}
}

int CancelWhenInterrupted(zip_t*, void*)
{
	return CaughtInterruptSignal() != 0 ? 1 : 0;
}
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
	zip_t* opened = OpenArchiveFile(path, ZIP_CREATE, errorCode);
	if (opened == nullptr)
	{
		SPDLOG_ERROR("Failed to create ZIP (BZX) file. Error: {}", ErrorCodeText(errorCode));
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
	zip_t* opened = OpenArchiveFile(path, ZIP_CHECKCONS, errorCode);
	if (opened == nullptr)
	{
		SPDLOG_ERROR("Failed to open ZIP (BZX) file. Error: {}", ErrorCodeText(errorCode));
		return false;
	}
	SPDLOG_INFO("Loaded ZIP (BZX) archive: {}", path);
	archive = opened;
	return true;
}

bool ExporterArchiveBZX::AddFile(const std::string& name, const void* data, size_t size)
{
	return AddFile(name, data, size, DeflateAhead::Ticket());
}

bool ExporterArchiveBZX::AddFile(const std::string& name, const void* data, size_t size,
                                 const DeflateAhead::Ticket& deflated)
{
	if (archive == nullptr)
	{
		SPDLOG_ERROR("Failed to add file to ZIP. Error: {}", kNotOpen);
		return false;
	}
	// The bytes stay the caller's: they are deflated and read when the
	// archive closes.
	auto held = std::make_unique<HeldEntry>();
	held->bytes = std::span<const uint8_t>(static_cast<const uint8_t*>(data), size);
	held->ahead = deflated;
	zip_source_t* source = zip_source_function(archive, HeldEntrySource, held.get());
	if (source == nullptr)
	{
		// libzip's own buffer source: the entry is then deflated at the close.
		held.reset();
		source = zip_source_buffer(archive, data, size, 0);
	}
	if (source == nullptr)
	{
		SPDLOG_ERROR("Failed to create ZIP source. Error: {}", zip_error_strerror(zip_get_error(archive)));
		return false;
	}
	const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
	if (index < 0)
	{
		SPDLOG_ERROR("Failed to add file to ZIP. Error: {}", zip_error_strerror(zip_get_error(archive)));
		zip_source_free(source);
		return false;
	}
	if (held != nullptr)
	{
		held->index = index;
		heldEntries.push_back(std::move(held));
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
	const bool closed = CloseLocked();
	if (!closed)
		std::printf("fail\n");
	// The run stops at the signal, written archive or not.
	if (const int signal = CaughtInterruptSignal())
		throw RunInterrupted(signal);
	return closed;
}

void ExporterArchiveBZX::Discard()
{
	std::lock_guard lock(mutex);
	if (archive == nullptr)
		return;
	zip_discard(archive);
	archive = nullptr;
	heldEntries.clear();
	closingRuns.clear();
}

bool ExporterArchiveBZX::PrepareHeldEntries()
{
	std::vector<HeldEntry*> rest;
	std::vector<std::span<const uint8_t>> restBytes;
	for (const auto& held : heldEntries)
	{
		if (!held->live)
			continue;
		if (held->ahead.Valid())
		{
			held->form = &held->ahead.Form();
			continue;
		}
		rest.push_back(held.get());
		restBytes.push_back(held->bytes);
	}
	closingRuns = DeflateArchiveEntries(restBytes, [] { return CaughtInterruptSignal() != 0; });
	for (size_t i = 0; i < rest.size(); i++)
		rest[i]->form = &closingRuns[i / kRunLength].forms[i % kRunLength];
	if (CaughtInterruptSignal() != 0)
		return false;
	for (const auto& held : heldEntries)
	{
		// An entry left to libzip's default method would be deflated even so;
		// should libzip refuse the change, it does just that.
		if (held->live && held->form != nullptr && held->form->kind == DeflatedForm::Kind::Stored)
			zip_set_file_compression(archive, static_cast<zip_uint64_t>(held->index), ZIP_CM_STORE, 0);
	}
	return true;
}

bool ExporterArchiveBZX::CloseLocked()
{
	bool closed = false;
	{
		const InterruptSignalScope signals;
		if (PrepareHeldEntries())
		{
			zip_register_cancel_callback_with_state(archive, CancelWhenInterrupted, nullptr, nullptr);
			closed = zip_close(archive) == 0;
			if (!closed)
				SPDLOG_ERROR("Failed to close ZIP (BZX) file. Error: {}", zip_error_strerror(zip_get_error(archive)));
		}
		else
		{
			SPDLOG_ERROR("Failed to close ZIP (BZX) file. Error: {}", ErrorCodeText(ZIP_ER_CANCELLED));
		}
		// A failed close leaves the handle open, and an interrupted one
		// leaves the earlier archive as it was; give the handle up so that
		// nothing closes it a second time.
		if (!closed)
			zip_discard(archive);
	}
	archive = nullptr;
	heldEntries.clear();
	closingRuns.clear();
	return closed;
}

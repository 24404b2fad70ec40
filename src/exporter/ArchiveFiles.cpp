/*
 * Routes resource files toward the main archive. In the extract-folder run mode each file is held
 * in the exporter state under its archive path, and its bytes are submitted at once to the
 * deflating worker kept there, so the archive only writes them at program end. In other modes the
 * bytes go straight to disk below "Extract/". ArchiveResourceSaved turns a saved resource's writer
 * stream into such a file, after checking each part of its path.
 */
#include "exporter/ArchiveFiles.h"

#include <memory>
#include <mutex>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/PathSafety.h"
#include "core/Stream.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/ArchivePaths.h"
#include "exporter/ExporterState.h"

void WriteArchiveFile(const std::string& path, std::vector<uint8_t> bytes)
{
	// The vector moves into one shared const buffer, so the same bytes can be both held and
	// submitted for deflating.
	WriteArchiveFile(path, std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
}

void WriteArchiveFile(const std::string& path, HeldFileBytes::Buffer bytes)
{
	// The check comes before either branch, so a path that leaves its folder neither enters the
	// held files nor reaches the disk.
	if (!PathStaysInsideItsFolder(path))
	{
		RAISE_ERROR(WarningType::InvalidAttributeValue,
		            FormatString("archive path '%s' leaves its folder", path.c_str()),
		            "Names that become paths may not be absolute or contain '..'.");
	}

	// Without a Globals singleton the file goes to disk, as in every mode other than the
	// extract-folder one.
	if (Globals::singleton != nullptr && Globals::singleton->runMode == ZFileMode::ExtractFolder)
	{
		ExporterState& state = ExporterState::Get();
		// One mutex guards both the held files and the deflating worker, which
		// ArchiveProgramFinish clears under the same lock.
		std::lock_guard lock(state.pendingArchiveFilesMutex);
		// Deflated beside the run, so that the archive only writes it.
		if (state.deflateAhead == nullptr)
			state.deflateAhead = std::make_unique<DeflateAhead>();
		DeflateAhead::Ticket deflated = state.deflateAhead->Submit(bytes);
		// insert_or_assign lets a later file of the same path replace the earlier bytes together
		// with their deflate ticket.
		state.pendingArchiveFiles.insert_or_assign(path, HeldFileBytes(std::move(bytes), std::move(deflated)));
		return;
	}

	const std::string target = "Extract/" + path;
	if (!WriteAllBytes(target, *bytes))
		RAISE_ERROR(WarningType::Always, FormatString("cannot write the file '%s'", target.c_str()), "");
}

void ArchiveResourceSaved(ZResource* res, BinaryStreamWriter* writer)
{
	// A resource without a name produces no file.
	if (res->GetName().empty())
		return;
	const std::string path = GetResourcePath(res, res->GetName());
	// Each name on its own, so that "/x" cannot hide behind the folder before it.
	if (!PathStaysInsideItsFolder(res->GetName()) ||
	    !PathStaysInsideItsFolder(res->parent->GetOutputName()) || !PathStaysInsideItsFolder(path))
	{
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, res->parent, res, res->GetRawDataIndex(),
		                     FormatString("archive path '%s' leaves its folder", path.c_str()),
		                     "The 'Name' and 'OutName' attributes may not be absolute or contain '..'.");
	}

	// When the writer's stream is not a MemoryStream, bytes stay empty and an empty file is still
	// written under the path.
	std::vector<uint8_t> bytes;
	if (const auto* stream = dynamic_cast<const MemoryStream*>(writer->GetStream().get()))
		bytes = stream->CopyBuffer();
	WriteArchiveFile(path, std::move(bytes));
}

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/Globals.h"
#include "core/RomImage.h"
#include "core/Stream.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "exporter/ArchiveFiles.h"
#include "exporter/CustomAssets.h"
#include "exporter/ExporterArchive.h"
#include "exporter/ExporterState.h"

namespace
{
// A decimal number as C reads it (blanks and a sign first, digits up to the
// first other character); no number, or one outside int32, gives 0.
uint16_t PortVersionPart(const std::string& piece)
{
	errno = 0;
	char* end = nullptr;
	const long long value = std::strtoll(piece.c_str(), &end, 10);
	if (end == piece.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
		return 0;
	return uint16_t(uint32_t(int32_t(value)) & 0xFFFF);
}

constexpr const char* kShieldLogoEdition = "gTitleMarvaShieldLogoYKTex";
constexpr const char* kShieldLogoCommon = "gTitleMarvaShieldLogoTex";

void WriteMainArchive(ExporterState& state, const std::vector<uint8_t>& portVersion)
{
	const Globals* globals = Globals::singleton;
	const RomImage* rom = globals->romImage.get();
	// The image was loaded when the run started; its word names the version.
	const uint32_t word = rom != nullptr ? rom->GetIdentificationWord() : 0;
	const bool ulvane = rom != nullptr && IsUlvaneRom(*rom);

	std::printf("Creating version file...\n");
	const std::vector<uint8_t> version = MakeVersionRecord(word);
	std::printf("Created version file.\n");

	std::printf("Generating BRX Archive...\n");
	const std::string archiveName = state.archiveFileName;
	auto archive = std::make_shared<ExporterArchiveBZX>(archiveName);
	state.mainArchive = archive;
	if (archive->CreateArchive(40000) != 0)
	{
		state.mainArchive.reset();
		RAISE_ERROR(WarningType::Always, FormatString("cannot create the archive '%s'", archiveName.c_str()), "");
	}

	// libzip reads every entry's bytes when the archive closes: the records
	// and the held files stay untouched until then.
	bool added = true;
	std::printf("Adding game version file.\n");
	added &= archive->AddFile("version", version.data(), version.size());
	std::printf("Adding portVersion file.\n");
	added &= archive->AddFile("portVersion", portVersion.data(), portVersion.size());
	for (const auto& [path, bytes] : state.pendingArchiveFiles)
	{
		std::string entryName = path;
		const size_t at = entryName.find(kShieldLogoEdition);
		if (at != std::string::npos && !ulvane)
			entryName.replace(at, std::char_traits<char>::length(kShieldLogoEdition), kShieldLogoCommon);
		added &= archive->AddFile(entryName, bytes.data(), bytes.size(), bytes.Deflated());
	}

	// What the run's deflating worker has left is done on all cores while
	// the close waits for it.
	if (state.deflateAhead != nullptr)
		state.deflateAhead->Finish();
	const bool closed = archive->Unload();
	state.mainArchive.reset();
	if (!added || !closed)
		RAISE_ERROR(WarningType::Always, FormatString("cannot write the archive '%s'", archiveName.c_str()), "");
}
}  // namespace

std::vector<uint8_t> MakePortVersionRecord(const std::string& portVersionText)
{
	uint16_t parts[3] = {0, 0, 0};
	const std::vector<std::string> pieces = SplitText(portVersionText, ".");
	if (pieces.size() == 3)
	{
		for (size_t i = 0; i < 3; i++)
			parts[i] = PortVersionPart(pieces[i]);
	}
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	writer.SetByteOrder(ByteOrder::Big);
	writer.WriteU8(1);
	for (uint16_t part : parts)
		writer.WriteU16(part);
	return stream->CopyBuffer();
}

std::vector<uint8_t> MakeVersionRecord(uint32_t romIdentificationWord)
{
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	writer.SetByteOrder(ByteOrder::Big);
	writer.WriteU8(1);
	writer.WriteU32(romIdentificationWord);
	return stream->CopyBuffer();
}

void ArchiveProgramFinish()
{
	ExporterState& state = ExporterState::Get();
	const std::vector<uint8_t> portVersion = MakePortVersionRecord(state.portVersionText);

	const Globals* globals = Globals::singleton;
	if (globals != nullptr && globals->runMode == ZFileMode::ExtractFolder)
		WriteMainArchive(state, portVersion);

	{
		std::lock_guard lock(state.pendingArchiveFilesMutex);
		state.pendingArchiveFiles.clear();
		state.deflateAhead.reset();
	}

	WriteCustomAssetsArchive(portVersion);
	// The "gbrx" archive is written last, as at exit, but here a failure can
	// still end the run with its status.
	CloseMainArchive();
}

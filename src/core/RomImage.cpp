/*
 * Loads a ROM image into named files. The bytes are first put into one byte order, then the
 * edition is identified by the big-endian word at 0x10. That edition's file list is read, and line
 * i of the list names the 16-byte file table entry i at the edition's table offset. Each entry's
 * data is decompressed, decoded as a multi-block archive, or copied, then stored under its name.
 * Bad entries are warned about and skipped, within per-file and total size caps, and GetFile later
 * returns copies by name.
 */
#include "core/RomImage.h"

#include <algorithm>
#include <array>
#include <span>

#include "builds/BuildVariant.h"
#include "core/ByteReaders.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/Yaz0.h"
#include "driver/Modes.h"

namespace
{
// An entry whose romStart and romEnd both hold this value has no data and is skipped without a
// warning.
constexpr uint32_t kNotPresent = 0xFFFFFFFF;
constexpr size_t kIdentificationOffset = 0x10;

// Each row holds the identification word, a display name, the file-list name and the file table
// offset. Several rows share one list and offset.
constexpr std::array<RomEdition, 21> kEditions = {{
	{0xEC7011B7, "N64 NTSC 1.0", "ntsc_kav.txt", 0x7430},
	{0xD43DA81F, "N64 NTSC 1.1", "ntsc_kav.txt", 0x7430},
	{0x693BA2AE, "N64 NTSC 1.2", "ntsc_12_kav.txt", 0x7960},
	{0xB044B569, "N64 PAL 1.0", "pal_kav.txt", 0x7950},
	{0xB2055FBD, "N64 PAL 1.1", "pal_kav.txt", 0x7950},
	{0xF611F4BA, "JP GameCube (YK Disk)", "gamecube.txt", 0x7170},
	{0xF7F52DB8, "GameCube (Collectors Edition Disk)", "gamecube.txt", 0x7170},
	{0xF43B45BA, "JP Ulvane", "gamecube.txt", 0x7170},
	{0xF034001A, "NTSC Ulvane", "gamecube.txt", 0x7170},
	{0xF3DD35BA, "NTSC GameCube", "gamecube.txt", 0x7170},
	{0x09465AC3, "PAL GameCube", "gamecube_pal.txt", 0x7170},
	{0x1D4136F3, "PAL Ulvane", "gamecube_pal.txt", 0x7170},
	{0x871E1C92, "GameCube Debug 1.0", "dbg.txt", 0x12F70},
	{0x87121EFE, "GameCube Debug 2.0", "dbg.txt", 0x12F70},
	{0x917D18F6, "GameCube YK-Debug", "dbg.txt", 0x12F70},
	{0xB1E1E07B, "Kav IQue", "ique.txt", 0xB7A0},
	{0x3D81FB3E, "TW IQue", "ique.txt", 0xB240},
	{0x5354631C, "VQ US 1.0", "vq.txt", 0x1A500},
	{0xDA6983E7, "VQ US 1.0", "vq.txt", 0x1A500},
	{0xB443EB08, "VQ US GC", "vq_gc.txt", 0x1AE90},
	{0x8473D0C1, "VQ JP GC", "vq_gc_jp.txt", 0x1AE90},
}};

bool IsMultiBlockPosition(size_t index)
{
	// Only these positions are decoded as multi-block archives, and only when the entry is stored
	// uncompressed and decoding is enabled.
	return (index >= 15 && index <= 20) || index == 22;
}

void WarnSkippedEntry(size_t index, const std::string& name, const char* why, uint32_t vromStart,
                      uint32_t vromEnd, uint32_t romStart, uint32_t romEnd)
{
	// Every skip warning carries the entry's four table words, so the entry can be found in the
	// image.
	REPORT_WARNING(WarningType::Always,
	               FormatString("file table entry %zu ('%s') skipped: %s", index, name.c_str(), why),
	               FormatString("vromStart 0x%08X, vromEnd 0x%08X, romStart 0x%08X, romEnd 0x%08X", vromStart,
	                            vromEnd, romStart, romEnd));
}
}  // namespace

const RomEdition* FindRomEdition(uint32_t identificationWord)
{
	// Linear search; the first row with the matching word wins.
	for (const RomEdition& edition : kEditions)
	{
		if (edition.identificationWord == identificationWord)
			return &edition;
	}
	return nullptr;
}

void NormaliseRomByteOrder(uint8_t* bytes, size_t length)
{
	if (length == 0)
		return;
	// The first byte selects the reordering. 0x37 swaps each byte pair, 0x40 reverses each group
	// of four, and any other value leaves the bytes as they are. A trailing partial pair or group
	// stays untouched. Example: 37 80 40 12 becomes 80 37 12 40.
	if (bytes[0] == 0x37)
	{
		for (size_t i = 0; i + 1 < length; i += 2)
			std::swap(bytes[i], bytes[i + 1]);
	}
	else if (bytes[0] == 0x40)
	{
		for (size_t i = 0; i + 3 < length; i += 4)
		{
			std::swap(bytes[i], bytes[i + 3]);
			std::swap(bytes[i + 1], bytes[i + 2]);
		}
	}
}

RomImage::RomImage(const std::filesystem::path& path)
{
	std::filesystem::path listFolder;
	// Without a settings object the folder stays empty, and the list name is then opened as given.
	if (Globals::singleton != nullptr)
		listFolder = Globals::singleton->fileListFolder;
	LoadFiles(path, listFolder, BuildVariant::RomDecodesMultiBlockFiles());
}

RomImage::RomImage(const std::filesystem::path& path, const std::filesystem::path& fileListFolder,
                   bool decodeMultiBlockFiles)
{
	LoadFiles(path, fileListFolder, decodeMultiBlockFiles);
}

void RomImage::LoadFiles(const std::filesystem::path& path, const std::filesystem::path& fileListFolder,
                         bool decodeMultiBlockFiles)
{
	// Checked first because ReadAllBytes quietly returns empty for a file it cannot open.
	if (!FileOpensForReading(path))
	{
		RAISE_ERROR(WarningType::Always, FormatString("cannot read the ROM image '%s'", path.string().c_str()),
		            "");
	}
	romBytes = ReadAllBytes(path);
	// Runs before the identification word is read, so all three byte orders identify the same
	// edition.
	NormaliseRomByteOrder(romBytes.data(), romBytes.size());

	// Without a known version there is no file table to trust.
	if (romBytes.size() < kIdentificationOffset + 4)
	{
		RAISE_ERROR(WarningType::Always,
		            FormatString("ROM image '%s' holds %zu bytes, too few for its identification word",
		                         path.string().c_str(), romBytes.size()),
		            "");
	}
	const uint32_t word = ReadUInt32BE(romBytes, kIdentificationOffset);
	edition = FindRomEdition(word);
	if (edition == nullptr)
	{
		RAISE_ERROR(WarningType::Always,
		            FormatString("ROM image '%s' has the unknown identification word 0x%08X",
		                         path.string().c_str(), word),
		            "");
	}

	const std::string folderText = fileListFolder.string();
	// An empty folder leaves the list name bare; otherwise the folder and name are joined with
	// '/'.
	const std::string listPath = folderText.empty()
	                                 ? std::string(edition->fileListName)
	                                 : FormatString("%s/%s", folderText.c_str(), edition->fileListName);
	if (!FileOpensForReading(listPath))
	{
		RAISE_ERROR(WarningType::Always, FormatString("cannot read the file list '%s'", listPath.c_str()), "");
	}
	const std::vector<uint8_t> listBytes = ReadAllBytes(listPath);
	const std::vector<std::string> lines =
		SplitText(std::string(listBytes.begin(), listBytes.end()), "\n");

	const std::span<const uint8_t> image(romBytes);
	uint64_t storedTotal = 0;
	for (size_t i = 0; i < lines.size(); i++)
	{
		// Removing "\r" lets a list with CRLF line endings name the same files.
		const std::string name = RemoveAll(lines[i], "\r");
		// Computed in 64 bits. Example: with a table offset of 0x1000, entry 3 starts at 0x1000 +
		// 48 = 0x1030.
		const uint64_t entryOffset = uint64_t(edition->dmaTableOffset) + 16 * uint64_t(i);
		if (!DataHasRange(image.size(), int64_t(entryOffset), 16))
		{
			REPORT_WARNING(WarningType::Always,
			               FormatString("file table entry %zu ('%s') lies past the end of the ROM image", i,
			                            name.c_str()),
			               FormatString("this and the %zu names after it are skipped", lines.size() - i - 1));
			// Later entries lie further on, so the walk stops at the first entry past the end.
			break;
		}
		const uint32_t vromStart = ReadUInt32BE(image, int64_t(entryOffset));
		const uint32_t vromEnd = ReadUInt32BE(image, int64_t(entryOffset + 4));
		const uint32_t romStart = ReadUInt32BE(image, int64_t(entryOffset + 8));
		const uint32_t romEnd = ReadUInt32BE(image, int64_t(entryOffset + 12));

		if (romStart == kNotPresent && romEnd == kNotPresent)
			continue;

		if (vromEnd < vromStart)
		{
			WarnSkippedEntry(i, name, "its end lies before its start", vromStart, vromEnd, romStart, romEnd);
			continue;
		}
		// The virtual range gives the decoded size; 64-bit arithmetic keeps the subtraction exact.
		const uint64_t size = uint64_t(vromEnd) - vromStart;
		if (size > kMaxFileSize)
		{
			WarnSkippedEntry(i, name, "its size is above 64 MiB", vromStart, vromEnd, romStart, romEnd);
			continue;
		}
		// A nonzero romEnd marks data stored compressed between romStart and romEnd. Zero means
		// the data is stored as is, with the length of the virtual range.
		const bool compressed = romEnd != 0;
		if (compressed && romEnd < romStart)
		{
			WarnSkippedEntry(i, name, "its end lies before its start", vromStart, vromEnd, romStart, romEnd);
			continue;
		}
		const uint64_t storedSize = compressed ? uint64_t(romEnd) - romStart : size;
		// Checked before subspan, which needs the range to lie inside the image.
		if (!DataHasRange(image.size(), int64_t(romStart), storedSize))
		{
			WarnSkippedEntry(i, name, "its data lies outside the ROM image", vromStart, vromEnd, romStart,
			                 romEnd);
			continue;
		}
		const std::span<const uint8_t> stored = image.subspan(romStart, size_t(storedSize));

		const bool multiBlock = !compressed && decodeMultiBlockFiles && IsMultiBlockPosition(i);
		// The bytes this entry will keep: the decoded size, the fixed multi-block buffer, or the
		// stored bytes.
		const uint64_t keptSize = compressed ? size : multiBlock ? kMultiBlockBufferSize : storedSize;
		const auto previous = files.find(name);
		// A repeated name replaces its earlier file, so the earlier size comes out of the total.
		// Example: a total of 10 MiB with an earlier copy of 2 MiB and a new one of 3 MiB checks
		// 11 MiB against the cap.
		const uint64_t replacedSize = previous == files.end() ? 0 : previous->second.size();
		if (storedTotal - replacedSize + keptSize > kMaxStoredTotal)
		{
			WarnSkippedEntry(i, name, "with the files before it, the stored total passes 71 MiB", vromStart,
			                 vromEnd, romStart, romEnd);
			continue;
		}
		// Called only after decoding succeeds, so a failed entry leaves an earlier file of that
		// name and the running total unchanged.
		const auto keep = [&](std::vector<uint8_t> bytes)
		{
			storedTotal = storedTotal - replacedSize + bytes.size();
			files[name] = std::move(bytes);
		};

		if (compressed)
		{
			// The output buffer is zero-filled to the virtual size, so any part that is not
			// decoded reads as zeros.
			std::vector<uint8_t> decoded(size_t(size), 0);
			Yaz0Error error = Yaz0Error::None;
			const uint32_t written = Yaz0Decode(stored, decoded, uint32_t(size), &error);
			if (error != Yaz0Error::None)
			{
				WarnSkippedEntry(i, name, Yaz0ErrorText(error), vromStart, vromEnd, romStart, romEnd);
				continue;
			}
			// Data without the Yaz0 magic decodes to nothing: the file keeps its
			// size in zeros, which is worth a word.
			if (written == 0 && size != 0)
			{
				REPORT_WARNING(WarningType::Always,
				               FormatString("file table entry %zu ('%s') is marked compressed but has no Yaz0 "
				                            "header; stored as %u zero bytes",
				                            i, name.c_str(), uint32_t(size)),
				               FormatString("vromStart 0x%08X, vromEnd 0x%08X, romStart 0x%08X, romEnd 0x%08X",
				                            vromStart, vromEnd, romStart, romEnd));
			}
			keep(std::move(decoded));
		}
		else if (multiBlock)
		{
			// A multi-block file always keeps the full fixed-size buffer, whatever length it
			// decodes to.
			std::vector<uint8_t> decoded(kMultiBlockBufferSize, 0);
			Yaz0Error error = Yaz0Error::None;
			Yaz0DecodeArchive(stored, decoded, &error);
			if (error != Yaz0Error::None)
			{
				WarnSkippedEntry(i, name, Yaz0ErrorText(error), vromStart, vromEnd, romStart, romEnd);
				continue;
			}
			keep(std::move(decoded));
		}
		else
		{
			keep(std::vector<uint8_t>(stored.begin(), stored.end()));
		}
	}
}

std::vector<uint8_t> RomImage::GetFile(const std::string& name) const
{
	// Returns a copy. An unknown name gives an empty vector, which looks the same as an empty
	// file.
	const auto found = files.find(name);
	if (found == files.end())
		return {};
	return found->second;
}

uint32_t RomImage::GetIdentificationWord() const
{
	return edition->identificationWord;
}

bool IsUlvaneRom(const RomImage& rom)
{
	// Reads the word from the bytes again instead of using the stored edition, and gives false for
	// an image too short to hold it.
	if (rom.romBytes.size() < kIdentificationOffset + 4)
		return false;
	switch (ReadUInt32BE(rom.romBytes, kIdentificationOffset))
	{
	// True only for these four words, each of which also appears in the edition table.
	case 0x1D4136F3:
	case 0x917D18F6:
	case 0xF034001A:
	case 0xF43B45BA:
		return true;
	default:
		return false;
	}
}

std::shared_ptr<RomImage> CreateRomImage(const std::string& baseromPath)
{
	// The one-argument constructor takes the list folder from the singleton and the decoding
	// choice from the build variant. The shared_ptr binds the deleter here, where RomImage is
	// complete.
	return std::make_shared<RomImage>(baseromPath);
}

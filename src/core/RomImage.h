#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One known version of the game: the list file naming its file-table entries
// and where that table lies in the image.
struct RomEdition
{
	uint32_t identificationWord;
	const char* name;
	const char* fileListName;
	int32_t dmaTableOffset;
};

// The row of the version table for an identification word, or null.
const RomEdition* FindRomEdition(uint32_t identificationWord);

// Brings an image into big-endian order, decided by its first byte: 0x37
// swaps every 16-bit pair, 0x40 reverses every 32-bit word, anything else is
// left alone. Trailing bytes that fill no whole pair or word stay as they are.
void NormaliseRomByteOrder(uint8_t* bytes, size_t length);

// The ROM image of mode "ed": the whole image in big-endian order and every
// file of its file table, decompressed, under the name its list file gives.
// Complete when constructed; never changes afterwards.
class RomImage
{
public:
	// Reads the list file from Globals' "-fl" folder (empty: the current
	// folder); multi-block archives are decoded when the build asks for it.
	explicit RomImage(const std::filesystem::path& path);
	RomImage(const std::filesystem::path& path, const std::filesystem::path& fileListFolder,
	         bool decodeMultiBlockFiles);

	// A copy of the named file's bytes; empty for a name that is not stored.
	std::vector<uint8_t> GetFile(const std::string& name) const;

	// The big-endian word at 0x10 that identified the version.
	uint32_t GetIdentificationWord() const;
	const RomEdition& GetEdition() const { return *edition; }

	std::vector<uint8_t> romBytes;
	std::map<std::string, std::vector<uint8_t>> files;

	// Files at these list positions, when stored uncompressed, are archives of
	// separately compressed blocks decoded into a buffer of this size.
	static constexpr size_t kMultiBlockBufferSize = 0x100000;
	// Larger decompressed sizes come only from a damaged table.
	static constexpr uint64_t kMaxFileSize = 64ull << 20;
	// All stored files together: the whole virtual ROM space plus the seven
	// multi-block buffers. Only a table whose entries share their data can
	// claim more, and it must not make the reader allocate gigabytes.
	static constexpr uint64_t kMaxStoredTotal = kMaxFileSize + 7 * kMultiBlockBufferSize;

private:
	const RomEdition* edition = nullptr;

	void LoadFiles(const std::filesystem::path& path, const std::filesystem::path& fileListFolder,
	               bool decodeMultiBlockFiles);
};

// The alternative-edition versions, whose scenes go to their own folder.
bool IsUlvaneRom(const RomImage& rom);

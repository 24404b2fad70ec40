#include <algorithm>
#include <fstream>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/RomImage.h"
#include "core/StringHelpers.h"

std::vector<uint8_t> Globals::ReadBinaryFile(const std::string& name) const
{
	if (runMode != ZFileMode::ExtractFolder)
		return ReadAllBytes(name);

	// Descriptions name ROM files as paths below "baserom/"; the ROM image
	// knows them by the bare name.
	std::string romName = name;
	if (TextContains(romName, "baserom/"))
		romName = SplitText(romName, "baserom/").at(1);
	if (romImage == nullptr)
		return {};
	return romImage->GetFile(romName);
}

std::string ReadTextFile(const std::filesystem::path& path)
{
	const std::vector<uint8_t> bytes = ReadAllBytes(path);
	const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
	return std::string(bytes.begin(), end);
}

bool WriteBufferToFile(const std::filesystem::path& path, const uint8_t* data, size_t length)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	if (!file)
		return false;
	file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
	return static_cast<bool>(file);
}

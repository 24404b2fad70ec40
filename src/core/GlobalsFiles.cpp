#include <algorithm>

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

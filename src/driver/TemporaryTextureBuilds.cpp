// Temporary: stands in for the texture and background build modes until the
// texture code provides them; that code replaces this file.
#include <stdexcept>

#include "driver/Modes.h"

void BuildTextureSource(const std::filesystem::path&, TextureType, const std::filesystem::path&)
{
	throw std::runtime_error("Error: mode 'btex' is not built yet\n");
}

void BuildBackgroundSource(const std::filesystem::path&, const std::filesystem::path&)
{
	throw std::runtime_error("Error: mode 'bren' is not built yet\n");
}

TextureType TextureTypeFromWord(const std::string&)
{
	throw std::runtime_error("Error: option '-tt' is not built yet\n");
}

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "driver/Modes.h"
#include "resources/ZBackground.h"
#include "resources/ZTexture.h"

void Globals::WriteTextureSourceFromPng(const std::filesystem::path& pngPath, TextureType format,
                                        const std::filesystem::path& outputPath)
{
	ZTexture texture(nullptr);
	if (TextContains(PathStem(outputPath), "u32"))
		texture.SetAlignedTo8(false);

	texture.InitFromPngFile(pngPath, format);
	const std::string body = texture.RenderBody();

	// The output was asked for: a file that cannot be written (its folder
	// missing, say) must not pass for success.
	if (!WriteBufferToFile(outputPath, reinterpret_cast<const uint8_t*>(body.data()), body.size()))
		RAISE_ERROR(WarningType::Always, FormatString("could not write file '%s'", outputPath.string().c_str()), "");
}

void BuildTextureSource(const std::filesystem::path& inputPath, TextureType format,
                        const std::filesystem::path& outputPath)
{
	Globals::singleton->WriteTextureSourceFromPng(inputPath, format, outputPath);
}

void BuildBackgroundSource(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath)
{
	// An unreadable input would otherwise become a blank screen that passes
	// every check once the JPEG warnings are lowered.
	if (!FileOpensForReading(inputPath))
		RAISE_INPUT_ERROR(WarningType::InvalidJPEG, FormatString("could not open file '%s'", inputPath.string().c_str()),
		                  "");

	ZBackground background(nullptr);
	background.LoadJpegFile(inputPath);
	const std::string body = background.RenderBody();
	if (!WriteTextFile(outputPath, body))
		RAISE_ERROR(WarningType::Always, FormatString("could not write file '%s'", outputPath.string().c_str()), "");
}

TextureType TextureTypeFromWord(const std::string& word)
{
	return ZTexture::GetTextureTypeFromString(word);
}

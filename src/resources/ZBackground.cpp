/*
 * Reads a full-screen JPEG out of a segment file and declares it as a u64 array whose size is the
 * screen buffer's, not the picture's. ParseRawData copies the bytes from the resource's offset
 * through the first FF D9 marker, unless another background of the same file has already read that
 * offset, in which case it shares that one's Picture. RenderBody fills the shared Picture's text
 * only once, and EmitSource skips copying it again when the declaration at the offset already
 * holds it. LoadJpegFile and CheckValidJpeg serve the background build mode: they pad a whole file
 * and report each way it departs from the layout the game expects.
 */
#include "resources/ZBackground.h"

#include <algorithm>

#include "core/ByteReaders.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
constexpr uint32_t kJpegStartAndApp0 = 0xFFD8FFE0;
constexpr uint16_t kJpegEndOfImage = 0xFFD9;
constexpr uint16_t kJpegQuantisationTable = 0xFFDB;
}  // namespace

ZBackground::ZBackground(ZFile* nParent) : ZResource(nParent)
{
}

ZBackground::~ZBackground() = default;

const std::vector<uint8_t>& ZBackground::GetJpegData() const
{
	// Returned by reference when no picture is held, so callers get a lasting empty vector.
	static const std::vector<uint8_t> none;
	return picture != nullptr ? picture->bytes : none;
}

const ZBackground* ZBackground::FindReaderOfSameOffset() const
{
	// Every later background at the offset shares the first reader's picture,
	// so the first resource there is nearly always the one.
	const auto* first = dynamic_cast<const ZBackground*>(parent->FindResource(rawDataIndex));
	if (first != nullptr && first != this && first->picture != nullptr)
		return first;
	// The first resource at the offset is this one, not a background, or has no picture yet, so
	// every resource at the offset is scanned and the first with a picture is taken.
	for (ZResource* resource : parent->FindResources(rawDataIndex))
	{
		const auto* other = dynamic_cast<const ZBackground*>(resource);
		if (other != nullptr && other != this && other->picture != nullptr)
			return other;
	}
	return nullptr;
}

void ZBackground::ParseRawData()
{
	// Cleared first, so a parse that returns early or raises an error never keeps an earlier
	// picture.
	picture.reset();
	if (parent == nullptr)
		return;

	// A file's data never changes, so the same offset holds the same picture.
	if (const ZBackground* reader = FindReaderOfSameOffset())
	{
		picture = reader->picture;
		return;
	}

	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Everything from the offset through the first end-of-image marker.
	for (size_t i = rawDataIndex; i + 1 < data.size(); i++)
	{
		// Bytes are paired big-endian: FF at i and D9 at i + 1 give 0xFFD9, and the copy ends at i
		// + 2 so the marker itself is kept.
		if (((data[i] << 8) | data[i + 1]) == kJpegEndOfImage)
		{
			picture = std::make_shared<Picture>();
			picture->bytes.assign(data.begin() + rawDataIndex, data.begin() + i + 2);
			return;
		}
	}
	// When no marker is found, no picture is set.
	RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, parent, this, rawDataIndex,
	                     "the JPEG data runs to the end of the file without an end-of-image marker (FF D9)",
	                     FormatString("The file holds 0x%zX bytes.", data.size()));
}

DeclarationRecord* ZBackground::AddOwnDeclaration(const std::string& prefix, [[maybe_unused]] const std::string& body)
{
	if (parent == nullptr)
		return nullptr;

	const IncludeFileNames names = MakeIncludeFileNames(prefix);
	const std::string includePath = FormatString("%s.%s.inc.c", names.includeBase.c_str(), "jpg");

	// The declared size is RawSize(), the screen buffer's size, so the array is the same size
	// whatever the picture's length.
	DeclarationRecord* record =
		parent->AddIncludeArrayDeclaration(rawDataIndex, includePath, RawSize(), "u64", names.declName, 0);
	if (record == nullptr)
		return nullptr;
	// With u64 words the count is RawSize() / 8 = width * height / 4; for example 320 by 240 gives
	// 153600 bytes, or 19200 words, the value of the expression.
	if (Globals::singleton->config.useScreenWidthHeightConstants)
	{
		record->arrayItemCountText = "SCREEN_WIDTH * SCREEN_HEIGHT / 4";
		record->forceArrayCount = true;
	}
	record->staticMode = staticMode;
	return record;
}

std::string ZBackground::RenderBody()
{
	// With no picture, the text is only the indentation and a newline.
	if (picture == nullptr)
		return WordsText({});
	// Every text starts with its indentation, so an empty one is not made yet.
	if (picture->body.empty())
		picture->body = WordsText(picture->bytes);
	return picture->body;
}

void ZBackground::EmitSource(const std::string& prefix)
{
	// Backgrounds sharing a picture share its record too: once the record
	// holds the picture's text, every later entry would only copy the same
	// megabytes into it again. Comparing costs no more than one such copy.
	if (picture != nullptr && !picture->body.empty() && parent != nullptr)
	{
		DeclarationRecord* record = parent->FindDeclaration(rawDataIndex);
		// Placeholder records, or records with other text, take the normal path below; a match
		// only has its static mode refreshed.
		if (record != nullptr && !record->isPlaceholder && record->body == picture->body)
		{
			record->staticMode = staticMode;
			return;
		}
	}
	ZResource::EmitSource(prefix);
}

std::string ZBackground::WordsText(const std::vector<uint8_t>& jpegData)
{
	std::string body = "    ";
	const size_t words = jpegData.size() / 8;
	// Each word prints as 20 characters and each line break as 5, so the estimate above that is
	// enough: 16 words reserve 16*21 + 2*5 + 8 = 354.
	body.reserve(words * 21 + words / 8 * 5 + 8);
	for (size_t i = 0; i < words; i++)
	{
		// Big-endian, so bytes 01 02 … 08 print as 0x0102030405060708, in the order they appear in
		// the file.
		const unsigned long long word = ReadUInt64BE(jpegData, static_cast<int64_t>(i * 8));
		body += FormatString("0x%016llX, ", word);
		// After every eighth word a line ends and the next line's indentation starts.
		if (i % 8 == 7)
			body += "\n    ";
	}
	body += "\n";
	return body;
}

std::string ZBackground::MakeDefaultName(const std::string& prefix) const
{
	// For example, prefix "x" at offset 0x1A40 gives "xBackground_001A40".
	return FormatString("%sBackground_%06X", prefix.c_str(), rawDataIndex);
}

void ZBackground::SaveExternal([[maybe_unused]] const std::filesystem::path& outFolder)
{
}

bool ZBackground::HasExternalFile() const
{
	return true;
}

std::string ZBackground::GetSourceTypeName() const
{
	return "u64";
}

ZResourceType ZBackground::GetResourceType() const
{
	return ZResourceType::Background;
}

std::string ZBackground::ExternalFileSuffix() const
{
	return "jpg";
}

size_t ZBackground::RawSize() const
{
	// The configuration refuses sizes that are not positive or too large, so
	// this cannot wrap.
	const ConfigSettings& config = Globals::singleton->config;
	// Width times height times two: 320 by 240 gives 153600.
	return static_cast<size_t>(static_cast<uint32_t>(config.screenWidth) * static_cast<uint32_t>(config.screenHeight) * 2u);
}

DeclAlign ZBackground::DeclAlignment() const
{
	return DeclAlign::Align8;
}

void ZBackground::LoadJpegFile(const std::filesystem::path& jpegPath)
{
	picture = std::make_shared<Picture>();
	picture->bytes = ReadAllBytes(jpegPath);
	// Shorter files are padded with zeros up to RawSize(); longer ones keep their length, and the
	// last check below reports them.
	if (picture->bytes.size() < RawSize())
		picture->bytes.resize(RawSize(), 0);
	CheckValidJpeg(jpegPath.string());
}

// Every check only warns, so one run reports each failed check.
void ZBackground::CheckValidJpeg(const std::string& filename)
{
	const std::string& fileName = filename.empty() ? GetOutName() : filename;
	const std::vector<uint8_t>& data = GetJpegData();
	// Short data fails the checks whose bytes it lacks; nothing past it is read.
	if (!DataHasRange(data.size(), 0, 4) || ReadUInt32BE(data, 0) != kJpegStartAndApp0)
		REPORT_INPUT_WARNING(WarningType::InvalidJPEG,
		                     FormatString("missing jpeg marker at beginning of file: '%s'", fileName.c_str()),
		                     "The game will skip this jpeg.");

	static const uint8_t jfif[5] = {'J', 'F', 'I', 'F', 0};
	if (!DataHasRange(data.size(), 6, 5) || !std::equal(jfif, jfif + 5, data.begin() + 6))
	{
		std::string found;
		// Shows up to five bytes from offset 6, stopping at a zero byte or the end of the data.
		for (size_t i = 6; i < 11 && i < data.size() && data[i] != 0; i++)
			found += static_cast<char>(data[i]);
		REPORT_INPUT_WARNING(
			WarningType::InvalidJPEG, "missing 'JFIF' identifier",
			FormatString("This image may be corrupted, or not a jpeg. The identifier found was: '%s'", found.c_str()));
	}

	// Missing bytes count as zero, so short data reports version 0.00.
	const unsigned major = DataHasRange(data.size(), 11, 1) ? data[11] : 0;
	const unsigned minor = DataHasRange(data.size(), 12, 1) ? data[12] : 0;
	if (major != 1 || minor != 1)
		REPORT_INPUT_WARNING(WarningType::InvalidJPEG, FormatString("wrong JFIF version '%i.%02i'", major, minor),
		                     "The expected version is '1.01'. The game may be unable to decode this image correctly.");

	// After the marker at 0, a minimal 16-byte APP0 segment starts at offset 4 and ends at 19, so
	// the next marker should begin at 20.
	if (!DataHasRange(data.size(), 20, 2) || ReadUInt16BE(data, 20) != kJpegQuantisationTable)
		REPORT_INPUT_WARNING(WarningType::InvalidJPEG, "there seems to be extra data before the image data in this file",
		                     "The game may not be able to decode this image correctly.");

	if (RawSize() < data.size())
		REPORT_INPUT_WARNING(
			WarningType::InvalidJPEG, "the image is bigger than the screen buffer",
			FormatString("Image size: %zu bytes\nScreen buffer size: %zu bytes", data.size(), RawSize()));
}

/*
 * Describes an image at an offset of the file, whose size and format come from XML attributes.
 * ParseRawData decodes the pixels into image, and AddOwnDeclaration declares an include of the
 * pixel file as a u64 array, or a u32 array when the offset is not 8-aligned. A colour-indexed
 * texture gets a palette texture: DeclareReferences finds or creates one in the same file at
 * "TlutOffset", while ParseRawDataLate builds one from the file named by "ExternalTlut" and owns
 * it. InitFromPngFile instead fills n64Data from a PNG, packed in the chosen format.
 */
#include "resources/ZTexture.h"

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "resources/TextureFormats.h"

ZTexture::ZTexture(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
	AddRequiredAttribute("Width");
	AddRequiredAttribute("Height");
	AddRequiredAttribute("Format");
	AddOptionalAttribute("TlutOffset");
	AddOptionalAttribute("ExternalTlut");
	AddOptionalAttribute("ExternalTlutOffset");
	AddOptionalAttribute("SplitTlut");
	AddOptionalAttribute("AddedByScript");
}

ZTexture::~ZTexture() = default;

// Maps a format word to a TextureType. "rgb5a1" gives Rgba16 with a deprecation warning, and an
// unknown word gives Invalid after a warning, which ParseXML then raises as an error.
TextureType ZTexture::GetTextureTypeFromString(const std::string& word)
{
	// An older name of rgba16, still read.
	if (word == "rgb5a1")
	{
		REPORT_WARNING(WarningType::Deprecated, "the texture format 'rgb5a1' is currently deprecated",
		               "It will be removed in a future version. Use the format 'rgba16' instead.");
		return TextureType::Rgba16;
	}
	const TextureType format = TextureFormatFromWord(word);
	if (format == TextureType::Invalid)
		REPORT_WARNING(WarningType::InvalidAttributeValue, "invalid value found for 'Type' attribute",
		               "Defaulting to ''.");
	return format;
}

void ZTexture::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);

	const std::string& widthText = GetAttributeValue("Width");
	// Both sizes must be plain decimal digits, since they are converted with base 10 below.
	if (!IsAllDigits(widthText))
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     FormatString("value of 'Width' attribute has non-decimal digits: '%s'", widthText.c_str()),
		                     "");
	const std::string& heightText = GetAttributeValue("Height");
	if (!IsAllDigits(heightText))
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     FormatString("value of 'Height' attribute has non-decimal digits: '%s'", heightText.c_str()),
		                     "");

	if (IsAttributeGiven("SplitTlut") && !IsAttributeGiven("ExternalTlut"))
		REPORT_RESOURCE_WARNING(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                        "SplitTlut set without using an external tlut", "");

	const std::string& splitText = GetAttributeValue("SplitTlut");
	if (!splitText.empty())
	{
		bool value = false;
		// ToBool accepts the values the error message lists; an empty SplitTlut leaves
		// splitPalette as it was.
		if (!tinyxml2::XMLUtil::ToBool(splitText.c_str(), &value))
			RAISE_RESOURCE_ERROR(
				WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
				FormatString("Invalid value passed to SplitTlut: '%s'. Valid values are true, false, 1, 0", splitText.c_str()),
				"");
		splitPalette = value;
	}

	pixelWidth = static_cast<uint32_t>(TextToUnsigned(widthText, 10));
	pixelHeight = static_cast<uint32_t>(TextToUnsigned(heightText, 10));

	texFormat = GetTextureTypeFromString(GetAttributeValue("Format"));
	if (texFormat == TextureType::Invalid)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "invalid value found for 'Format' attribute", "");

	if (IsAttributeGiven("TlutOffset"))
	{
		if (!IsColorIndexed())
			RAISE_RESOURCE_ERROR(WarningType::InvalidXML, parent, this, rawDataIndex,
			                     "'TlutOffset' declared in non color-indexed (ci4 or ci8) texture", "");
		// The palette offset is read as hexadecimal, so "1A0" gives 0x1A0.
		paletteOffset = static_cast<uint32_t>(TextToUnsigned(GetAttributeValue("TlutOffset"), 16));
	}
}

void ZTexture::ParseRawData()
{
	// This step can only clear alignedTo8, which picks both the u64 or u32 element type and the
	// include file name.
	if (rawDataIndex % 8 != 0)
		alignedTo8 = false;

	if (texFormat == TextureType::Invalid)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     "Invalid texture format", "");
	if (parent == nullptr)
		return;

	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// A 4-bit texture with an odd pixel count reads one byte past its raw size.
	const uint64_t size = TextureDataSize(texFormat, pixelWidth, pixelHeight);
	// The whole decoded span must lie inside the data; otherwise the pixels are released and the
	// texture is skipped with a warning.
	if (!DataHasRange(data.size(), rawDataIndex, size))
	{
		// A size too large for 64 bits is reported as the largest there is.
		const uint64_t end = size > UINT64_MAX - rawDataIndex ? UINT64_MAX : rawDataIndex + size;
		image.ReleasePixels();
		REPORT_RESOURCE_WARNING(
			WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
			FormatString("Texture at 0x%06X requires %zu bytes but only %zu available (dimensions: %dx%d). Skipping.",
		                 rawDataIndex, static_cast<size_t>(end), data.size(), static_cast<int>(pixelWidth),
		                 static_cast<int>(pixelHeight)),
			"");
		return;
	}

	// Decodes straight from the file bytes at the offset; the range check above keeps the read
	// within the data.
	DecodeTexturePixels(texFormat, data.data() + rawDataIndex, pixelWidth, pixelHeight, image);
}

void ZTexture::DeclareReferences(const std::string& prefix)
{
	// 0xFFFFFFFF means there is no palette offset, so there is nothing to look up.
	if (paletteOffset == 0xFFFFFFFF || parent == nullptr)
		return;

	ZTexture* found = parent->FindTexture(paletteOffset);
	if (found != nullptr)
		found->isPalette = true;
	else
	{
		// A new palette is a square of Rgba16 colours: 4x4 gives the 16 entries of ci4, and every
		// other format gets 16x16, which is 256 entries.
		const uint32_t side = texFormat == TextureType::Ci4 ? 4 : 16;
		auto made = std::make_unique<ZTexture>(parent);
		made->InitFromFileData(paletteOffset, side, side, TextureType::Rgba16, true);
		found = made.get();
		// The file takes ownership before the palette is declared; found still points to the
		// object the file now owns.
		parent->AddTexture(paletteOffset, std::move(made));
		found->AddOwnDeclaration(prefix, "");
	}
	// palette is set even when AttachPalette below declines, as it does for a texture that is not
	// colour-indexed.
	palette = found;
	AttachPalette(found);
}

void ZTexture::AttachPalette(ZTexture* nTlut)
{
	if (nTlut == nullptr || !IsColorIndexed() || !nTlut->isPalette)
		return;

	palette = nTlut;
	// A palette this texture owns from ParseRawDataLate is freed once a different one replaces it.
	if (ownedPalette && ownedPalette.get() != nTlut)
		ownedPalette.reset();
	// A texture skipped for missing data has no picture to colour.
	if (image.IsColorIndexed())
		image.CopyPaletteFrom(nTlut->image, splitPalette ? 128 : 0);
}

void ZTexture::ParseRawDataLate()
{
	if (!IsAttributeGiven("ExternalTlut") || parent == nullptr)
		return;

	const std::string& externalName = GetAttributeValue("ExternalTlut");
	Globals* globals = Globals::singleton;
	std::vector<ZFile*> files;
	// The candidate files are every parsed file when global lists are in use, and otherwise only
	// the files of this file's worker; an unknown worker leaves no candidates.
	if (globals->useGlobalLists)
		files = globals->parsedFiles;
	else if (auto record = globals->workerRecords.find(parent->workerId); record != globals->workerRecords.end())
		files = record->second->files;

	for (ZFile* file : files)
	{
		if (file->GetInputFileName() != externalName)
			continue;

		// The offset is read as hexadecimal and defaults to 0, with a warning, when not given.
		uint32_t offset = 0;
		if (IsAttributeGiven("ExternalTlutOffset"))
			offset = static_cast<uint32_t>(TextToUnsigned(GetAttributeValue("ExternalTlutOffset"), 16));
		else
			REPORT_RESOURCE_WARNING(WarningType::MissingOffsets, parent, this, rawDataIndex,
			                        "No ExternalTlutOffset Given. Assuming offset of 0x0", "");

		// When several files or textures match, each is tried in turn, and the last one adopted
		// becomes the palette.
		for (ZResource* resource : file->FindResources(offset))
		{
			// Only a texture gives a palette its size.
			auto* source = dynamic_cast<ZTexture*>(resource);
			if (source == nullptr)
				continue;
			// A new Rgba16 palette is built in the external file with the size of the texture
			// found there. It is kept only if AttachPalette adopted it; otherwise it is destroyed
			// at the end of this loop step.
			auto made = std::make_unique<ZTexture>(file);
			made->InitFromFileData(offset, source->GetPixelWidth(), source->GetPixelHeight(),
			                       TextureType::Rgba16, true);
			ZTexture* madePointer = made.get();
			AttachPalette(madePointer);
			if (palette == madePointer)
				ownedPalette = std::move(made);
		}
	}
}

DeclarationRecord* ZTexture::AddOwnDeclaration(const std::string& prefix, [[maybe_unused]] const std::string& body)
{
	if (parent == nullptr)
		return nullptr;

	const IncludeFileNames names = MakeIncludeFileNames(prefix);
	const std::string& declName = names.declName;
	// With include base "gFoo" and suffix "s", the path is "gFoo.s.inc.c", or "gFoo.u32.s.inc.c"
	// when the texture is not 8-aligned.
	const char* includeFormat = alignedTo8 ? "%s.%s.inc.c" : "%s.u32.%s.inc.c";
	const std::string suffix = ExternalFileSuffix();
	std::string includePath = FormatString(includeFormat, names.includeBase.c_str(), suffix.c_str());

	const auto& pool = Globals::singleton->config.pooledTextures;
	// With a texture pool configured, the hash of the raw bytes can select a pooled entry, whose
	// path replaces the include base.
	if (!pool.empty())
	{
		ComputeHash();
		if (auto entry = pool.find(hash); entry != pool.end())
			includePath = FormatString(includeFormat, entry->second.path.string().c_str(), suffix.c_str());
	}

	const uint64_t wordSize = alignedTo8 ? 8 : 4;
	// The element count divides the raw size by the element width, so 2048 bytes give 256 u64 or
	// 512 u32 words.
	const uint64_t count = RawSize() / wordSize;
	DeclarationRecord* record;
	if (parent->hasDefines)
		record = parent->AddIncludeArrayDeclarationWithDefines(rawDataIndex, includePath, RawSize(),
		                                                       GetSourceTypeName(), declName, "", count);
	else
		record = parent->AddIncludeArrayDeclaration(rawDataIndex, includePath, RawSize(), GetSourceTypeName(),
		                                            declName, count);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZTexture::RenderBody()
{
	// The body holds n64Data only when raw texture bodies are requested globally; otherwise it is
	// empty.
	if (!Globals::singleton->rawTextureBody)
		return "";
	return std::string(n64Data.begin(), n64Data.end());
}

std::string ZTexture::MakeDefaultName(const std::string& prefix) const
{
	// Example: prefix "obj" at offset 0x1A0 gives "objTex_0001A0", or "objTLUT_0001A0" for a
	// palette.
	return FormatString("%s%s_%06X", prefix.c_str(), isPalette ? "TLUT" : "Tex", rawDataIndex);
}

void ZTexture::ComputeHash()
{
	if (parent == nullptr)
		return;
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// An offset at or past the end of the data hashes zero bytes.
	if (rawDataIndex >= data.size())
	{
		hash = TextureCrc32(nullptr, 0);
		return;
	}
	// Never past the file's data, even for a texture skipped for running past it.
	const uint64_t available = data.size() - rawDataIndex;
	// For example, a raw size of 0x800 with only 0x300 bytes left hashes just those 0x300 bytes.
	const uint64_t length = std::min<uint64_t>(RawSize(), available);
	hash = TextureCrc32(data.data() + rawDataIndex, static_cast<size_t>(length));
}

void ZTexture::SaveExternal([[maybe_unused]] const std::filesystem::path& outFolder)
{
}

bool ZTexture::HasExternalFile() const
{
	return true;
}

std::string ZTexture::GetSourceTypeName() const
{
	return alignedTo8 ? "u64" : "u32";
}

ZResourceType ZTexture::GetResourceType() const
{
	return ZResourceType::Texture;
}

std::string ZTexture::ExternalFileSuffix() const
{
	return TextureFormatWord(texFormat);
}

size_t ZTexture::RawSize() const
{
	return static_cast<size_t>(TextureRawSize(texFormat, pixelWidth, pixelHeight));
}

float ZTexture::BytesPerPixel() const
{
	return TextureBytesPerPixel(texFormat);
}

bool ZTexture::IsColorIndexed() const
{
	return TextureIsColorIndexed(texFormat);
}

void ZTexture::InitFromFileData(uint32_t offset, uint32_t width, uint32_t height, TextureType format, bool nIsPalette)
{
	rawDataIndex = offset;
	pixelWidth = width;
	pixelHeight = height;
	texFormat = format;
	isPalette = nIsPalette;
	// The default name uses the file's input name as its prefix, and outName copies it.
	name = MakeDefaultName(parent != nullptr ? parent->GetInputFileName() : "");
	outName = name;
	// Pixels and hash are read only when the file has bytes; an externally declared file leaves
	// both untouched.
	if (parent != nullptr && parent->GetFileMode() != ZFileMode::ExternalXml)
	{
		ParseRawData();
		ComputeHash();
	}
}

void ZTexture::SetSizeAndReparse(uint32_t width, uint32_t height)
{
	pixelWidth = width;
	pixelHeight = height;
	// Reparses with the new size but does not recompute the hash.
	ParseRawData();
}

void ZTexture::InitFromPngFile(const std::filesystem::path& pngPath, TextureType format)
{
	texFormat = format;
	// The name is the file stem up to its first dot, so "gSky.rgba16.png" gives "gSky".
	name = SplitText(PathStem(pngPath), ".")[0];
	PrepareRawDataFromFile(pngPath);
}

void ZTexture::PrepareRawDataFromFile(const std::filesystem::path& pngPath)
{
	image.ReadPngFile(pngPath);
	// The picture's own size replaces any Width and Height given earlier.
	pixelWidth = image.GetPixelWidth();
	pixelHeight = image.GetPixelHeight();

	if (texFormat == TextureType::Invalid)
		RAISE_INPUT_ERROR(WarningType::InvalidPNG, "Input PNG file has invalid format type", "");

	// The packing needs indices for ci4/ci8 and colours for the others.
	const char* word = TextureFormatWord(texFormat);
	if (IsColorIndexed() && !image.IsColorIndexed())
		RAISE_INPUT_ERROR(WarningType::InvalidPNG,
		                  FormatString("Input PNG file has no palette, which the format '%s' needs", word), "");
	if (!IsColorIndexed() && image.IsColorIndexed())
		RAISE_INPUT_ERROR(WarningType::InvalidPNG,
		                  FormatString("Input PNG file has a palette, which the format '%s' cannot hold", word), "");

	// Sized by the bytes the pixels really fill, so that the last pixel of a
	// 4-bit picture with an odd pixel count is kept.
	const uint64_t dataSize = TextureDataSize(texFormat, pixelWidth, pixelHeight);
	// Rounded up to a multiple of 8 and zero-filled, so 13 bytes of pixels give a 16-byte buffer.
	n64Data.assign(static_cast<size_t>((dataSize + 7) & ~uint64_t(7)), 0);

	// A failed packing reports the palette index and the pixel that did not fit, and this is
	// raised as an input error.
	if (const auto failure = PackTexturePixels(texFormat, image, n64Data))
		RAISE_INPUT_ERROR(WarningType::InvalidPNG,
		                  FormatString("palette index %u at pixel (%u, %u) does not fit in the format 'ci4'",
		                               failure->index, failure->x, failure->y),
		                  "A ci4 texture has 16 colours: indices 0 to 15.");
}

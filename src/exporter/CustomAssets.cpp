#include "exporter/CustomAssets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <list>
#include <map>
#include <memory>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/PathSafety.h"
#include "core/Stream.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "exporter/ExporterArchive.h"
#include "exporter/ExporterState.h"
#include "exporter/TextureExporters.h"
#include "resources/ZTexture.h"

namespace
{
// The words a custom texture's name may carry; "rgba16" is left out on
// purpose, so such a file is stored unchanged.
constexpr std::array<const char*, 9> kTextureWords = {"rgba32", "rgb5a1", "i4",  "i8", "ia4",
                                                       "ia8",    "ia16",   "ci4", "ci8"};

constexpr const char* kExtractFolder = "Extract";

void Print(const std::string& text)
{
	std::fputs(text.c_str(), stdout);
}

std::string FileNameOf(const std::string& path)
{
	const size_t slash = path.find_last_of("/\\");
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A listed path starts with the folder text it was listed from.
std::string PathBelow(const std::string& path, const std::string& folder)
{
	return TextStartsWith(path, folder) ? path.substr(folder.size()) : path;
}

// Entry names come from file names on disk: one that would leave the
// archive's folder, or name no file, ends the run.
void RequireEntryName(const std::string& entryName, const std::string& sourcePath)
{
	if (PathStaysInsideItsFolder(entryName) && !TextEndsWith(entryName, "/") && !TextEndsWith(entryName, "\\"))
		return;
	RAISE_ERROR(WarningType::InvalidAttributeValue,
	            FormatString("the file '%s' gives the archive entry name '%s', which names no file inside the archive",
	                         sourcePath.c_str(), entryName.c_str()),
	            "Entry names may not be empty or absolute, end with a separator or contain '..'.");
}

// A file asked to go into an archive: one that cannot be read would pass
// for an empty one, so it ends the run instead.
std::vector<uint8_t> ReadPackedFile(const std::string& path)
{
	if (!FileOpensForReading(path))
		RAISE_ERROR(WarningType::Always, FormatString("cannot read the file '%s'", path.c_str()), "");
	return ReadAllBytes(path);
}

// One entry of an archive being built; the bytes stay put until the
// archive has been closed.
struct QueuedEntry
{
	std::string name;
	std::vector<uint8_t> bytes;
};
}  // namespace

CustomAsset ClassifyCustomAsset(const std::string& listedPath, const std::string& relativePath)
{
	CustomAsset asset;
	const std::string fileName = FileNameOf(relativePath);
	const size_t lastDot = fileName.rfind('.');
	const size_t secondLastDot = lastDot == std::string::npos || lastDot == 0 ? std::string::npos
	                                                                            : fileName.rfind('.', lastDot - 1);
	if (secondLastDot != std::string::npos && fileName.compare(lastDot + 1, std::string::npos, "png") == 0)
	{
		const std::string word = fileName.substr(secondLastDot + 1, lastDot - secondLastDot - 1);
		if (std::find(kTextureWords.begin(), kTextureWords.end(), word) != kTextureWords.end())
		{
			asset.kind = CustomAssetKind::Texture;
			asset.formatWord = word;
			asset.entryName = relativePath.substr(0, relativePath.size() - fileName.size()) +
			                  fileName.substr(0, secondLastDot);
			return asset;
		}
	}

	asset.entryName = relativePath;
	if (TextContains(listedPath, "accessibility"))
	{
		const std::string extension = lastDot == std::string::npos ? fileName : fileName.substr(lastDot + 1);
		asset.kind = extension == "json" ? CustomAssetKind::AccessibilityText : CustomAssetKind::Skipped;
	}
	return asset;
}

std::vector<uint8_t> MakeCustomTextureFile(const std::string& pngPath, const std::string& formatWord)
{
	// The texture's body is then its N64 bytes rather than C text.
	Globals::singleton->rawTextureBody = true;
	ZTexture texture(nullptr);
	try
	{
		texture.InitFromPngFile(pngPath, ZTexture::GetTextureTypeFromString(formatWord));
	}
	catch (const std::exception&)
	{
		// The picture's own errors do not say which file they are about.
		std::fprintf(stderr, "While converting the custom texture %s:\n", pngPath.c_str());
		throw;
	}

	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	BRXExporter_Texture exporter;
	exporter.WriteResource(&texture, "", &writer);
	const std::string body = texture.RenderBody();
	writer.WriteBytes(body.data(), body.size());
	return stream->CopyBuffer();
}

void WriteCustomAssetsArchive(const std::vector<uint8_t>& portVersion)
{
	ExporterState& state = ExporterState::Get();
	if (state.customAssetsPath.empty() || state.customArchiveFileName.empty() ||
	    FileOpensForReading(state.customArchiveFileName))
	{
		Print("No Custom Assets path or brx file name provided, brx file already exists. Nothing to do.\n");
		return;
	}
	if (!TextEndsWith(state.customAssetsPath, "/"))
		state.customAssetsPath += "/";
	const std::string& folder = state.customAssetsPath;
	const std::string archiveName = state.customArchiveFileName;
	const std::vector<std::string> paths = ListFilesRecursive(folder);

	Print("Generating Custom BRX Archive...\n");
	// Declared before the archive, so that they outlive its close.
	const std::vector<uint8_t> portVersionCopy = portVersion;
	std::list<QueuedEntry> textures;
	std::list<QueuedEntry> others;
	// Entry name -> the file that gave it: two files of one name would
	// silently replace each other.
	std::map<std::string, std::string> entrySources;
	ExporterArchiveBZX archive(archiveName);
	if (archive.CreateArchive(40000) != 0)
		RAISE_ERROR(WarningType::Always, FormatString("cannot create the archive '%s'", archiveName.c_str()), "");

	bool added = true;
	try
	{
		Print("Adding portVersion file.\n");
		added &= archive.AddFile("portVersion", portVersionCopy.data(), portVersionCopy.size());

		for (const std::string& path : paths)
		{
			const CustomAsset asset = ClassifyCustomAsset(path, PathBelow(path, folder));
			if (asset.kind == CustomAssetKind::Skipped)
				continue;
			RequireEntryName(asset.entryName, path);
			const auto [known, isNew] = entrySources.emplace(asset.entryName, path);
			if (!isNew)
				RAISE_ERROR(WarningType::InvalidAttributeValue,
				            FormatString("the files '%s' and '%s' both give the archive entry name '%s'",
				                         known->second.c_str(), path.c_str(), asset.entryName.c_str()),
				            "One would replace the other in the archive; rename one of them.");
			switch (asset.kind)
			{
			case CustomAssetKind::Texture:
			{
				std::vector<uint8_t> file = MakeCustomTextureFile(path, asset.formatWord);
				Print(FormatString("customBrx->AddFile(%s)\n", asset.entryName.c_str()));
				textures.push_back({asset.entryName, std::move(file)});
				break;
			}
			case CustomAssetKind::AccessibilityText:
				others.push_back({asset.entryName, ReadPackedFile(path)});
				Print(FormatString("Adding accessibility texts %s\n", asset.entryName.c_str()));
				break;
			default:
				others.push_back({asset.entryName, ReadPackedFile(path)});
				Print(FormatString("customBrx->AddFile(%s)\n", asset.entryName.c_str()));
				break;
			}
		}

		// Textures first, whatever the listing order.
		for (const std::list<QueuedEntry>* queue : {&textures, &others})
		{
			for (const QueuedEntry& entry : *queue)
				added &= archive.AddFile(entry.name, entry.bytes.data(), entry.bytes.size());
		}
	}
	catch (...)
	{
		// Half an archive would pass for a finished one on the next run.
		archive.Discard();
		throw;
	}

	if (!added)
	{
		archive.Discard();
		RAISE_ERROR(WarningType::Always, FormatString("cannot write the archive '%s'", archiveName.c_str()), "");
	}
	Print("Done\n");
	if (!archive.Unload())
		RAISE_ERROR(WarningType::Always, FormatString("cannot write the archive '%s'", archiveName.c_str()), "");
}

void PackExtractedFiles()
{
	Print("GBRX: Generating BRX Archive...\n");
	ExporterState& state = ExporterState::Get();
	// An earlier archive closes while the bytes it reads are still there.
	state.mainArchive.reset();
	state.packedFileBytes.clear();

	const std::string archiveName = state.archiveFileName;
	auto archive = std::make_shared<ExporterArchiveBZX>(archiveName);
	state.mainArchive = archive;
	const bool opened =
		FileOpensForReading(archiveName) ? archive->Load(true) : archive->CreateArchive(40000) == 0;
	if (!opened)
	{
		state.mainArchive.reset();
		RAISE_ERROR(WarningType::Always, FormatString("cannot open the archive '%s'", archiveName.c_str()), "");
	}

	bool added = true;
	try
	{
		const std::string folder = std::string(kExtractFolder) + "/";
		for (const std::string& path : ListFilesRecursive(kExtractFolder))
		{
			// The whole path below the folder, even when "Extract/" comes
			// again further down: the port looks entries up by that path.
			const std::string entryName = PathBelow(path, folder);
			RequireEntryName(entryName, path);
			state.packedFileBytes.push_back(ReadPackedFile(path));
			const std::vector<uint8_t>& bytes = state.packedFileBytes.back();
			added &= archive->AddFile(entryName, bytes.data(), bytes.size());
		}
	}
	catch (...)
	{
		// An existing archive stays as it was.
		archive->Discard();
		state.mainArchive.reset();
		state.packedFileBytes.clear();
		throw;
	}
	if (!added)
	{
		archive->Discard();
		state.mainArchive.reset();
		state.packedFileBytes.clear();
		RAISE_ERROR(WarningType::Always, FormatString("cannot write the archive '%s'", archiveName.c_str()), "");
	}
}

void CloseMainArchive()
{
	ExporterState& state = ExporterState::Get();
	if (state.mainArchive == nullptr)
		return;
	const std::string archiveName = state.mainArchive->path;
	const bool closed = state.mainArchive->Unload();
	state.mainArchive.reset();
	state.packedFileBytes.clear();
	if (!closed)
		RAISE_ERROR(WarningType::Always, FormatString("cannot write the archive '%s'", archiveName.c_str()), "");
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ZResource.h"

// A full-screen background: a JPEG file stored inside a segment file. Its
// size is the screen buffer's, not the JPEG's.
class ZBackground : public ZResource
{
public:
	explicit ZBackground(ZFile* nParent);
	~ZBackground() override;

	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	void EmitSource(const std::string& prefix) override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	void SaveExternal(const std::filesystem::path& outFolder) override;
	bool HasExternalFile() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	std::string ExternalFileSuffix() const override;
	size_t RawSize() const override;
	DeclAlign DeclAlignment() const override;

	// The background build mode: the whole file, padded with zeros to the
	// screen buffer's size, then checked.
	void LoadJpegFile(const std::filesystem::path& jpegPath);
	// The layout the game expects; each failed check is an "invalid-jpeg"
	// report under filename (the output name when it is empty).
	void CheckValidJpeg(const std::string& filename);

	const std::vector<uint8_t>& GetJpegData() const;

protected:
	// The JPEG bytes, and their C text once asked for. Backgrounds read at
	// one offset of a file share them: a room shape makes a background for
	// every entry, and its entries often show one picture.
	struct Picture
	{
		std::vector<uint8_t> bytes;
		std::string body;
	};
	std::shared_ptr<Picture> picture;

	// The bytes as C words, eight to a line; a last partial word is left out.
	static std::string WordsText(const std::vector<uint8_t>& jpegData);
	// A background of the same file that has read the picture at this offset.
	const ZBackground* FindReaderOfSameOffset() const;
};

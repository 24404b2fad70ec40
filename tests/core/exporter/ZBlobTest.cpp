/*
 * Checks that a Blob element copies a span of file bytes into a ZBlob, declares it as a u8 array
 * and exports it behind a fixed 64-byte header and a four-byte count. It also covers the C body
 * text and blobs read from whole files. The fixture builds one 0x140-byte file. Extract runs XML
 * through the registered element factory and gives the resource to that file, so every blob a test
 * extracts shares the file's bytes and declarations.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/TestSupport.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/BlobExporter.h"
#include "resources/ZBlob.h"

namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<uint8_t>;

class BlobTest : public FileFixture
{
protected:
	void SetUp() override
	{
		FileFixture::SetUp();
		globals.outputPath = "output";
		Bytes data(0x140);
		for (size_t i = 0; i < data.size(); i++)
			data[i] = uint8_t(i * 3 + 1);
		file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, "object_logo", data);
	}

	ZBlob* Extract(const std::string& xml, uint32_t offset)
	{
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = doc.FirstChildElement();
		// at() throws if no factory is registered for the element name; the file then owns the
		// resource, and the cast gives nullptr for anything that is not a blob.
		std::unique_ptr<ZResource> owned = ZFile::ElementFactories().at(element->Name())(file.get());
		owned->ExtractWithXML(element, offset);
		return dynamic_cast<ZBlob*>(file->AddResource(std::move(owned)));
	}
};

Bytes Export(ZBlob* blob)
{
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	BRXExporter_Blob().WriteResource(blob, "output", &writer);
	return stream->CopyBuffer();
}

Bytes BlobHeader()
{
	// The 20 listed bytes are zero-padded to 64, and every blob exported in these tests begins
	// with them.
	Bytes header = {0, 0, 0, 0, 'B', 'L', 'B', 'Q', 0, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE, 0xEF, 0xBE, 0xAD, 0xDE};
	header.resize(64, 0);
	return header;
}
}  // namespace

TEST_F(BlobTest, HexadecimalSizeSelectsTheBytesAndTheExportCopiesThem)
{
	// Size is read as hexadecimal, so "20" selects 0x20 = 32 bytes, from 0x100 to 0x11F.
	ZBlob* blob = Extract(R"(<Blob Name="gLogoBlob" OutName="gLogo.bin" Size="20"/>)", 0x100);
	ASSERT_NE(blob, nullptr);
	EXPECT_EQ(blob->RawSize(), 32u);
	const Bytes& data = file->GetFileBytes();
	EXPECT_EQ(blob->bytes, Bytes(data.begin() + 0x100, data.begin() + 0x120));
	EXPECT_EQ(blob->GetResourceType(), ZResourceType::Blob);
	EXPECT_TRUE(blob->HasArchivePathDefine());

	const DeclarationRecord* record = file->FindDeclaration(0x100);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->name, "gLogoBlob");
	EXPECT_EQ(record->typeName, "u8");
	EXPECT_EQ(record->size, 32u);
	EXPECT_EQ(record->arrayItemCount, 32u);
	EXPECT_NE(record->includePath.find("gLogo.bin.inc.c"), std::string::npos) << record->includePath;

	Bytes expected = BlobHeader();
	// The byte count follows the header, low byte first, and the copied bytes come after it.
	expected.insert(expected.end(), {32, 0, 0, 0});
	expected.insert(expected.end(), data.begin() + 0x100, data.begin() + 0x120);
	EXPECT_EQ(Export(blob), expected);

	// A 0x prefix is accepted too: "0x10" gives 16 bytes.
	ZBlob* prefixed = Extract(R"(<Blob Name="gSmall" Size="0x10"/>)", 0x120);
	EXPECT_EQ(prefixed->RawSize(), 16u);
	// A zero size still exports the header and a zero count, with no payload.
	ZBlob* empty = Extract(R"(<Blob Name="gEmpty" Size="0"/>)", 0x130);
	expected = BlobHeader();
	expected.insert(expected.end(), {0, 0, 0, 0});
	EXPECT_EQ(Export(empty), expected);
}

TEST_F(BlobTest, RangePastTheDataIsRefused)
{
	// 0x100 + 0x41 ends at 0x141, one past the 0x140 bytes; the second size would wrap a 64-bit
	// sum and is refused as well.
	EXPECT_THROW(Extract(R"(<Blob Name="gLong" Size="41"/>)", 0x100), DataRangeError);
	EXPECT_THROW(Extract(R"(<Blob Name="gHuge" Size="FFFFFFFFFFFFFFFF"/>)", 0x10), DataRangeError);
}

TEST(BlobBody, SixteenValuesToALine)
{
	ZBlob blob(nullptr);
	// An empty blob renders a lone newline; each value is written as "0xNN, " after a tab, and a
	// line closes after 16 values, so exactly 16 values end in two newlines.
	EXPECT_EQ(blob.RenderBody(), "\n");
	blob.bytes = {0x01, 0xAB};
	EXPECT_EQ(blob.RenderBody(), "\t0x01, 0xAB, \n");
	blob.bytes.assign(16, 0x5A);
	std::string line = "\t";
	for (int i = 0; i < 16; i++)
		line += "0x5A, ";
	EXPECT_EQ(blob.RenderBody(), line + "\n\n");
	blob.bytes.push_back(0x07);
	EXPECT_EQ(blob.RenderBody(), line + "\n\t0x07, \n");
}

TEST(BlobBody, WholeFileBlobsAreNamedUpToTheFirstPoint)
{
	const fs::path folder = fs::temp_directory_path() / "vorpex_blob_whole" / "textures";
	fs::create_directories(folder);
	std::ofstream(folder / "logo.big.bin", std::ios::binary) << "abc";
	// The name stops at the first point, so "logo.big.bin" gives "logo"; such a blob has no parent
	// and no declared size.
	std::unique_ptr<ZBlob> blob(ZBlob::CreateFromWholeFile((folder / "logo.big.bin").string()));
	EXPECT_EQ(blob->GetName(), "logo");
	EXPECT_EQ(blob->bytes, (Bytes {'a', 'b', 'c'}));
	EXPECT_EQ(blob->declaredSize, 0u);
	EXPECT_EQ(blob->parent, nullptr);

	// A missing file yields an empty blob rather than an exception.
	std::unique_ptr<ZBlob> missing(ZBlob::CreateFromWholeFile((folder / "missing.bin").string()));
	EXPECT_TRUE(missing->bytes.empty());
	EXPECT_EQ(missing->RenderBody(), "\n");
	fs::remove_all(folder.parent_path());
}

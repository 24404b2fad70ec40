/*
 * Holds an uninterpreted byte range of a segment file and declares it as a u8 array whose text
 * goes in a ".bin.inc.c" include file. It also drives the blob build mode, which turns a whole
 * input file into the same text. ParseXML reads the hexadecimal Size, ParseRawData copies that
 * many bytes from the offset, and RenderBody prints them sixteen to a line.
 */
#include "resources/ZBlob.h"

#include <memory>

#include "core/ByteReaders.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "driver/Modes.h"

ZBlob::ZBlob(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
	AddRequiredAttribute("Size");
}

ZBlob::~ZBlob() = default;

ZBlob* ZBlob::CreateFromWholeFile(const std::string& path)
{
	ZBlob* blob = new ZBlob(nullptr);
	blob->name = SplitText(PathStem(path), ".")[0];
	blob->bytes = ReadAllBytes(path);
	return blob;
}

void ZBlob::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	// The value is read in base 16: Size="40" gives 64 bytes.
	declaredSize = size_t(TextToUnsigned(GetAttributeValue("Size"), 16));
}

void ZBlob::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// A range past the file's data ends the run as invalid extracted data.
	RequireDataRange(data, rawDataIndex, declaredSize);
	// The copy happens only after the range check has passed.
	bytes.assign(data.begin() + rawDataIndex, data.begin() + rawDataIndex + declaredSize);
}

DeclarationRecord* ZBlob::AddOwnDeclaration(const std::string& prefix, const std::string&)
{
	// The include path comes from the output path and the stem of the output name, not from the
	// prefix.
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	std::string base = Globals::singleton->outputPath.string();
	base = (std::filesystem::path(base) / PathStem(GetOutName())).string();
	const std::string includePath = FormatString("%s.%s.inc.c", base.c_str(), "bin");
	return parent->AddIncludeArrayDeclaration(rawDataIndex, includePath, RawSize(), "u8", declName,
	                                          bytes.size());
}

std::string ZBlob::RenderBody()
{
	std::string body;
	// Each byte prints as six characters, and each 16-byte line adds a tab and a newline, plus the
	// final newline: 32 bytes reserve 197.
	body.reserve(bytes.size() * 6 + bytes.size() / 16 * 2 + 1);
	for (size_t i = 0; i < bytes.size(); i++)
	{
		// A tab opens each line of 16 bytes and a newline closes it; a last partial line is closed
		// by the final newline, and no bytes give just "\n".
		if (i % 16 == 0)
			body += "\t";
		body += FormatString("0x%02X, ", bytes[i]);
		if (i % 16 == 15)
			body += "\n";
	}
	body += "\n";
	return body;
}

// Archive output is the only output of an extraction: no binary file is written.
void ZBlob::SaveExternal(const std::filesystem::path&) {}

bool ZBlob::HasExternalFile() const
{
	return true;
}

std::string ZBlob::GetSourceTypeName() const
{
	return "u8";
}

ZResourceType ZBlob::GetResourceType() const
{
	return ZResourceType::Blob;
}

std::string ZBlob::ExternalFileSuffix() const
{
	return "bin";
}

size_t ZBlob::RawSize() const
{
	return declaredSize;
}

void BuildBlobSource(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath)
{
	// An unreadable input would otherwise pass for an empty one and leave an
	// output behind as if the build had worked.
	if (!FileOpensForReading(inputPath))
		RAISE_INPUT_ERROR(WarningType::Always,
		                  FormatString("could not open file '%s'", inputPath.string().c_str()), "");

	// The check above means the blob is never built from an unreadable file.
	std::unique_ptr<ZBlob> blob(ZBlob::CreateFromWholeFile(inputPath.string()));
	if (!WriteTextFile(outputPath, blob->RenderBody()))
	{
		RAISE_ERROR(WarningType::Always, FormatString("cannot write the file '%s'", outputPath.string().c_str()),
		            "");
	}
}

/*
 * Writes the header of archive path defines for a file. Each resource with a define gives a macro
 * "d<name>" holding an archive path, built from a folder chosen by the file and XML names. The
 * first time a name is seen it also gets an aligned char array initialised from that macro.
 * BuildHeaderText wraps these in an include guard. WriteHFile writes the header to a path derived
 * from the XML path, but only when a source output folder is set.
 */
#include <cstdio>
#include <regex>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/LineWrapper.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
std::string UpperAscii(std::string text)
{
	for (char& c : text)
	{
		// Only ASCII letters change, whatever the locale.
		if (c >= 'a' && c <= 'z')
			c = static_cast<char>(c - 'a' + 'A');
	}
	return text;
}

std::string ArchiveFolder(const std::string& file, const std::string& xmlRaw, const std::string& xml)
{
	// The raw XML path is checked with both slash styles. The other rules use the path with
	// slashes normalised.
	const bool sceneLike = TextContains(file, "_room_") || TextContains(file, "_scene") ||
	                       TextContains(xmlRaw, "/scenes/") || TextContains(xmlRaw, "\\scenes\\");
	if (sceneLike)
	{
		if (Globals::singleton->gameTitle == GameTitle::VQ)
			return "scenes/nonyk";
		static const std::regex dungeonNames(
			"((ydan)|(ddan)|(bdan)|(Bmori1)|(HIDAN)|(MIZUsin)|(jyasinzou)|(HAKAdan)|(HAKAdanCH)|"
			"(ice_doukutu)|(men)|(ganontika))\\.xml",
			std::regex::ECMAScript);
		if (TextContains(xml, "dungeons/") && std::regex_search(xml, dungeonNames))
			return "scenes/nonyk";
		return "scenes/shared";
	}

	static const std::pair<const char*, const char*> folderRules[] = {
		{"objects/", "objects"}, {"textures/", "textures"}, {"overlays/", "overlays"},
		{"misc/", "misc"},       {"code/", "code"},         {"text/", "text"},
	};
	// The first matching rule in table order wins. No match means the path has no folder part.
	for (const auto& [word, folder] : folderRules)
	{
		if (TextContains(xml, word))
			return folder;
	}
	return "";
}

std::string ConstantLine(const std::string& name)
{
	return FormatString("static const ALIGN_ASSET(2) char %s[] = d%s;", name.c_str(),
	                    name.c_str());
}
}  // namespace

std::string ZResource::GetSourceOutputHeader([[maybe_unused]] const std::string& prefix,
                                             std::set<std::string>* nameSet)
{
	// Without the define flag or a parent, the resource adds nothing to the header.
	if (!hasArchivePathDefine || parent == nullptr)
		return "";

	const std::string pathName = RemoveAll(RemoveAll(name, "\n"), "\r");
	std::string file = parent->GetOutputName();

	if (Globals::singleton->gameTitle == GameTitle::VQ)
	{
		if (TextContains(file, "_room"))
			file = SplitText(file, "_room").front();
	}
	else
	{
		const ZResourceType type = GetResourceType();
		// Outside VQ, only room display lists and textures are filed under the scene, so
		// "foo_room_1" becomes "foo_scene".
		if ((type == ZResourceType::DisplayList || type == ZResourceType::Texture) &&
		    TextContains(file, "_room_"))
			file = SplitText(file, "_room").front() + "_scene";
	}

	const std::string xmlRaw = parent->GetXmlPath().string();
	const std::string xml = ReplaceAll(xmlRaw, "\\", "/");
	const std::string folder = ArchiveFolder(file, xmlRaw, xml);

	std::string result;
	if (folder.empty())
		result = FormatString("#define d%s \"__BRX__%s/%s\"", name.c_str(), file.c_str(),
		                      pathName.c_str());
	else
		result = FormatString("#define d%s \"__BRX__%s/%s/%s\"", name.c_str(), folder.c_str(),
		                      file.c_str(), pathName.c_str());

	// The array line is written only the first time a name is inserted. A repeated name gets the
	// define again but no second array.
	if (nameSet != nullptr && nameSet->insert(name).second)
		result += "\n" + ConstantLine(name);

	// The shield logo is stored once but the port asks for it under both names.
	if (name == "gTitleMarvaShieldLogoYKTex")
	{
		const std::string twin = "gTitleMarvaShieldLogoTex";
		result += FormatString("\n\n#define d%s \"__BRX__%s/%s/%s\"", twin.c_str(),
		                       folder.c_str(), file.c_str(), twin.c_str());
		if (nameSet != nullptr && nameSet->insert(twin).second)
			result += "\n" + ConstantLine(twin);
	}
	return result;
}

std::string ZFile::BuildHeaderText() const
{
	LineWrapper wrapper(4, 4, 120);

	// Built from the XML folder stem and the output stem. For "xml/objects/gfoo.xml" with output
	// "gfoo", the guard is "OBJECTS_GFOO".
	const std::string guard =
		UpperAscii(PathStem(xmlFilePath.parent_path()) + "_" + PathStem(outName));
	wrapper.WriteString(FormatString("#ifndef %s_H\n#define %s_H 1\n\n", guard.c_str(),
	                                 guard.c_str()));
	wrapper.WriteString("#include \"align_asset_macro.h\"\n");

	std::set<std::string> nameSet;
	// An unparsed (compilable) file has no names to define.
	if (!isCompilable)
	{
		for (size_t i = 0; i < resources.size(); i++)
		{
			std::string text = resources[i]->GetSourceOutputHeader("", &nameSet);
			if (text.empty())
				continue;
			// Text that already starts with a newline is written as it is. Otherwise a newline
			// goes in front.
			wrapper.WriteString(text[0] == '\n' ? text : "\n" + text);
			if (i + 1 != resources.size())
				wrapper.WriteString("\n");
		}
		for (const auto& [offset, symbol] : symbols)
		{
			wrapper.WriteString("\n\n");
			wrapper.WriteString(symbol->GetSourceOutputHeader("", &nameSet));
		}
	}

	wrapper.WriteString(FormatString("\n#endif // %s_H\n", guard.c_str()));
	return wrapper.FinishText();
}

std::filesystem::path ZFile::HeaderFilePath() const
{
	const std::vector<std::string> parts = SplitText(ReplaceAll(xmlFilePath.string(), "\\", "/"), "/");
	std::string path;
	for (size_t i = 0; i + 1 < parts.size(); i++)
	{
		// Every folder named "xml" is dropped. "assets/xml/objects/gfoo.xml" with output "gfoo"
		// gives "assets/objects/gfoo/gfoo.h".
		if (parts[i] != "xml")
			path += parts[i] + "/";
	}
	path += PathStem(parts.back()) + "/" + GetOutputName() + ".h";
	return path;
}

void ZFile::WriteHFile() const
{
	Globals* globals = Globals::singleton;
	const std::string text = BuildHeaderText();

	if (globals->verboseLevel >= 1)
	{
		std::filesystem::path shown = GetOutputFolder() / (PathStem(outName) + ".h");
		std::printf("Writing H file: %s\n", shown.string().c_str());
	}

	// The header text is still built and the path printed, but nothing is written when no source
	// output folder is set.
	if (globals->sourceOutputFolder.empty())
		return;

	const std::filesystem::path path = HeaderFilePath();
	// A failed write raises an Always error naming the path.
	if (!WriteTextFile(path, text))
		RAISE_ERROR(WarningType::Always,
		            FormatString("could not write the header file '%s'", path.string().c_str()),
		            "");
}

/*
 * Reads an XML configuration file into a ConfigSettings record. Load walks the direct children of
 * the root element in document order and passes each to a handler chosen by its element name from
 * a fixed table; a name with no handler is reported on stderr and skipped. Most handlers read a
 * further file named by a "File" attribute, which is resolved against the folder of the
 * configuration file: name lists, a symbol map, a texture pool or enumeration names. The rest read
 * attributes directly. Fatal problems throw std::runtime_error through FailConfig. The destructor
 * deletes the ZFile objects held in segmentFileMap.
 */
#include "core/ConfigSettings.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <tinyxml2.h>

#include "core/FileHelpers.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"

#include "core/ZFile.h"

namespace
{
using ElementHandler = void (*)(ConfigSettings& config, tinyxml2::XMLElement* element);

// Built on the first call and shared by every Load after it. The keys must match element names
// exactly, case included; the values are static members, so a plain function pointer can hold
// them.
const std::unordered_map<std::string, ElementHandler>& HandlerTable()
{
	static const std::unordered_map<std::string, ElementHandler> table = {
		{"SymbolMap", ConfigSettings::OnSymbolMap},
		{"ActorList", ConfigSettings::OnActorList},
		{"ObjectList", ConfigSettings::OnObjectList},
		{"EntranceList", ConfigSettings::OnEntranceList},
		{"SpecialEntranceList", ConfigSettings::OnSpecialEntranceList},
		{"TexturePool", ConfigSettings::OnTexturePool},
		{"BGConfig", ConfigSettings::OnBGConfig},
		{"EnumData", ConfigSettings::OnEnumData},
		{"ExternalXMLFolder", ConfigSettings::OnExternalXMLFolder},
		{"ExternalFile", ConfigSettings::OnExternalFile},
	};
	return table;
}

[[noreturn]] void FailConfig(const std::string& what)
{
	// The message is what the caller prints: for example, a missing attribute gives "Parse: Fatal
	// error in configuration file.\n\t Missing 'File' attribute in `SymbolMap` element.\n".
	throw std::runtime_error("Parse: Fatal error in configuration file.\n\t " + what + "\n");
}

// An attribute the handler cannot do without: its absence ends the run
// rather than letting a null value through.
const char* RequiredAttribute(tinyxml2::XMLElement* element, const char* attribute)
{
	const char* value = element->Attribute(attribute);
	if (value == nullptr)
		FailConfig(std::string("Missing '") + attribute + "' attribute in `" + element->Name() +
		           "` element.");
	return value;
}

// Hexadecimal address or checksum, saturated to 32 bits.
uint32_t ReadHex32(const std::string& text)
{
	// For example, "80001234" gives 0x80001234, while "100000000" is above 32 bits and becomes
	// 0xFFFFFFFF.
	const uint64_t value = TextToUnsigned(text, 16);
	return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

// Appends rather than replaces, so two ActorList elements give one list, in the order they appear
// in the document.
void AppendLines(std::vector<std::string>& names, const std::filesystem::path& path)
{
	std::vector<std::string> lines = ReadLines(path);
	names.insert(names.end(), lines.begin(), lines.end());
}
}  // namespace

// The key word is compared as an exact string. An unknown key leaves both pointers null, stores
// nothing and returns false. Setting the same index again replaces the earlier name.
bool EnumNameTables::Set(const std::string& key, int64_t index, const std::string& name)
{
	std::map<uint16_t, std::string>* wide = nullptr;
	std::map<uint8_t, std::string>* narrow = nullptr;
	if (key == "cmd")
		wide = &cmd;
	else if (key == "miscType")
		wide = &miscType;
	else if (key == "fadeOutSeqPlayer")
		wide = &fadeOutSeqPlayer;
	else if (key == "transitionType")
		wide = &transitionType;
	else if (key == "naviQuestHintType")
		wide = &naviQuestHintType;
	else if (key == "pellucaSongActionId")
		wide = &pellucaSongActionId;
	else if (key == "seqId")
		wide = &seqId;
	else if (key == "textType")
		wide = &textType;
	else if (key == "destination")
		wide = &destination;
	else if (key == "playerCueId")
		wide = &playerCueId;
	else if (key == "modifySeqType")
		wide = &modifySeqType;
	else if (key == "chooseCreditsSceneType")
		wide = &chooseCreditsSceneType;
	else if (key == "destinationType")
		wide = &destinationType;
	else if (key == "motionBlurType")
		wide = &motionBlurType;
	else if (key == "transitionGeneralType")
		wide = &transitionGeneralType;
	else if (key == "rumbleType")
		wide = &rumbleType;
	else if (key == "spawnFlag")
		narrow = &spawnFlag;
	else if (key == "endSfx")
		narrow = &endSfx;
	else if (key == "csSplineInterpType")
		narrow = &csSplineInterpType;
	else if (key == "csSplineRelTo")
		wide = &csSplineRelTo;

	// The casts wrap rather than reject. An index of 300 in a uint8_t table is stored under 44,
	// and -1 in a uint16_t table is stored under 0xFFFF.
	if (wide != nullptr)
		(*wide)[static_cast<uint16_t>(index)] = name;
	else if (narrow != nullptr)
		(*narrow)[static_cast<uint8_t>(index)] = name;
	return wide != nullptr || narrow != nullptr;
}

template <typename Key>
static std::string NameRequired(const std::string& tableName,
                                const std::map<Key, std::string>& table, uint32_t id)
{
	// EnumHas checks the width first. An id of 256 asked of a uint8_t table is therefore reported
	// as missing, instead of being cast to 0 and returning the name of 0.
	if (!EnumHas(table, id))
		RAISE_ERROR(WarningType::Always,
		            FormatString("No name for the value %u in the enumeration table '%s'", id,
		                         tableName.c_str()),
		            "The configuration's enumeration file must name it.");
	return table.at(static_cast<Key>(id));
}

std::string EnumNameRequired(const std::string& tableName,
                             const std::map<uint8_t, std::string>& table, uint32_t id)
{
	return NameRequired(tableName, table, id);
}

std::string EnumNameRequired(const std::string& tableName,
                             const std::map<uint16_t, std::string>& table, uint32_t id)
{
	return NameRequired(tableName, table, id);
}

ConfigSettings::~ConfigSettings()
{
	// A file may in principle be listed twice; free each one once.
	std::set<ZFile*> owned;
	for (auto& [segment, files] : segmentFileMap)
		owned.insert(files.begin(), files.end());
	for (ZFile* file : owned)
		delete file;
}

// filePath is set before parsing because ListFilePath resolves every list against it. A second
// Load replaces it, so that call's lists resolve against the second file's folder. A document with
// no root element returns without reading anything, but filePath has already changed.
void ConfigSettings::Load(const std::filesystem::path& path)
{
	const auto& handlers = HandlerTable();
	filePath = path;

	tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
	if (doc.LoadFile(path.string().c_str()) != tinyxml2::XML_SUCCESS)
		throw std::runtime_error("Error: Unable to read config file.");

	// The first element, so that a leading declaration or comment is passed over.
	tinyxml2::XMLElement* root = doc.FirstChildElement();
	if (root == nullptr)
		return;

	// Only direct children of the root are dispatched, and the root's own name is not checked.
	// Handlers run in document order, which matters for appended lists and for the check that
	// rejects a second ExternalXMLFolder.
	for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
	     child = child->NextSiblingElement())
	{
		auto it = handlers.find(child->Name());
		if (it == handlers.end())
		{
			std::fputs(FormatString("Unsupported configuration variable: %s\n", child->Name()).c_str(),
			           stderr);
			// An unknown element is a warning, not an error, so the elements after it are still
			// read.
			continue;
		}
		it->second(*this, child);
	}
}

// For example, a configuration at "/a/b/config.xml" with File="names.txt" gives "/a/b/names.txt".
// With a bare "config.xml" the parent is empty, so the list is looked up relative to the working
// directory.
std::filesystem::path ConfigSettings::ListFilePath(tinyxml2::XMLElement* element) const
{
	// operator/ keeps an absolute attribute value as it stands.
	return filePath.parent_path() / RequiredAttribute(element, "File");
}

// Each line is split on a blank: the first piece is a hexadecimal address and the second is the
// name, and any further pieces are ignored. For example, "80001234 func_80001234" stores
// symbolNames[0x80001234] = "func_80001234". A later line with the same address replaces the
// earlier one.
void ConfigSettings::LoadSymbolNames(const std::filesystem::path& path)
{
	for (const std::string& line : ReadLines(path))
	{
		std::vector<std::string> pieces = SplitText(line, " ");
		// A line without a blank has no name; there is nothing to record.
		if (pieces.size() < 2)
			continue;
		symbolNames[ReadHex32(pieces[0])] = pieces[1];
	}
}

void ConfigSettings::LoadTexturePool(const std::filesystem::path& path)
{
	tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
	const tinyxml2::XMLError result = doc.LoadFile(path.string().c_str());
	// Unlike the configuration file and the enumeration file, an unreadable texture pool only
	// warns, and the run continues without pooled textures.
	if (result != tinyxml2::XML_SUCCESS)
	{
		std::fputs(FormatString("Warning: Unable to read texture pool XML with error code %i\n",
		                        static_cast<int>(result))
		               .c_str(),
		           stderr);
		return;
	}

	tinyxml2::XMLElement* root = doc.FirstChildElement();
	if (root == nullptr)
		return;
	// Only elements named "Texture" are read; any other sibling is passed over.
	for (tinyxml2::XMLElement* child = root->FirstChildElement("Texture"); child != nullptr;
	     child = child->NextSiblingElement("Texture"))
	{
		// A missing CRC or Path throws part way through; textures read before it stay in
		// pooledTextures. A repeated CRC replaces the earlier path.
		const uint32_t crc = ReadHex32(RequiredAttribute(child, "CRC"));
		pooledTextures[crc].path = RequiredAttribute(child, "Path");
	}
}

void ConfigSettings::OnSymbolMap(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	config.LoadSymbolNames(config.ListFilePath(element));
}

void ConfigSettings::OnActorList(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	AppendLines(config.actorNames, config.ListFilePath(element));
}

void ConfigSettings::OnObjectList(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	AppendLines(config.objectNames, config.ListFilePath(element));
}

void ConfigSettings::OnEntranceList(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	AppendLines(config.entranceNames, config.ListFilePath(element));
}

void ConfigSettings::OnSpecialEntranceList(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	AppendLines(config.specialEntranceNames, config.ListFilePath(element));
}

void ConfigSettings::OnTexturePool(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	config.LoadTexturePool(config.ListFilePath(element));
}

void ConfigSettings::OnBGConfig(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	// IntAttribute returns the default when the attribute is absent, so an empty BGConfig keeps
	// 320 x 240.
	config.screenWidth = element->IntAttribute("ScreenWidth", 320);
	config.screenHeight = element->IntAttribute("ScreenHeight", 240);
	// A background is a screen buffer of width x height x 2 bytes: a size that
	// is not positive or would need more than 64 MiB is no screen.
	const int64_t bufferSize = int64_t(config.screenWidth) * config.screenHeight * 2;
	// The product is formed in 64 bits because 65536 x 65536 x 2 would overflow int32_t. The
	// default screen needs 320 x 240 x 2 = 153600 bytes, well under the limit of 64 << 20 =
	// 67108864. The fields are assigned before this check, but a failure throws, so the bad values
	// are not carried on.
	if (config.screenWidth <= 0 || config.screenHeight <= 0 || bufferSize > (int64_t(64) << 20))
		FailConfig(FormatString("Screen size %i x %i in `BGConfig` is not usable: width and height must be "
		                        "positive and the screen buffer at most 64 MiB.",
		                        config.screenWidth, config.screenHeight));
	// Like the size attributes, this defaults when absent, here to true.
	config.useScreenWidthHeightConstants =
		element->BoolAttribute("UseScreenWidthHeightConstants", true);
}

void ConfigSettings::OnEnumData(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	// Found beside the configuration file like the name lists.
	const std::filesystem::path path = config.ListFilePath(element);

	tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
	// Unlike the texture pool, an unreadable enumeration file is fatal.
	if (doc.LoadFile(path.string().c_str()) != tinyxml2::XML_SUCCESS)
		throw std::runtime_error("Error: Unable to read enum data.");

	tinyxml2::XMLElement* root = doc.FirstChildElement();
	if (root == nullptr)
		return;
	// The layout is root, then groups that each carry a "Key", then items that each carry an
	// "Index" and an "ID". A group without a Key throws before any of its items are read.
	for (tinyxml2::XMLElement* group = root->FirstChildElement(); group != nullptr;
	     group = group->NextSiblingElement())
	{
		const std::string key = RequiredAttribute(group, "Key");
		for (tinyxml2::XMLElement* item = group->FirstChildElement(); item != nullptr;
		     item = item->NextSiblingElement())
		{
			// Base 10 only: text that does not start with a decimal number gives 0, and "0x10"
			// also gives 0, because parsing stops at the "x". Set then narrows the value to the
			// table's key width.
			const long long index = std::strtoll(RequiredAttribute(item, "Index"), nullptr, 10);
			const char* name = RequiredAttribute(item, "ID");
			// A key word that names no table is not an error: newer files may carry more.
			config.enumNames.Set(key, index, name);
		}
	}
}

void ConfigSettings::OnExternalXMLFolder(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	const char* path = element->Attribute("Path");
	if (path == nullptr)
		FailConfig("Missing 'Path' attribute in `ExternalXMLFolder` element.");
	// Only one folder may be given. One set by an earlier Load also makes a later one fatal.
	if (!config.externalXmlFolder.empty())
		FailConfig("`ExternalXMLFolder` is duplicated.");
	config.externalXmlFolder = path;
}

void ConfigSettings::OnExternalFile(ConfigSettings& config, tinyxml2::XMLElement* element)
{
	const char* xmlPath = element->Attribute("XmlPath");
	if (xmlPath == nullptr)
		FailConfig("Missing 'XmlPath' attribute in `ExternalFile` element.");
	const char* outPath = element->Attribute("OutPath");
	if (outPath == nullptr)
		FailConfig("Missing 'OutPath' attribute in `ExternalFile` element.");
	// Entries are kept in document order, and repeated pairs are not merged.
	config.externalFileEntries.push_back({xmlPath, outPath});
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

class ZFile;
namespace tinyxml2
{
class XMLElement;
}

struct PooledTexture
{
	std::filesystem::path path;
};

struct ExternalFileEntry
{
	std::filesystem::path xmlPath;  // relative to ConfigSettings::externalXmlFolder
	std::filesystem::path outPath;
};

// Names of the cutscene enumeration values, one table per "Key" word of the
// enumeration file.
struct EnumNameTables
{
	std::map<uint16_t, std::string> cmd;
	std::map<uint16_t, std::string> miscType;
	std::map<uint16_t, std::string> fadeOutSeqPlayer;
	std::map<uint16_t, std::string> transitionType;
	std::map<uint16_t, std::string> naviQuestHintType;
	std::map<uint16_t, std::string> pellucaSongActionId;
	std::map<uint16_t, std::string> seqId;
	std::map<uint16_t, std::string> textType;
	std::map<uint16_t, std::string> destination;
	std::map<uint16_t, std::string> playerCueId;
	std::map<uint16_t, std::string> modifySeqType;
	std::map<uint16_t, std::string> chooseCreditsSceneType;
	std::map<uint16_t, std::string> destinationType;
	std::map<uint16_t, std::string> motionBlurType;
	std::map<uint16_t, std::string> transitionGeneralType;
	std::map<uint16_t, std::string> rumbleType;
	std::map<uint8_t, std::string> spawnFlag;
	std::map<uint8_t, std::string> endSfx;
	std::map<uint8_t, std::string> csSplineInterpType;
	std::map<uint16_t, std::string> csSplineRelTo;

	// Stores a name under the table of the key word, the id cut to the
	// table's key width; false for a key word that names no table.
	bool Set(const std::string& key, int64_t index, const std::string& name);
};

// Look-ups of the enumeration tables. An id too wide for the table's key
// names nothing.
template <typename Key>
bool EnumHas(const std::map<Key, std::string>& table, uint32_t id)
{
	return id <= std::numeric_limits<Key>::max() && table.count(static_cast<Key>(id)) != 0;
}

template <typename Key>
std::string EnumNameOrEmpty(const std::map<Key, std::string>& table, uint32_t id)
{
	if (!EnumHas(table, id))
		return "";
	return table.at(static_cast<Key>(id));
}

// For texts that cannot be written without the name: a missing one ends the
// run with an error naming the table and the id.
std::string EnumNameRequired(const std::string& tableName, const std::map<uint8_t, std::string>& table,
                             uint32_t id);
std::string EnumNameRequired(const std::string& tableName, const std::map<uint16_t, std::string>& table,
                             uint32_t id);

// The record of the configuration file given with "-rconf".
class ConfigSettings
{
public:
	std::filesystem::path filePath;
	std::map<int32_t, std::vector<ZFile*>> segmentFileMap;  // owns the files
	std::map<uint32_t, std::string> symbolNames;
	std::vector<std::string> actorNames;
	std::vector<std::string> objectNames;
	std::vector<std::string> entranceNames;
	std::vector<std::string> specialEntranceNames;
	std::map<uint32_t, PooledTexture> pooledTextures;
	EnumNameTables enumNames;
	int32_t screenWidth = 320;
	int32_t screenHeight = 240;
	bool useScreenWidthHeightConstants = true;
	std::filesystem::path externalXmlFolder;
	std::vector<ExternalFileEntry> externalFileEntries;

	ConfigSettings() = default;
	~ConfigSettings();
	ConfigSettings(const ConfigSettings&) = delete;
	ConfigSettings& operator=(const ConfigSettings&) = delete;

	// Reads the file into this record; a second call adds to it. Fatal
	// problems throw std::runtime_error carrying the message to print.
	void Load(const std::filesystem::path& path);

	void LoadSymbolNames(const std::filesystem::path& path);
	void LoadTexturePool(const std::filesystem::path& path);

	static void OnSymbolMap(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnActorList(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnObjectList(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnEntranceList(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnSpecialEntranceList(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnTexturePool(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnBGConfig(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnEnumData(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnExternalXMLFolder(ConfigSettings& config, tinyxml2::XMLElement* element);
	static void OnExternalFile(ConfigSettings& config, tinyxml2::XMLElement* element);

private:
	// A list file named by an element's "File", relative to this file's folder.
	std::filesystem::path ListFilePath(tinyxml2::XMLElement* element) const;
};

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ConfigSettings.h"

// Cutscene commands and their entries. Fields are named by their place in the
// big-endian data: wordN is the 16-bit value at byte 2N, byteN the byte at N,
// longN the 32-bit value at 4N, floatN the single at 4N; entry fields count from
// the entry, command fields from the command body (the byte after the id).
// Objects are filled by their constructors and only read afterwards.

using CutsceneData = std::span<const uint8_t>;

// Macro name and argument format of a command id that has a named macro.
struct CutsceneMacroInfo
{
	std::string macroName;
	std::string argumentFormat;
};

using CutsceneMacroTable = std::unordered_map<int32_t, CutsceneMacroInfo>;

class CutsceneSubCommandEntry
{
public:
	uint16_t word0 = 0;
	uint16_t word1 = 0;
	uint16_t word2 = 0;
	uint16_t word3 = 0;
	uint32_t commandID = 0;  // the owning command's id

	CutsceneSubCommandEntry(CutsceneData data, int64_t offset);
	virtual ~CutsceneSubCommandEntry() = default;

	virtual std::string RenderBody() const;
	virtual size_t RawSize() const;

protected:
	// For entries that read their words themselves.
	CutsceneSubCommandEntry() = default;
};

// The 48-byte actor-cue entry, the same in both titles; each title's subclass
// gives its own macro text. The writer takes this base, so a cue read under
// one title can be written in the other's form.
class CutsceneSubCommandEntry_ActorCue : public CutsceneSubCommandEntry
{
public:
	uint16_t word4 = 0;
	uint16_t word5 = 0;
	int32_t long3 = 0;
	int32_t long4 = 0;
	int32_t long5 = 0;
	int32_t long6 = 0;
	int32_t long7 = 0;
	int32_t long8 = 0;
	float float9 = 0;
	float float10 = 0;
	float float11 = 0;

	CutsceneSubCommandEntry_ActorCue(CutsceneData data, int64_t offset);
	size_t RawSize() const override;

	// The cue's text after its first field.
	std::string RenderCueArguments() const;
};

// The 12-byte text entry, read alike in both titles; each title's subclass
// gives its own macro text.
class CutsceneSubCommandEntry_Text : public CutsceneSubCommandEntry
{
public:
	uint16_t word4 = 0;
	uint16_t word5 = 0;

	CutsceneSubCommandEntry_Text(CutsceneData data, int64_t offset);
	size_t RawSize() const override;
};

class CutsceneCommand
{
public:
	uint32_t commandID = 0;
	uint32_t numEntries = 0;
	std::vector<std::unique_ptr<CutsceneSubCommandEntry>> entries;

	CutsceneCommand(CutsceneData data, int64_t bodyOffset);
	virtual ~CutsceneCommand() = default;
	CutsceneCommand(const CutsceneCommand&) = delete;
	CutsceneCommand& operator=(const CutsceneCommand&) = delete;

	virtual std::string RenderListMacro() const;
	virtual std::string RenderSource() const;
	virtual size_t RawSize() const;
	virtual void AssignCommandId(uint32_t id);

protected:
	// Reads numEntries entries of one class from body offset 4, one after the
	// other. The whole run is checked against the data first, so a damaged
	// count ends the run before anything is allocated.
	template <typename Entry, typename... Extra>
	void ReadEntries(CutsceneData data, int64_t bodyOffset, size_t entrySize, Extra... extra);
};

// Checks that `count` records of `size` bytes from `offset` lie in the data
// (throws DataRangeError otherwise).
void RequireCutsceneRecords(CutsceneData data, int64_t offset, uint64_t count, uint64_t size);

template <typename Entry, typename... Extra>
void CutsceneCommand::ReadEntries(CutsceneData data, int64_t bodyOffset, size_t entrySize,
                                  Extra... extra)
{
	int64_t offset = bodyOffset + 4;
	RequireCutsceneRecords(data, offset, numEntries, entrySize);
	entries.reserve(numEntries);
	for (uint32_t i = 0; i < numEntries; i++)
	{
		auto entry = std::make_unique<Entry>(data, offset, extra...);
		offset += int64_t(entry->RawSize());
		entries.push_back(std::move(entry));
	}
}

// Shared by both titles (title A id 140, title B id 157).
class CutsceneSubCommandEntry_SetTime : public CutsceneSubCommandEntry
{
public:
	uint8_t byte6 = 0;
	uint8_t byte7 = 0;

	CutsceneSubCommandEntry_SetTime(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

class CutsceneCommand_Time : public CutsceneCommand
{
public:
	CutsceneCommand_Time(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

// The configuration's name tables, which cutscene texts take their names from.
const EnumNameTables& CutsceneEnumNames();

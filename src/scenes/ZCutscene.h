#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OtherStructs/CutsceneCommands.h"
#include "core/ZResource.h"

// A cutscene: a big-endian list of commands after a count and an end frame,
// closed by the id 0xFFFFFFFF. The commands are read by the title of the File
// element being parsed.
//
// Made for the element "Cutscene", or by another resource: construct it with
// the owning file, ExtractAtOffset(offset), optionally SetName(MakeDefaultName(
// prefix)), AddOwnDeclaration(prefix, ""), then hand it to ZFile::AddResource
// (or keep it and export it through its holder).
class ZCutscene : public ZResource
{
public:
	int32_t numCommands = 0;  // as read, also when the end marker comes earlier
	int32_t endFrame = 0;
	std::vector<std::unique_ptr<CutsceneCommand>> commands;

	explicit ZCutscene(ZFile* nParent);
	~ZCutscene() override;

	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	// Counts the end marker as 8 bytes under title A and 4 under title B, by
	// the title current when asked.
	size_t RawSize() const override;

	// Command id -> the command read at the body offset (the byte after the id).
	static std::unique_ptr<CutsceneCommand> CreateCommandVQ(CutsceneData data, uint32_t id, int64_t bodyOffset);
	// The ids of actor-cue lists of each title.
	static bool IsVQActorCueId(uint32_t id);
	static bool IsKavActorCueId(uint32_t id);
	// Null for the ids that have no class (7 and 8).
	static std::unique_ptr<CutsceneCommand> CreateCommandKav(CutsceneData data, uint32_t id, int64_t bodyOffset);
};

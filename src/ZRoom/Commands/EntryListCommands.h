/*
 * Declares the fixed-size records read from room command data and the commands that keep lists of
 * them. Each record struct names its fields after their byte offset in the raw big-endian record.
 * Its kSize is the record length, used both as the read stride and to size the array declaration.
 * Read builds a record from an offset, and Text prints its initializer body. Each command class
 * stores its parsed entries in a public vector that ParseRawData fills and that DeclareReferences
 * and RenderBody read afterwards.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZRoom/ZRoomCommand.h"
#include "scenes/ActorEntry.h"

// Commands pointing at a list of fixed-size entries whose count is the
// command's parameter byte. Each declares its list as one array.

struct LightInfoEntry
{
	// Byte 1 of the record is not stored, so the next field is at offset 2.
	uint8_t value0 = 0;
	int16_t value2 = 0;
	int16_t value4 = 0;
	int16_t value6 = 0;
	uint8_t value8 = 0;
	uint8_t value9 = 0;
	uint8_t value10 = 0;
	uint8_t value11 = 0;
	int16_t value12 = 0;

	// The record ends with value12 at bytes 12 and 13.
	static constexpr uint32_t kSize = 14;
	static LightInfoEntry Read(const std::vector<uint8_t>& data, uint32_t offset);
	std::string Text() const;
};

struct TransitionActorEntry
{
	uint8_t value0 = 0;
	uint8_t value1 = 0;
	uint8_t value2 = 0;
	uint8_t value3 = 0;
	// Printed through ActorNameText rather than as a number.
	uint16_t actorNum = 0;
	int16_t value6 = 0;
	int16_t value8 = 0;
	int16_t value10 = 0;
	int16_t value12 = 0;
	uint16_t value14 = 0;

	// The record ends with value14 at bytes 14 and 15.
	static constexpr uint32_t kSize = 16;
	static TransitionActorEntry Read(const std::vector<uint8_t>& data, uint32_t offset);
	std::string Text() const;
};

struct LightSettingsEntry
{
	// Kept raw and printed as hex, one byte each.
	uint8_t bytes[18] = {};
	uint16_t value18 = 0;
	uint16_t value20 = 0;

	// 18 raw bytes plus two 16-bit words.
	static constexpr uint32_t kSize = 22;
	static LightSettingsEntry Read(const std::vector<uint8_t>& data, uint32_t offset);
	std::string Text() const;
};

// Also the entry of the minimap list.
struct MinimapRecord
{
	uint16_t value0 = 0;
	uint16_t value2 = 0;
	uint16_t value4 = 0;
	uint16_t value6 = 0;
	uint16_t value8 = 0;

	// Five 16-bit words.
	static constexpr uint32_t kSize = 10;
	static MinimapRecord Read(const std::vector<uint8_t>& data, uint32_t offset);
	std::string Text() const;
};

// An object id as its name from the configuration's object list, else hex.
std::string ObjectNameText(uint16_t id);

class SetStartPositionList : public ZRoomCommand
{
public:
	// Empty when the parameter byte is 0; no array is then declared.
	std::vector<ActorEntry> actors;

	explicit SetStartPositionList(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetObjectList : public ZRoomCommand
{
public:
	// Raw object ids, printed by name through ObjectNameText.
	std::vector<uint16_t> objects;

	explicit SetObjectList(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetLightList : public ZRoomCommand
{
public:
	std::vector<LightInfoEntry> lights;
	// The parameter byte as parsed; RenderBody prints this rather than lights.size().
	uint8_t lightCount = 0;

	explicit SetLightList(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetTransitionActorList : public ZRoomCommand
{
public:
	// Declared as an array even when empty.
	std::vector<TransitionActorEntry> transitionActors;

	explicit SetTransitionActorList(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetLightingSettings : public ZRoomCommand
{
public:
	// The declared element type depends on the title being read.
	std::vector<LightSettingsEntry> settings;

	explicit SetLightingSettings(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetMinimapChests : public ZRoomCommand
{
public:
	// Declared even when empty, and its count is printed in hex.
	std::vector<MinimapRecord> chests;

	explicit SetMinimapChests(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

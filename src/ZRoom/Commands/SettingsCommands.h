/*
 * Declares one class per settings command, each holding the fields its ParseRawData fills from
 * fixed byte positions and a RenderBody that prints them. Classes without a ParseRawData override
 * keep no fields and print fixed text. Numbered fields name the command byte they copy, counted
 * from the command's start, except that byte1 and settingsByte1 hold paramByte.
 */
#pragma once

#include <cstdint>
#include <string>

#include "ZRoom/ZRoomCommand.h"

// Commands whose data lies wholly in their own 8 bytes: they declare nothing
// and only copy bytes into fields.

class SetWind : public ZRoomCommand
{
public:
	// Bytes 4 to 7 of the command, printed as decimals.
	uint8_t byte4 = 0;
	uint8_t byte5 = 0;
	uint8_t byte6 = 0;
	uint8_t byte7 = 0;

	explicit SetWind(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetSpecialObjects : public ZRoomCommand
{
public:
	// From paramByte; printed by name when the configuration's hint enum has it.
	uint8_t hintType = 0;
	// Big-endian from bytes 6 and 7.
	uint16_t objectId = 0;

	explicit SetSpecialObjects(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetRoomBehavior : public ZRoomCommand
{
public:
	uint8_t behaviorByte = 0;
	// Bytes 4 to 7 as one big-endian word; the fields below are cut from it.
	uint32_t behaviorWord = 0;
	uint8_t behaviorLowByte = 0;
	// bit8 to bit12 each hold one bit of behaviorWord; bit 9 has no field.
	bool bit8 = false;
	bool bit10 = false;
	bool bit11 = false;
	bool bit12 = false;

	explicit SetRoomBehavior(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class Unused09 : public ZRoomCommand
{
public:
	explicit Unused09(ZFile* nParent);
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetTimeSettings : public ZRoomCommand
{
public:
	// Bytes 4, 5 and 6; byte 7 is not kept.
	uint8_t byte4 = 0;
	uint8_t byte5 = 0;
	uint8_t byte6 = 0;

	explicit SetTimeSettings(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetSkyboxSettings : public ZRoomCommand
{
public:
	uint8_t settingsByte1 = 0;
	uint8_t byte4 = 0;
	uint8_t byte5 = 0;
	// Raw byte 6; rendering treats any nonzero value as true.
	uint8_t flag6 = 0;

	explicit SetSkyboxSettings(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetSkyboxModifier : public ZRoomCommand
{
public:
	// Raw bytes 4 and 5, each printed true when nonzero.
	uint8_t disable4 = 0;
	uint8_t disable5 = 0;

	explicit SetSkyboxModifier(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class SetSoundSettings : public ZRoomCommand
{
public:
	// Holds paramByte; bytes 4 and 5 have no field.
	uint8_t byte1 = 0;
	uint8_t byte6 = 0;
	uint8_t byte7 = 0;

	explicit SetSoundSettings(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x19 of title B (the other titles read it as SetCameraSettings).
class SetWorldMapVisited : public ZRoomCommand
{
public:
	explicit SetWorldMapVisited(ZFile* nParent);
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

class Unused1D : public ZRoomCommand
{
public:
	explicit Unused1D(ZFile* nParent);
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x16.
class SetEchoSettings : public ZRoomCommand
{
public:
	// Byte 7 of the command.
	uint8_t echo = 0;

	explicit SetEchoSettings(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x19 of the titles other than B.
class SetCameraSettings : public ZRoomCommand
{
public:
	uint8_t miscByte = 0;
	// Bytes 4 to 7, big-endian, printed as eight hex digits.
	uint32_t miscWord = 0;

	explicit SetCameraSettings(ZFile* nParent);
	void ParseRawData() override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

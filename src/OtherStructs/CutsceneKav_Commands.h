/*
 * Declares title A's cutscene classes, most of them a command holding entries of a single kind.
 * Entries render their own line through RenderBody and commands supply the list macro. Destination
 * and transition instead override RenderSource to print themselves as one line. The camera,
 * destination and transition commands override RawSize, while the other commands keep the base
 * rule of first entry size times count plus 8.
 */
#pragma once

#include "OtherStructs/CutsceneCommands.h"

// Cutscene commands and entries of title A.

// Command id -> macro of the generic commands that have one; built on first use.
const CutsceneMacroTable& CutsceneKavMacroTable();

// Takes the shared 48-byte layout and constructor; only the macro text is its own.
class CutsceneKavSubCommandEntry_ActorCue : public CutsceneSubCommandEntry_ActorCue
{
public:
	using CutsceneSubCommandEntry_ActorCue::CutsceneSubCommandEntry_ActorCue;
	std::string RenderBody() const override;
};

class CutsceneKavCommand_ActorCue : public CutsceneCommand
{
public:
	CutsceneKavCommand_ActorCue(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

// An entry despite its name: one point of a camera spline.
class CutsceneKavCommand_CameraPoint : public CutsceneSubCommandEntry
{
public:
	// 0xFF ends the camera list, and any nonzero value renders as a stop.
	uint8_t byte0 = 0;
	int8_t byte1 = 0;
	// The word at byte 2, read signed, beside the base's unsigned word1 at the same place.
	int16_t word1s = 0;
	float float1 = 0;
	int16_t word4 = 0;
	int16_t word5 = 0;
	int16_t word6 = 0;
	int16_t word7 = 0;

	CutsceneKavCommand_CameraPoint(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

// Ids 1, 2, 5, 6: the points run through the first one marked 0xFF.
class CutsceneKavCommand_GenericCameraCmd : public CutsceneCommand
{
public:
	// Read from body bytes 0 to 7, the first four of which also hold numEntries.
	uint16_t word0 = 0;
	uint16_t word1 = 0;
	uint16_t word2 = 0;
	uint16_t word3 = 0;

	CutsceneKavCommand_GenericCameraCmd(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
	size_t RawSize() const override;
};

// A single line (id 1000); numEntries is read but plays no part.
class CutsceneKavCommand_Destination : public CutsceneCommand
{
public:
	uint16_t word2 = 0;
	uint16_t word3 = 0;
	uint16_t word4 = 0;
	// Read, and counted in RawSize, but not printed.
	uint16_t word5 = 0;

	CutsceneKavCommand_Destination(CutsceneData data, int64_t bodyOffset);
	std::string RenderSource() const override;
	size_t RawSize() const override;
};

// A single line (id 45).
class CutsceneKavCommand_Transition : public CutsceneCommand
{
public:
	uint16_t word2 = 0;
	uint16_t word3 = 0;
	uint16_t word4 = 0;

	CutsceneKavCommand_Transition(CutsceneData data, int64_t bodyOffset);
	std::string RenderSource() const override;
	size_t RawSize() const override;
};

class CutsceneKavSubCommandEntry_GenericCmd : public CutsceneSubCommandEntry
{
public:
	// long0 and long1 cover the same bytes as the base's word0 to word3.
	uint32_t long0 = 0;
	uint32_t long1 = 0;
	uint32_t long2 = 0;
	uint32_t long3 = 0;
	uint32_t long4 = 0;
	uint32_t long5 = 0;
	uint32_t long6 = 0;
	uint32_t long7 = 0;
	uint32_t long8 = 0;
	uint32_t long9 = 0;
	uint32_t long10 = 0;
	uint32_t long11 = 0;

	// id is stored as commandID so that RenderBody can pick its table row.
	CutsceneKavSubCommandEntry_GenericCmd(CutsceneData data, int64_t offset, uint32_t id);
	std::string RenderBody() const override;
	size_t RawSize() const override;

	// longN by its index, 0 to 11.
	uint32_t Long(int index) const;
};

// Keeps the base RawSize: 48 bytes per entry plus 8.
class CutsceneKavCommand_GenericCmd : public CutsceneCommand
{
public:
	CutsceneKavCommand_GenericCmd(CutsceneData data, int64_t bodyOffset, uint32_t id);
	std::string RenderListMacro() const override;
};

class CutsceneKavSubCommandEntry_Rumble : public CutsceneSubCommandEntry
{
public:
	uint8_t byte6 = 0;
	uint8_t byte7 = 0;
	uint8_t byte8 = 0;
	uint8_t byte9 = 0;
	uint8_t byte10 = 0;

	CutsceneKavSubCommandEntry_Rumble(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

class CutsceneKavCommand_Rumble : public CutsceneCommand
{
public:
	CutsceneKavCommand_Rumble(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

class CutsceneKavSubCommandEntry_Text : public CutsceneSubCommandEntry_Text
{
public:
	using CutsceneSubCommandEntry_Text::CutsceneSubCommandEntry_Text;
	std::string RenderBody() const override;
};

class CutsceneKavCommand_Text : public CutsceneCommand
{
public:
	CutsceneKavCommand_Text(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

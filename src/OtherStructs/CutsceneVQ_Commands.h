/*
 * Declares the title-B cutscene command classes. Most command kinds come as a pair: a
 * CutsceneCommand subclass built from the cutscene data and a body offset, which prints the list
 * macro, and a CutsceneSubCommandEntry subclass whose RenderBody prints one entry. Entries that
 * override RawSize report their own size instead of the base class's. The GenericCmd pair is also
 * given an id, so one pair can stand for more than one command id. The spline command keeps a
 * spline count and a point count and overrides RawSize, because its body follows the variable
 * layout described above the spline entries.
 */
#pragma once

#include "OtherStructs/CutsceneCommands.h"

// Cutscene commands and entries of title B.

// Command id -> macro of the generic commands that have one; built on first use.
const CutsceneMacroTable& CutsceneVQMacroTable();

// Construction and parsing come from the generic actor cue entry through the using declaration;
// only the printed body is specific to this title.
class CutsceneVQSubCommandEntry_ActorCue : public CutsceneSubCommandEntry_ActorCue
{
public:
	using CutsceneSubCommandEntry_ActorCue::CutsceneSubCommandEntry_ActorCue;
	std::string RenderBody() const override;
};

class CutsceneVQCommand_ActorCue : public CutsceneCommand
{
public:
	CutsceneVQCommand_ActorCue(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

class CutsceneSubCommandEntry_FadeOutSeq : public CutsceneSubCommandEntry
{
public:
	// The only field this entry adds over its base; RawSize is overridden with it.
	uint32_t long2 = 0;

	CutsceneSubCommandEntry_FadeOutSeq(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

class CutsceneVQCommand_FadeOutSeq : public CutsceneCommand
{
public:
	CutsceneVQCommand_FadeOutSeq(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

class CutsceneVQSubCommandEntry_GenericCmd : public CutsceneSubCommandEntry
{
public:
	// The id is passed in rather than read, so this entry prints whichever generic command the
	// caller chose.
	CutsceneVQSubCommandEntry_GenericCmd(CutsceneData data, int64_t offset, uint32_t id);
	std::string RenderBody() const override;
};

class CutsceneVQCommand_GenericCmd : public CutsceneCommand
{
public:
	// CutsceneVQMacroTable maps command ids to macros for the commands that have one.
	CutsceneVQCommand_GenericCmd(CutsceneData data, int64_t bodyOffset, uint32_t id);
	std::string RenderListMacro() const override;
};

// Overrides only the constructor, so its printed body and its size come from the base entry class.
class CutsceneSubCommandEntry_NonImplemented : public CutsceneSubCommandEntry
{
public:
	CutsceneSubCommandEntry_NonImplemented(CutsceneData data, int64_t offset);
};

// Also stands in for the title-A ids that have no class.
class CutsceneVQCommand_NonImplemented : public CutsceneCommand
{
public:
	// Does not override RenderListMacro, so the base command's rendering is used.
	CutsceneVQCommand_NonImplemented(CutsceneData data, int64_t bodyOffset);
};

class CutsceneVQSubCommandEntry_Rumble : public CutsceneSubCommandEntry
{
public:
	// Fields added over the base entry; RawSize is overridden alongside them.
	uint8_t byte6 = 0;
	uint8_t byte7 = 0;
	uint8_t byte8 = 0;

	CutsceneVQSubCommandEntry_Rumble(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

class CutsceneVQCommand_Rumble : public CutsceneCommand
{
public:
	CutsceneVQCommand_Rumble(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

// Like the actor cue entry, it inherits its constructors and replaces only RenderBody.
class CutsceneVQSubCommandEntry_Text : public CutsceneSubCommandEntry_Text
{
public:
	using CutsceneSubCommandEntry_Text::CutsceneSubCommandEntry_Text;
	std::string RenderBody() const override;
};

class CutsceneVQCommand_Text : public CutsceneCommand
{
public:
	CutsceneVQCommand_Text(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

class CutsceneSubCommandEntry_TransitionGeneral : public CutsceneSubCommandEntry
{
public:
	// Six single-byte fields added over the base entry; RawSize is overridden to match.
	uint8_t byte6 = 0;
	uint8_t byte7 = 0;
	uint8_t byte8 = 0;
	uint8_t byte9 = 0;
	uint8_t byte10 = 0;
	uint8_t byte11 = 0;

	CutsceneSubCommandEntry_TransitionGeneral(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

class CutsceneVQCommand_TransitionGeneral : public CutsceneCommand
{
public:
	CutsceneVQCommand_TransitionGeneral(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
};

// Splines: a header (word0 is the point count n), 2n camera points and n misc
// points each, then the footer 0xFFFF, 0x0004.
class CutsceneSubCommandEntry_SplineHeader : public CutsceneSubCommandEntry
{
public:
	CutsceneSubCommandEntry_SplineHeader(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
};

class CutsceneSubCommandEntry_SplineCamPoint : public CutsceneSubCommandEntry
{
public:
	uint8_t byte0 = 0;  // interpolation type
	uint8_t byte1 = 0;
	uint16_t word4 = 0;
	uint16_t word5 = 0;  // what the point is relative to

	CutsceneSubCommandEntry_SplineCamPoint(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

class CutsceneSubCommandEntry_SplineMiscPoint : public CutsceneSubCommandEntry
{
public:
	CutsceneSubCommandEntry_SplineMiscPoint(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
};

class CutsceneSubCommandEntry_SplineFooter : public CutsceneSubCommandEntry
{
public:
	CutsceneSubCommandEntry_SplineFooter(CutsceneData data, int64_t offset);
	std::string RenderBody() const override;
	size_t RawSize() const override;
};

class CutsceneVQCommand_Spline : public CutsceneCommand
{
public:
	// Counts kept by the command, which are needed because RawSize cannot be a fixed value for the
	// variable spline layout.
	uint32_t splineCount = 0;
	uint32_t pointCount = 0;

	CutsceneVQCommand_Spline(CutsceneData data, int64_t bodyOffset);
	std::string RenderListMacro() const override;
	size_t RawSize() const override;
};

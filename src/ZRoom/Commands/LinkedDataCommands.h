#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZRoom/ZRoomCommand.h"
#include "resources/ZVector.h"
#include "scenes/ZTextureAnimation.h"

class ZActorList;
class ZCollisionHeader;
class ZCutscene;
class PolygonTypeBase;

// Commands whose parameter word points at data that they declare or at a
// resource that they create.

struct CutsceneEntry
{
	int16_t value0 = 0;
	int16_t value2 = 0;
	int16_t value4 = 0;
	int16_t value6 = 0;
	int16_t value8 = 0;
	uint8_t value10 = 0;
	uint8_t value11 = 0;
	int16_t value12 = 0;
	uint8_t value14 = 0;
	uint8_t value15 = 0;

	static constexpr uint32_t kSize = 16;
	static CutsceneEntry Read(const std::vector<uint8_t>& data, uint32_t offset);
	std::string Text() const;
};

struct ActorCsCamInfo
{
	int16_t value0 = 0;
	int16_t numPoints = 0;
	uint32_t pointsAddress = 0;
	uint32_t pointsOffset = 0;  // pointsAddress & 0xFFFFFF

	static constexpr uint32_t kSize = 8;
};

struct CutsceneScriptEntry
{
	uint32_t dataAddress = 0;
	uint16_t value4 = 0;
	uint8_t value6 = 0;
	uint8_t value7 = 0;

	static constexpr uint32_t kSize = 8;
};

// Id 0x01. The list it reads goes to the file when the command declares it;
// a list already declared at that offset is used instead.
class SetActorList : public ZRoomCommand
{
public:
	uint32_t actorCount = 0;
	ZActorList* actorList = nullptr;  // the command's own list, or the file's

	explicit SetActorList(ZFile* nParent);
	~SetActorList() override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;

private:
	std::unique_ptr<ZActorList> ownedList;  // until the file takes it
};

// Id 0x02.
class SetCsCamera : public ZRoomCommand
{
public:
	std::vector<ActorCsCamInfo> cameras;
	std::vector<ZVector> points;

	explicit SetCsCamera(ZFile* nParent);
	~SetCsCamera() override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x03. The header it reads belongs to the file's resources.
class SetCollisionHeader : public ZRoomCommand
{
public:
	ZCollisionHeader* collisionHeader = nullptr;  // the file's; null for a null pointer

	explicit SetCollisionHeader(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x17: a list of script entries in title B, one cutscene in the others.
class SetCutscenes : public ZRoomCommand
{
public:
	// Title A's cutscene. It is in no file's list, so the command owns it.
	std::vector<std::shared_ptr<ZCutscene>> cutsceneList;
	std::vector<CutsceneScriptEntry> scriptEntries;
	uint8_t numCutscenes = 0;

	explicit SetCutscenes(ZFile* nParent);
	~SetCutscenes() override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;

	// Whether a cutscene pointer lands in this file's data: its segment is the
	// file's and, for a file placed by "BaseAddress", it converts to an offset
	// inside the data. Only such a pointer has a cutscene of this file.
	bool PointsIntoOwnFile(uint32_t segmentedAddress) const;

private:
	// Makes, declares and files the cutscene at the address unless it lies
	// outside this file or something is declared there already.
	void DeclareCutsceneAt(uint32_t segmentedAddress, const std::string& prefix);
};

// Id 0x18: the slots of the alternate command lists; each non-zero slot that
// nothing declares yet becomes a new alternate header of the file.
class SetAlternateHeaders : public ZRoomCommand
{
public:
	std::vector<uint32_t> headers;

	explicit SetAlternateHeaders(ZFile* nParent);
	~SetAlternateHeaders() override;
	void DeclareReferences(const std::string& prefix) override;
	void ParseRawDataLate() override;
	void ResolveLateReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x1A. The list belongs to the command; the parameters it makes go to the
// file.
class SetAnimatedMaterialList : public ZRoomCommand
{
public:
	ZTextureAnimation textureAnimation;

	explicit SetAnimatedMaterialList(ZFile* nParent);
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x1B.
class SetActorCutsceneList : public ZRoomCommand
{
public:
	std::vector<CutsceneEntry> entries;

	explicit SetActorCutsceneList(ZFile* nParent);
	~SetActorCutsceneList() override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

// Id 0x0A: the room's shape, made while the room parses (with its display
// lists) and declared in the file's declaration pass.
class SetMesh : public ZRoomCommand
{
public:
	uint8_t meshHeaderType = 0;
	std::shared_ptr<PolygonTypeBase> roomShape;

	explicit SetMesh(ZFile* nParent);
	~SetMesh() override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	uint8_t GetCommandId() const override;
	std::string GetCommandStructName() const override;
};

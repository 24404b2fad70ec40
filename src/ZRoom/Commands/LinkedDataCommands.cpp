/*
 * Room commands whose data points at separate resources or arrays. Each command parses the
 * pointed-to data and registers or declares it in the parent ZFile. The parent's declaration and
 * resource tables are the shared state. Commands look there first, through FindDeclaration,
 * FindResources and IsOffsetDeclared, to reuse what already exists instead of making duplicates at
 * the same offset. ParseRawData runs before DeclareReferences. The alternate-header list parses
 * late, because its slot count comes from the distance to the next declaration, so the other
 * declarations must exist first.
 */
#include "ZRoom/Commands/LinkedDataCommands.h"

#include "ZRoom/Commands/ReadEntryList.h"
#include "ZRoom/RoomShapes.h"
#include "ZRoom/ZRoom.h"
#include "scenes/ZActorList.h"
#include "scenes/ZCollisionHeader.h"
#include "scenes/ZCutscene.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZFileInternal.h"

namespace
{
// The name of a declaration or room that covers the offset past its start, or
// "" when nothing does.
std::string NameCoveringOffset(const ZFile* file, uint32_t offset)
{
	// Only a declaration that begins before the offset counts. For a declaration at 0x100, offset
	// 0x120 returns its name, while offset 0x100 falls through to the room check.
	const DeclarationRecord* record = file->FindDeclarationContaining(offset);
	if (record != nullptr && record->address != offset)
		return record->name;
	// A room whose declaration the file refused still covers its command list.
	const ZResource* room = file->FindRoomCovering(offset);
	return room != nullptr ? room->GetName() : "";
}

}  // namespace

// Reads a 16-byte record: five signed words at offsets 0 to 8, bytes at 10 and 11, a signed word
// at 12, and bytes at 14 and 15.
CutsceneEntry CutsceneEntry::Read(const std::vector<uint8_t>& data, uint32_t offset)
{
	CutsceneEntry e;
	const int64_t at = offset;
	e.value0 = static_cast<int16_t>(ReadUInt16BE(data, at));
	e.value2 = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
	e.value4 = static_cast<int16_t>(ReadUInt16BE(data, at + 4));
	e.value6 = static_cast<int16_t>(ReadUInt16BE(data, at + 6));
	e.value8 = static_cast<int16_t>(ReadUInt16BE(data, at + 8));
	e.value10 = ReadUInt8(data, at + 10);
	e.value11 = ReadUInt8(data, at + 11);
	e.value12 = static_cast<int16_t>(ReadUInt16BE(data, at + 12));
	e.value14 = ReadUInt8(data, at + 14);
	e.value15 = ReadUInt8(data, at + 15);
	return e;
}

std::string CutsceneEntry::Text() const
{
	const auto& endSfx = Globals::singleton->config.enumNames.endSfx;
	// The byte at offset 10 prints as its end-sound enum name when the configuration defines that
	// value, and as a plain number otherwise.
	if (EnumHas(endSfx, value10))
		return FormatString("%i, %i, %i, %i, %i, %s, %i, %i, %i, %i", value0, value2, value4,
		                    value6, value8, EnumNameOrEmpty(endSfx, value10).c_str(), value11,
		                    value12, value14, value15);
	return FormatString("%i, %i, %i, %i, %i, %i, %i, %i, %i, %i", value0, value2, value4, value6,
	                    value8, value10, value11, value12, value14, value15);
}

// Actor list

SetActorList::SetActorList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

SetActorList::~SetActorList() = default;

void SetActorList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	actorCount = paramByte;
	// The new list stays owned here until DeclareReferences either hands it to the parent or drops
	// it. actorList is the pointer used from then on.
	ownedList = std::make_unique<ZActorList>(parent);
	actorList = ownedList.get();
	actorList->ExtractWithCount(dataOffset, paramByte);
}

void SetActorList::DeclareReferences(const std::string& prefix)
{
	if (parent->IsOffsetDeclared(dataOffset))
	{
		// Another command or the XML got there first: share its list. Other
		// resources may start at the same offset, so look past them.
		ownedList.reset();
		actorList = nullptr;
		ZResource* found = nullptr;
		// The first ActorList resource at the offset wins. If none is an ActorList, found ends as
		// the last resource seen, and the cast below then fails.
		for (ZResource* res : parent->FindResources(dataOffset))
		{
			found = res;
			if (res->GetResourceType() == ZResourceType::ActorList)
				break;
		}
		if (found == nullptr)
			ZFileInternalError("actorList != nullptr", __PRETTY_FUNCTION__);
		actorList = dynamic_cast<ZActorList*>(found);
		if (actorList == nullptr)
			ZFileInternalError("actorList->GetResourceType() == ZResourceType::ActorList",
			                   __PRETTY_FUNCTION__);
		return;
	}

	// A name set earlier is kept; only an unnamed list gets the default name.
	if (actorList->GetName().empty())
		actorList->SetName(actorList->MakeDefaultName(prefix));
	actorList->AddOwnDeclaration(prefix, "");
	// Ownership moves to the parent. ownedList is empty afterwards, but actorList still points at
	// the list the parent now owns.
	parent->AddResource(std::move(ownedList));
}

std::string SetActorList::RenderBody()
{
	// Prints the parameter byte, not the number of actors extracted.
	return FormatString("SCENE_CMD_ACTOR_LIST(%i, %s)", actorCount,
	                    NamePointer(paramWord, "ActorEntry").c_str());
}

uint8_t SetActorList::GetCommandId() const
{
	return 0x01;
}

std::string SetActorList::GetCommandStructName() const
{
	return "SCmdActorList";
}

// Cutscene camera list

SetCsCamera::SetCsCamera(ZFile* nParent) : ZRoomCommand(nParent)
{
}

SetCsCamera::~SetCsCamera() = default;

void SetCsCamera::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	if (paramByte == 0)
		return;

	RequireDataRange(data, dataOffset, static_cast<uint64_t>(paramByte) * ActorCsCamInfo::kSize);
	int64_t pointCount = 0;
	cameras.reserve(paramByte);
	for (uint32_t i = 0; i < paramByte; i++)
	{
		const int64_t at = static_cast<int64_t>(dataOffset) + i * ActorCsCamInfo::kSize;
		ActorCsCamInfo info;
		info.value0 = static_cast<int16_t>(ReadUInt16BE(data, at));
		info.numPoints = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
		info.pointsAddress = ReadUInt32BE(data, at + 4);
		// Only the low 24 bits are kept as a file offset, so 0x02001230 gives 0x001230.
		info.pointsOffset = info.pointsAddress & 0xFFFFFF;
		// The sum is signed 64-bit because numPoints is a signed word. Negative counts lower the
		// total, and a total of zero or less reads no points.
		pointCount += info.numPoints;
		cameras.push_back(info);
	}
	if (pointCount <= 0)
		return;

	// Every record's points follow one another from the first record's pointer.
	uint32_t offset = cameras[0].pointsOffset;
	// Each point is three S16 values, which is 6 bytes.
	RequireDataRange(data, offset, static_cast<uint64_t>(pointCount) * 6);
	points.reserve(pointCount);
	for (int64_t i = 0; i < pointCount; i++)
	{
		ZVector point(parent);
		point.InitFromFileData(offset, ScalarValueType::S16, 3);
		// Advancing by the point's own size keeps the points back to back.
		offset += static_cast<uint32_t>(point.RawSize());
		points.push_back(std::move(point));
	}
}

void SetCsCamera::DeclareReferences(const std::string& prefix)
{
	if (!points.empty())
	{
		const uint32_t pointsOffset = cameras[0].pointsOffset;
		std::string body;
		for (size_t i = 0; i < points.size(); i++)
		{
			if (i != 0)
				body += "\n";
			body += FormatString("\t{ %s },", points[i].RenderBody().c_str());
		}
		parent->AddArrayDeclaration(
			pointsOffset, DeclAlign::Default, points.size() * points[0].RawSize(),
			points[0].GetSourceTypeName(),
			FormatString("%sCsCameraPoints_%06X", prefix.c_str(), pointsOffset), points.size(),
			body);
	}

	if (!cameras.empty())
	{
		// All records name the one points array, declared at the first record's pointer.
		const std::string pointsName = NamePointer(cameras[0].pointsAddress, "Vec3s");
		std::string body;
		int32_t firstPoint = 0;
		for (size_t i = 0; i < cameras.size(); i++)
		{
			if (i != 0)
				body += "\n";
			body += FormatString("\t{ %i, %i, &%s[%i] },", cameras[i].value0,
			                     cameras[i].numPoints, pointsName.c_str(), firstPoint);
			// A running start index: counts of 3 and 5 print &name[0] and then &name[3].
			firstPoint += cameras[i].numPoints;
		}
		parent->AddArrayDeclaration(
			dataOffset, DeclAlign::Default, cameras.size() * ActorCsCamInfo::kSize,
			"ActorCsCamInfo",
			FormatString("%s%s_%06X", prefix.c_str(), "ActorCsCamInfo", dataOffset),
			cameras.size(), body);
	}
}

std::string SetCsCamera::RenderBody()
{
	return FormatString("SCENE_CMD_ACTOR_CUTSCENE_CAM_LIST(%i, %s)",
	                    static_cast<int>(cameras.size()),
	                    NamePointer(paramWord, "ActorCsCamInfo").c_str());
}

uint8_t SetCsCamera::GetCommandId() const
{
	return 0x02;
}

std::string SetCsCamera::GetCommandStructName() const
{
	return "SCmdCsCameraList";
}

// Collision header

SetCollisionHeader::SetCollisionHeader(ZFile* nParent) : ZRoomCommand(nParent)
{
}

void SetCollisionHeader::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// A null pointer names no header: offset 0 holds the command list itself.
	if (paramWord == 0)
		return;

	// The name is built from the input file name and the offset, not from the prefix. Any header
	// reached at the same offset therefore finds the same name.
	const std::string headerName =
		FormatString("%sCollisionHeader_%06X", parent->GetInputFileName().c_str(), dataOffset);
	// Alternate headers share their scene's collision: it is read once.
	for (ZResource* resource : parent->FindResources(dataOffset))
	{
		auto* existing = dynamic_cast<ZCollisionHeader*>(resource);
		if (existing != nullptr && existing->GetName() == headerName)
		{
			collisionHeader = existing;
			return;
		}
	}

	auto header = std::make_unique<ZCollisionHeader>(parent);
	header->SetName(headerName);
	ZCollisionHeader* made = header.get();
	// The header is added to the parent only after its extraction has run inside GuardDataReads.
	GuardDataReads(parent, made, [&] { made->ExtractAtOffset(dataOffset); });
	collisionHeader = made;
	parent->AddResource(std::move(header));
}

void SetCollisionHeader::DeclareReferences(const std::string& prefix)
{
	// Stays null when the pointer was 0, so nothing is declared.
	if (collisionHeader != nullptr)
		collisionHeader->AddOwnDeclaration(prefix, "");
}

std::string SetCollisionHeader::RenderBody()
{
	return FormatString("SCENE_CMD_COL_HEADER(%s)",
	                    NamePointer(paramWord, "CollisionHeader").c_str());
}

uint8_t SetCollisionHeader::GetCommandId() const
{
	return 0x03;
}

std::string SetCollisionHeader::GetCommandStructName() const
{
	return "SCmdColHeader";
}

// Cutscenes

SetCutscenes::SetCutscenes(ZFile* nParent) : ZRoomCommand(nParent)
{
}

SetCutscenes::~SetCutscenes() = default;

void SetCutscenes::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	numCutscenes = paramByte;

	if (IsTitleB())
	{
		const std::vector<uint8_t>& data = parent->GetFileBytes();
		if (numCutscenes == 0)
			return;
		// The whole script list is range-checked before reading. Each entry holds a data address
		// at offset 0, a word at 4 and bytes at 6 and 7.
		RequireDataRange(data, dataOffset,
		                 static_cast<uint64_t>(numCutscenes) * CutsceneScriptEntry::kSize);
		scriptEntries.reserve(numCutscenes);
		for (uint32_t i = 0; i < numCutscenes; i++)
		{
			const int64_t at = static_cast<int64_t>(dataOffset) + i * CutsceneScriptEntry::kSize;
			CutsceneScriptEntry entry;
			entry.dataAddress = ReadUInt32BE(data, at);
			entry.value4 = ReadUInt16BE(data, at + 4);
			entry.value6 = ReadUInt8(data, at + 6);
			entry.value7 = ReadUInt8(data, at + 7);
			scriptEntries.push_back(entry);
		}
		return;
	}

	// A null pointer names no cutscene, and one outside this file names
	// another file's: reading either here would parse unrelated bytes as one.
	if (paramWord == 0 || !PointsIntoOwnFile(paramWord))
		return;
	// This cutscene is kept in cutsceneList and not added to the parent's resources. It is
	// declared under the owning room's name only when nothing is declared at its offset yet.
	auto cutscene = std::make_shared<ZCutscene>(parent);
	cutscene->ExtractAtOffset(dataOffset);
	if (parent->FindDeclaration(dataOffset) == nullptr)
		cutscene->AddOwnDeclaration(owningRoom != nullptr ? owningRoom->GetName() : "", "");
	cutsceneList.push_back(std::move(cutscene));
}

// The segment must match the parent's segment. For segment 0x80, the address must also fall inside
// the file's bytes. With base 0x80001000 and 0x500 bytes, 0x80001400 passes, since 0x1400 - 0x1000
// = 0x400 < 0x500, while 0x80000F00 fails as it is below the base.
bool SetCutscenes::PointsIntoOwnFile(uint32_t segmentedAddress) const
{
	if (GetSegmentNumber(segmentedAddress) != parent->segment)
		return false;
	if (GetSegmentNumber(segmentedAddress) != 0x80)
		return true;
	// Compared before converting: an address below the base does not convert.
	const uint32_t offset = segmentedAddress & 0xFFFFFF;
	const uint32_t base = parent->baseAddress & 0xFFFFFF;
	return offset >= base && offset - base < parent->GetFileBytes().size();
}

void SetCutscenes::DeclareCutsceneAt(uint32_t segmentedAddress, const std::string& prefix)
{
	if (segmentedAddress == 0 || !PointsIntoOwnFile(segmentedAddress))
		return;
	const uint32_t offset = Seg2Filespace(segmentedAddress, parent->baseAddress);
	// An offset that is already declared is left to its owner, so a cutscene shared by several
	// entries is made only once.
	if (parent->FindDeclaration(offset) != nullptr)
		return;

	auto cutscene = std::make_unique<ZCutscene>(parent);
	cutscene->ExtractAtOffset(offset);
	cutscene->SetName(cutscene->MakeDefaultName(prefix));
	cutscene->AddOwnDeclaration(prefix, "");
	// Unlike the parse path, this declares the cutscene's own references and hands the cutscene to
	// the parent's resources.
	cutscene->DeclareReferences(prefix);
	parent->AddResource(std::move(cutscene));
}

void SetCutscenes::DeclareReferences(const std::string& prefix)
{
	if (!IsTitleB())
	{
		// Only when the parse could not declare its cutscene.
		DeclareCutsceneAt(paramWord, prefix);
		return;
	}

	const auto& spawnFlags = Globals::singleton->config.enumNames.spawnFlag;
	std::string body;
	for (size_t i = 0; i < scriptEntries.size(); i++)
	{
		const CutsceneScriptEntry& entry = scriptEntries[i];
		DeclareCutsceneAt(entry.dataAddress, prefix);

		if (i != 0)
			body += "\n";
		const std::string dataName = NamePointer(entry.dataAddress, "CutsceneData");
		// The spawn-flag byte prints as its enum name when the configuration defines it, and as
		// hex otherwise.
		if (EnumHas(spawnFlags, entry.value7))
			body += FormatString("    { %s, 0x%04X, 0x%02X, %s },", dataName.c_str(), entry.value4,
			                     entry.value6, EnumNameOrEmpty(spawnFlags, entry.value7).c_str());
		else
			body += FormatString("    { %s, 0x%04X, 0x%02X, 0x%02X },", dataName.c_str(),
			                     entry.value4, entry.value6, entry.value7);
	}

	// The list is named after the owning room, not the prefix.
	const std::string roomName = owningRoom != nullptr ? owningRoom->GetName() : "";
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, scriptEntries.size() * CutsceneScriptEntry::kSize,
		"CutsceneScriptEntry",
		FormatString("%sCutsceneScriptEntryList_%06X", roomName.c_str(), dataOffset),
		scriptEntries.size(), body);
}

std::string SetCutscenes::RenderBody()
{
	if (IsTitleB())
		return FormatString("SCENE_CMD_CUTSCENE_SCRIPT_LIST(%i, %s)", numCutscenes,
		                    NamePointer(paramWord, "CutsceneScriptEntry").c_str());
	return FormatString("SCENE_CMD_CUTSCENE_DATA(%s)",
	                    NamePointer(paramWord, "CutsceneData").c_str());
}

uint8_t SetCutscenes::GetCommandId() const
{
	return 0x17;
}

std::string SetCutscenes::GetCommandStructName() const
{
	return "SCmdCutsceneData";
}

// Alternate headers

SetAlternateHeaders::SetAlternateHeaders(ZFile* nParent) : ZRoomCommand(nParent)
{
}

SetAlternateHeaders::~SetAlternateHeaders() = default;

void SetAlternateHeaders::DeclareReferences(const std::string& prefix)
{
	// A placeholder makes the list's offset count as declared before its slots are known.
	// ParseRawDataLate later counts the slots from the distance to the next declaration.
	if (paramWord != 0)
		parent->AddPlaceholderDeclaration(
			dataOffset, FormatString("%sAlternateHeaders0x%06X", prefix.c_str(), dataOffset));
}

void SetAlternateHeaders::ParseRawDataLate()
{
	// A null list has no slots, even when something else is declared at offset 0.
	if (paramWord == 0)
		return;

	const std::vector<uint8_t>& data = parent->GetFileBytes();
	// Integer division drops a partial slot: a distance of 0x14 gives 5 slots, and 0x13 gives 4.
	const uint64_t slotCount = parent->DistanceToNextDeclaration(dataOffset) / 4;
	if (slotCount == 0)
		return;
	RequireDataRange(data, dataOffset, slotCount * 4);
	headers.reserve(slotCount);

	for (uint64_t i = 0; i < slotCount; i++)
	{
		const uint32_t address =
			ReadUInt32BE(data, static_cast<int64_t>(dataOffset) + static_cast<int64_t>(i) * 4);
		// Every slot is kept, null and skipped ones included, so the declared array matches the
		// slot count.
		headers.push_back(address);
		if (address == 0)
			continue;

		// The low 24 bits are taken as a file offset.
		const uint32_t offset = address & 0xFFFFFF;
		if (parent->FindDeclaration(offset) != nullptr)
			continue;
		// A header whose declaration the file refused is still a room of the
		// file: making it again would never end for lists that point back.
		if (dynamic_cast<ZRoom*>(parent->FindResource(offset)) != nullptr)
			continue;
		// Real headers never start inside other data. One that starts inside a
		// command list would read its tail again, and the next slot its tail
		// again, growing with the square of the list.
		const std::string coveredBy = NameCoveringOffset(parent, offset);
		if (!coveredBy.empty())
		{
			REPORT_RESOURCE_WARNING(
				WarningType::Intersection, parent, owningRoom,
				dataOffset + static_cast<uint32_t>(i) * 4,
				FormatString("alternate header 0x%08X starts inside '%s'", address,
			               coveredBy.c_str()),
				"The slot is kept but no header is made for it.");
			continue;
		}

		auto header = std::make_unique<ZRoom>(parent);
		// owningRoom must be set here, since its resource type is passed to the new header. Adding
		// the header to the parent lets later slots find it through FindResource.
		header->ExtractAsAlternateHeader(offset, owningRoom->GetResourceType());
		header->DeclareReferences(parent->GetInputFileName());
		parent->AddResource(std::move(header));
	}
}

void SetAlternateHeaders::ResolveLateReferences(const std::string& prefix)
{
	if (headers.empty())
		return;
	std::string body = JoinLines(headers, [this](uint32_t address) {
		return FormatString("\t%s,", NamePointer(address, "").c_str());
	});
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, headers.size() * 4, "SceneCmd*",
		FormatString("%sAlternateHeaders0x%06X", prefix.c_str(), dataOffset), headers.size(),
		body);
}

std::string SetAlternateHeaders::RenderBody()
{
	return FormatString("SCENE_CMD_ALTERNATE_HEADER_LIST(%s)",
	                    NamePointer(paramWord, "SceneCmd*").c_str());
}

uint8_t SetAlternateHeaders::GetCommandId() const
{
	return 0x18;
}

std::string SetAlternateHeaders::GetCommandStructName() const
{
	return "SCmdAltHeaders";
}

// Animated materials

SetAnimatedMaterialList::SetAnimatedMaterialList(ZFile* nParent)
	: ZRoomCommand(nParent), textureAnimation(nParent)
{
}

void SetAnimatedMaterialList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// The texture animation is a member of this command, not a resource registered with the parent
	// file.
	textureAnimation.ExtractAtOffset(dataOffset);
}

void SetAnimatedMaterialList::DeclareReferences(const std::string& prefix)
{
	// The name is set first, so the references and the emitted source use it.
	textureAnimation.SetName(textureAnimation.MakeDefaultName(prefix));
	textureAnimation.DeclareReferences(prefix);
	textureAnimation.EmitSource(prefix);
}

std::string SetAnimatedMaterialList::RenderBody()
{
	return FormatString("SCENE_CMD_ANIMATED_MATERIAL_LIST(%s)",
	                    NamePointer(paramWord, "AnimatedMaterial").c_str());
}

uint8_t SetAnimatedMaterialList::GetCommandId() const
{
	return 0x1A;
}

std::string SetAnimatedMaterialList::GetCommandStructName() const
{
	return "SCmdTextureAnimations";
}

// Actor cutscene list

SetActorCutsceneList::SetActorCutsceneList(ZFile* nParent) : ZRoomCommand(nParent)
{
}

SetActorCutsceneList::~SetActorCutsceneList() = default;

void SetActorCutsceneList::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// The entry count is the parameter byte, and the stride is CutsceneEntry::kSize.
	entries = ReadEntryList<CutsceneEntry>(parent->GetFileBytes(), dataOffset, paramByte);
}

void SetActorCutsceneList::DeclareReferences(const std::string& prefix)
{
	if (entries.empty())
		return;
	std::string body = JoinLines(entries, [](const CutsceneEntry& e) {
		return FormatString("    { %s },", e.Text().c_str());
	});
	parent->AddArrayDeclaration(
		dataOffset, DeclAlign::Default, entries.size() * CutsceneEntry::kSize, "CutsceneEntry",
		FormatString("%s%sList_%06X", prefix.c_str(), "CutsceneEntry", dataOffset),
		entries.size(), body);
}

std::string SetActorCutsceneList::RenderBody()
{
	return FormatString("SCENE_CMD_ACTOR_CUTSCENE_LIST(%i, %s)", static_cast<int>(entries.size()),
	                    NamePointer(paramWord, "CutsceneEntry").c_str());
}

uint8_t SetActorCutsceneList::GetCommandId() const
{
	return 0x1B;
}

std::string SetActorCutsceneList::GetCommandStructName() const
{
	return "SCmdCutsceneActorList";
}

// Room shape

SetMesh::SetMesh(ZFile* nParent) : ZRoomCommand(nParent)
{
}

SetMesh::~SetMesh() = default;

void SetMesh::ParseRawData()
{
	ZRoomCommand::ParseRawData();
	// The first byte of the shape data selects the class: 0 or 2 gives RoomShapeCullable, 1 gives
	// PolygonType1, and any other value raises a resource error.
	meshHeaderType = ReadUInt8(parent->GetFileBytes(), dataOffset);
	if (meshHeaderType == 0 || meshHeaderType == 2)
		roomShape = std::make_shared<RoomShapeCullable>(parent, dataOffset, owningRoom);
	else if (meshHeaderType == 1)
		roomShape = std::make_shared<PolygonType1>(parent, dataOffset, owningRoom);
	else
		RAISE_RESOURCE_ERROR(WarningType::InvalidExtractedData, parent, owningRoom, dataOffset,
		                     FormatString("unknown meshHeaderType: %i", meshHeaderType), "");
	roomShape->ParseRawData();
}

void SetMesh::DeclareReferences(const std::string& prefix)
{
	// Nothing is declared when no shape was made.
	if (roomShape == nullptr)
		return;
	roomShape->SetName(roomShape->MakeDefaultName(prefix));
	roomShape->DeclareReferences(prefix);
	roomShape->EmitShape(prefix);
}

std::string SetMesh::RenderBody()
{
	return FormatString("SCENE_CMD_ROOM_SHAPE(%s)", NamePointer(paramWord, "").c_str());
}

uint8_t SetMesh::GetCommandId() const
{
	return 0x0A;
}

std::string SetMesh::GetCommandStructName() const
{
	return "SCmdMesh";
}

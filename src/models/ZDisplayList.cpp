/*
 * Reads display lists as runs of 8-byte big-endian commands from a file's bytes and declares them.
 * An XML-declared list goes through ExtractWithXML, which picks the microcode, measures the list
 * by scanning to its end or branch command, reads the commands and adds its own array declaration.
 * ExtractWithLength takes a length someone else measured. Read commands live in a shared
 * DListCommandBuffer that `instructions` views, so sub-lists made by MakeSubList for call targets
 * can reuse both those commands and the DListCallTargets that measures them. In external-XML mode
 * no commands are read from the file.
 */
#include "models/ZDisplayList.h"

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

ZDisplayList::ZDisplayList(ZFile* nParent) : ZResource(nParent)
{
	hasArchivePathDefine = true;
	// This is only a first guess; ExtractWithXML sets the type again from the Ucode attribute.
	dListType = TypeForCurrentTitle();
	AddOptionalAttribute("Ucode", "");
}

ZDisplayList::~ZDisplayList() = default;

DListType ZDisplayList::TypeForCurrentTitle()
{
	// A missing singleton counts as any other title, so the result is F3DEX2.
	return Globals::singleton != nullptr && Globals::singleton->gameTitle == GameTitle::KavSW97
	           ? DListType::F3DEX
	           : DListType::F3DEX2;
}

void ZDisplayList::ExtractWithXML(tinyxml2::XMLElement* reader, uint32_t nRawDataIndex)
{
	rawDataIndex = nRawDataIndex;
	declaredInXml = true;
	ParseXML(reader);

	const std::string& ucode = GetAttributeValue("Ucode");
	// A title that needs F3DEX overrides any Ucode value. Otherwise "f3dex" picks F3DEX, a missing
	// attribute or "f3dex2" picks F3DEX2, and any other given value raises an error.
	if (TypeForCurrentTitle() == DListType::F3DEX || ucode == "f3dex")
		dListType = DListType::F3DEX;
	else if (IsAttributeGiven("Ucode") && ucode != "f3dex2")
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     FormatString("Invalid ucode type in node: %s\n",
		                                  reader != nullptr ? reader->Name() : "DList"),
		                     "");
	else
		dListType = DListType::F3DEX2;

	if (parent == nullptr)
		return;
	if (parent->GetFileMode() != ZFileMode::ExternalXml)
	{
		// The length includes the ending command. For example, an end command 0x10 bytes past the
		// start gives 0x18 bytes, which is 3 commands.
		instructionCount = GetDListLength(parent->GetFileBytes(), rawDataIndex, dListType) / 8;
		ParseRawData();
	}

	// The declaration is added in external-XML mode too, so every XML list gets a record marked as
	// declared in XML.
	DeclarationRecord* record = AddOwnDeclaration("", "");
	if (record != nullptr)
		record->declaredInXml = true;
}

void ZDisplayList::ExtractWithLength(uint32_t nRawDataIndex, uint32_t length)
{
	rawDataIndex = nRawDataIndex;
	name = MakeDefaultName(parent != nullptr ? parent->GetInputFileName() : "");
	// The division truncates, so a length that is not a multiple of 8 drops its trailing bytes.
	instructionCount = length / 8;
	if (parent != nullptr && parent->GetFileMode() != ZFileMode::ExternalXml)
		ParseRawData();
}

uint32_t ZDisplayList::GetDListLength(const std::vector<uint8_t>& rawData, uint32_t rawDataIndex,
                                      DListType dListType)
{
	// No position reaches UINT64_MAX, so the scan goes to the real end. For example, with start
	// 0x100 and an end command at 0x120, the length is 0x120 + 8 - 0x100 = 0x28, which is 5
	// commands.
	const uint64_t end = ScanToListEnd(rawData, rawDataIndex, dListType, UINT64_MAX);
	return static_cast<uint32_t>(end + 8 - rawDataIndex);
}

uint64_t ZDisplayList::ScanToListEnd(const std::vector<uint8_t>& rawData, uint32_t rawDataIndex,
                                     DListType dListType, uint64_t stopAt)
{
	const uint8_t endOpcode = dListType == DListType::F3DEX ? 0xB8 : 0xDF;
	const uint8_t branchOpcode = dListType == DListType::F3DEX ? 0x06 : 0xDE;

	// The second byte is read too, so a command needs both inside the data.
	for (uint64_t position = rawDataIndex;; position += 8)
	{
		// This is checked before any byte is read. Positions step by 8 from the start, so `stopAt`
		// only matches when it is a multiple of 8 away from the start.
		if (position == stopAt)
			return position;
		if (position + 1 >= rawData.size())
			RAISE_INPUT_ERROR(WarningType::Always,
			                  FormatString("reached end of file when trying to find the end of the "
			                               "DisplayList starting at offset 0x%X",
			                               rawDataIndex),
			                  FormatString("Raw data size: 0x%zX.", rawData.size()));

		const uint8_t opcode = rawData[position];
		const uint8_t second = rawData[position + 1];
		// A call with second byte 0 returns to the list; only a branch ends it.
		if (opcode == endOpcode || (opcode == branchOpcode && second == 1))
			return position;
	}
}

void ZDisplayList::ParseRawData()
{
	if (parent == nullptr)
		return;
	const std::vector<uint8_t>& rawData = parent->GetFileBytes();
	// The count may come from another resource's data: check it before reserving.
	RequireDataRange(rawData, rawDataIndex, static_cast<uint64_t>(instructionCount) * 8);
	// Each parse builds a new buffer. `instructions` is pointed at it before `commandBuffer`
	// releases the old one, so the span never views freed commands.
	auto buffer = std::make_shared<DListCommandBuffer>();
	buffer->start = rawDataIndex;
	buffer->commands.reserve(instructionCount);
	for (size_t i = 0; i < instructionCount; i++)
		buffer->commands.push_back(ReadUInt64BE(rawData, rawDataIndex + static_cast<int64_t>(i) * 8));
	// Moving the shared pointer does not move the vector, so this span stays valid while
	// `commandBuffer` holds the buffer.
	instructions = buffer->commands;
	commandBuffer = std::move(buffer);
	// This flag lets MakeSubList hand the buffer to the call targets, because these commands
	// really lie at the list's offset.
	commandsFromFile = true;
}

void ZDisplayList::SetInstructions(std::vector<uint64_t> commands)
{
	auto buffer = std::make_shared<DListCommandBuffer>();
	buffer->start = rawDataIndex;
	buffer->commands = std::move(commands);
	instructions = buffer->commands;
	instructionCount = instructions.size();
	commandBuffer = std::move(buffer);
	// Hand-set commands are not at any file offset, so MakeSubList will not share them.
	commandsFromFile = false;
}

ZDisplayList* ZDisplayList::MakeSubList(uint32_t offset, const std::string& namePrefix)
{
	// Each offset maps to one sub-list, so repeated calls to the same target return the list made
	// the first time.
	auto known = subListsByOffset.find(offset);
	if (known != subListsByOffset.end())
		return known->second;

	// The targets are created on the first sub-list and use this list's microcode.
	if (callTargets == nullptr)
	{
		callTargets = std::make_shared<DListCallTargets>(dListType);
		if (commandsFromFile)
			callTargets->AddBuffer(commandBuffer);
	}
	auto sub = std::make_unique<ZDisplayList>(parent);
	// The extraction sets the sub-list's offset, which the default name on the next line is built
	// from.
	sub->ExtractCallTarget(offset, callTargets);
	sub->SetName(sub->MakeDefaultName(namePrefix));
	ZDisplayList* made = sub.get();
	subLists.push_back(std::move(sub));
	// The map holds raw pointers into `subLists`. They stay valid because vector growth moves the
	// unique_ptrs, not the lists they own.
	subListsByOffset.emplace(offset, made);
	return made;
}

void ZDisplayList::ExtractCallTarget(uint32_t offset, const std::shared_ptr<DListCallTargets>& targets)
{
	rawDataIndex = offset;
	const std::vector<uint8_t>& rawData = parent->GetFileBytes();
	// In external-XML mode only the length is measured; no commands are taken.
	if (parent->GetFileMode() == ZFileMode::ExternalXml)
		instructionCount = targets->Length(rawData, offset) / 8;
	else
	{
		instructions = targets->Commands(rawData, offset, commandBuffer);
		instructionCount = instructions.size();
		commandsFromFile = true;
	}
	// Its own calls are measured with its own microcode.
	if (targets->Type() == dListType)
		callTargets = targets;
}

DeclarationRecord* ZDisplayList::AddOwnDeclaration([[maybe_unused]] const std::string& prefix,
                                                   const std::string& body)
{
	// Without a file there is nowhere to declare, so this returns nullptr.
	if (parent == nullptr)
		return nullptr;
	// Every creator names its list; a nameless one still gets a usable declaration.
	if (name.empty())
		name = MakeDefaultName(parent->GetInputFileName());

	DeclarationRecord* record = parent->AddArrayDeclaration(
		rawDataIndex, DeclAlignment(), RawSize(), GetSourceTypeName(), name, instructionCount, body);
	if (record != nullptr)
	{
		record->writeIncludeFile = true;
		record->staticMode = staticMode;
	}
	return record;
}

std::string ZDisplayList::MakeDefaultName(const std::string& prefix) const
{
	// For example, prefix "obj" at offset 0x1A0 gives "objDL_0001A0".
	return FormatString("%sDL_%06X", prefix.c_str(), rawDataIndex);
}

std::string ZDisplayList::GetSourceTypeName() const
{
	return "Gfx";
}

ZResourceType ZDisplayList::GetResourceType() const
{
	return ZResourceType::DisplayList;
}

std::string ZDisplayList::ExternalFileSuffix() const
{
	return "dlist";
}

size_t ZDisplayList::RawSize() const
{
	// The size counts the viewed commands, not `instructionCount`.
	return instructions.size() * 8;
}

DeclAlign ZDisplayList::DeclAlignment() const
{
	return DeclAlign::Align8;
}

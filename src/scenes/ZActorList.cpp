/*
 * Holds a list of actor entries read from the parent file and declares them as one ActorEntry
 * array. The count comes from the Count attribute or from ExtractWithCount. ParseRawData reads
 * that many entries and gives them a shared name-column width. AddOwnDeclaration then declares the
 * array with GetDeclaredCount items.
 */
#include "scenes/ZActorList.h"

#include <algorithm>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// The early title A spawns this actor outside the counted array.
constexpr uint16_t kUncountedActorSW97 = 0x22;
}  // namespace

ZActorList::ZActorList(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("Count");
}

ZActorList::~ZActorList() = default;

// The count is one byte here, so a list made this way has at most 255 entries.
void ZActorList::ExtractWithCount(uint32_t offset, uint8_t count)
{
	rawDataIndex = offset;
	actorCount = count;
	if (parent->GetFileMode() != ZFileMode::ExternalXml)
		ParseRawData();
}

size_t ZActorList::GetDeclaredCount() const
{
	if (Globals::singleton->gameTitle != GameTitle::KavSW97)
		return entries.size();
	// Under the early title A, a list of five entries with one actor 0x22 declares four items.
	return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const ActorEntry& e) {
		return e.actorNum != kUncountedActorSW97;
	}));
}

void ZActorList::ParseXML(tinyxml2::XMLElement* reader)
{
	ZResource::ParseXML(reader);
	const uint64_t value = TextToUnsigned(GetAttributeValue("Count"), 10);
	// Count is read as decimal and must be at least 1; zero is refused.
	if (value == 0)
		RAISE_RESOURCE_ERROR(WarningType::InvalidAttributeValue, parent, this, rawDataIndex,
		                     FormatString("invalid value '%d' found for 'Count' attribute", 0),
		                     "Should be at least '1'");
	// A count beyond 32 bits cannot fit any file; the data check refuses it.
	actorCount = value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

void ZActorList::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	entries.clear();
	// A zero count from ExtractWithCount leaves the list empty, so RawSize is 0.
	if (actorCount == 0)
		return;
	// The whole list must lie in the data before anything is made for it.
	RequireDataRange(data, rawDataIndex, static_cast<uint64_t>(actorCount) * ActorEntry::kSize);

	entries.reserve(actorCount);
	size_t width = 0;
	uint32_t offset = rawDataIndex;
	for (uint32_t i = 0; i < actorCount; i++)
	{
		ActorEntry entry = ReadActorEntry(data, offset);
		offset += ActorEntry::kSize;
		// The width is the widest name in the list; names of 9 and 14 characters give every entry
		// width 14.
		width = std::max(width, ActorNameText(entry.actorNum).size());
		entries.push_back(entry);
	}
	// One name column for the whole list, as wide as its longest name.
	for (ActorEntry& entry : entries)
		entry.nameWidth = width;
}

DeclarationRecord* ZActorList::AddOwnDeclaration(const std::string& prefix,
                                                 const std::string& body)
{
	// Fills the member name, so later calls see the default name too.
	if (name.empty())
		name = MakeDefaultName(prefix);
	DeclarationRecord* record =
		parent->AddArrayDeclaration(rawDataIndex, DeclAlignment(), RawSize(), GetSourceTypeName(),
	                                name, GetDeclaredCount(), body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZActorList::RenderBody()
{
	std::string body;
	for (size_t i = 0; i < entries.size(); i++)
	{
		if (i != 0)
			body += "\n";
		// Each entry is one tab-indented braced line ending in a comma.
		body += FormatString("\t{ %s },", ActorEntryText(entries[i]).c_str());
	}
	return body;
}

std::string ZActorList::GetSourceTypeName() const
{
	return "ActorEntry";
}

ZResourceType ZActorList::GetResourceType() const
{
	return ZResourceType::ActorList;
}

size_t ZActorList::RawSize() const
{
	return entries.size() * ActorEntry::kSize;
}

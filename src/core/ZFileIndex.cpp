#include "ZRoom/ZRoom.h"
#include "core/ZFile.h"

void ZFile::IndexNewResources() const
{
	// multimap::insert places a key after its equals: each offset keeps list order.
	for (; resourcesIndexed < resources.size(); resourcesIndexed++)
	{
		ZResource* resource = resources[resourcesIndexed].get();
		resourcesByOffset.insert({resource->GetRawDataIndex(), resource});
	}
}

ZResource* ZFile::FindResource(uint32_t offset) const
{
	IndexNewResources();
	auto it = resourcesByOffset.find(offset);
	return it == resourcesByOffset.end() ? nullptr : it->second;
}

std::vector<ZResource*> ZFile::FindResources(uint32_t offset) const
{
	IndexNewResources();
	std::vector<ZResource*> found;
	auto [first, last] = resourcesByOffset.equal_range(offset);
	for (auto it = first; it != last; ++it)
		found.push_back(it->second);
	return found;
}

ZResource* ZFile::FindRoomCovering(uint32_t offset) const
{
	// A command list keeps its size once its room is in the list.
	for (; roomsIndexed < resources.size(); roomsIndexed++)
	{
		const auto* room = dynamic_cast<const ZRoom*>(resources[roomsIndexed].get());
		if (room == nullptr)
			continue;
		const uint64_t start = room->GetRawDataIndex();
		roomSpans.Add(start + 1, start + room->RawSize(), static_cast<uint32_t>(roomsIndexed));
	}
	const std::optional<uint32_t> position = roomSpans.FirstCovering(offset);
	return position ? resources[*position].get() : nullptr;
}

void ZFile::IndexDeclarationEnd(const DeclarationRecord& record)
{
	// A size from damaged data may not fit beside the address: such a record
	// covers everything after it.
	const uint64_t end = record.size > UINT64_MAX - record.address ? UINT64_MAX
	                                                                : record.address + record.size;
	declarationEnds.Set(record.address, end);
}

ZFile::DeclarationMap::iterator ZFile::EraseDeclaration(DeclarationMap::iterator record)
{
	declarationEnds.Set(record->first, 0);
	return declarations.erase(record);
}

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

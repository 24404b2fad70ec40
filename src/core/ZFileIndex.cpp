#include "core/ZFile.h"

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

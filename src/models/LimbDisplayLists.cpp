/*
 * Builds the display list at a file offset: measures its length for the current title's list type,
 * extracts and names it, declares it, then moves ownership to the file.
 */
#include "models/LimbDisplayLists.h"

#include <memory>

#include "core/ZFile.h"
#include "models/ZDisplayList.h"

void MakeModelDisplayList(ZFile* file, uint32_t offset, const std::string& name,
                          const std::string& prefix)
{
	auto list = std::make_unique<ZDisplayList>(file);
	const uint32_t length =
		ZDisplayList::GetDListLength(file->GetFileBytes(), offset, ZDisplayList::TypeForCurrentTitle());
	list->ExtractWithLength(offset, length);
	list->SetName(name);
	list->AddOwnDeclaration(prefix, "");
	file->AddResource(std::move(list));
}

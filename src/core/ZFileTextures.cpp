#include <vector>

#include "core/ZFile.h"
#include "resources/ZTexture.h"

ZTexture* ZFile::FindTexture(uint32_t offset) const
{
	auto it = textures.find(offset);
	return it == textures.end() ? nullptr : dynamic_cast<ZTexture*>(it->second);
}

namespace
{
// A palette that runs into the next texture is cut to the gap; true when that
// happened.
bool CutPalette(ZResource* texture, uint32_t offset, uint32_t nextOffset)
{
	auto* palette = dynamic_cast<ZTexture*>(texture);
	if (palette == nullptr || !palette->isPalette)
		return false;
	const float width = static_cast<float>(nextOffset - offset) /
	                    static_cast<float>(palette->BytesPerPixel());
	palette->SetSizeAndReparse(static_cast<uint32_t>(width), 1);
	return true;
}
}  // namespace

void ZFile::FixTextureOverlaps()
{
	std::vector<std::pair<uint32_t, ZResource*>> list(textures.begin(), textures.end());
	size_t i = 0;
	while (i + 1 < list.size())
	{
		auto [offset, texture] = list[i];
		const uint32_t nextOffset = list[i + 1].first;
		if (texture->WasDeclaredInXml() ||
		    offset + static_cast<uint32_t>(texture->RawSize()) <= nextOffset)
		{
			i++;
			continue;
		}
		if (CutPalette(texture, offset, nextOffset))
		{
			if (auto record = declarations.find(offset); record != declarations.end())
			{
				record->second->size = texture->RawSize();
				IndexDeclarationEnd(*record->second);
			}
			texture->AddOwnDeclaration(name, "");
			i++;
			continue;
		}
		// The next texture lies inside this one: it keeps its resource (and is
		// still exported) but loses its declaration and its place in the table.
		if (auto record = declarations.find(nextOffset); record != declarations.end())
			EraseDeclaration(record);
		textures.erase(nextOffset);
		list.erase(list.begin() + static_cast<std::ptrdiff_t>(i + 1));
	}
}

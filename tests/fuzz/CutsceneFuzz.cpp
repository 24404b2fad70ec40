// Extraction of a cutscene at 0x10 of a mutated object file, with the
// cutscene exporter: read as title A, then again as title B, whose commands
// differ.

#include "FuzzSupport.h"
#include "core/StringHelpers.h"

namespace
{
const std::string kCutscene = R"(<Root>
    <File Name="object_cs" Game="GAME" Segment="6">
        <Cutscene Name="gCutscene" Offset="0x10"/>
    </File>
</Root>
)";

const fuzz::Extraction kBothTitles{
	{{"objects/object_cs_kav.xml", ReplaceAll(kCutscene, "GAME", "KAV")},
	 {"objects/object_cs.xml", ReplaceAll(kCutscene, "GAME", "VQ")}},
	{"object_cs"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kBothTitles.Run({data, size});
	return 0;
}

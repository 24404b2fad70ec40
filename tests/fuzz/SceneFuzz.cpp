// Extraction of a scene (its command lists, collision, alternate header and
// cutscene cameras) and three rooms (fixed-field commands, a cullable shape
// with display lists, an image shape with backgrounds) from four mutated
// files, with the room exporter: read as title B, then again as title A,
// whose commands differ.

#include "FuzzSupport.h"
#include "core/StringHelpers.h"

namespace
{
const std::string kScene = R"(<Root>
    <File Name="spot01_scene" Game="GAME" Segment="2">
        <Scene Name="gSpot01Scene" Offset="0x0"/>
    </File>
    <File Name="spot01_room_0" Game="GAME" Segment="3">
        <Room Name="gSpot01Room0" Offset="0x0"/>
    </File>
    <File Name="spot01_room_1" Game="GAME" Segment="3">
        <Room Name="gSpot01Room1" Offset="0x0"/>
    </File>
    <File Name="spot01_room_2" Game="GAME" Segment="3">
        <Room Name="gSpot01Room2" Offset="0x0"/>
    </File>
</Root>
)";

const fuzz::Extraction kBothTitles{
	{{"scenes/overworld/spot01.xml", ReplaceAll(kScene, "GAME", "VQ")},
	 {"scenes/overworld/spot01_kav.xml", ReplaceAll(kScene, "GAME", "KAV")}},
	{"spot01_scene", "spot01_room_0", "spot01_room_1", "spot01_room_2"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kBothTitles.Run({data, size});
	return 0;
}

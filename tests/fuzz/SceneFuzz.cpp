// Extraction of a title-B scene (its command lists, collision, alternate
// header and cutscene cameras) and three rooms (fixed-field commands, a
// cullable shape with display lists, an image shape with backgrounds) from
// four mutated files, with the room exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kScene{
	"scenes/overworld/spot01.xml",
	R"(<Root>
    <File Name="spot01_scene" Game="VQ" Segment="2">
        <Scene Name="gSpot01Scene" Offset="0x0"/>
    </File>
    <File Name="spot01_room_0" Game="VQ" Segment="3">
        <Room Name="gSpot01Room0" Offset="0x0"/>
    </File>
    <File Name="spot01_room_1" Game="VQ" Segment="3">
        <Room Name="gSpot01Room1" Offset="0x0"/>
    </File>
    <File Name="spot01_room_2" Game="VQ" Segment="3">
        <Room Name="gSpot01Room2" Offset="0x0"/>
    </File>
</Root>
)",
	{"spot01_scene", "spot01_room_0", "spot01_room_1", "spot01_room_2"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kScene.Run({data, size});
	return 0;
}

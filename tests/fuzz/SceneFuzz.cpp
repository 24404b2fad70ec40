// Extraction of a scene (its command lists, collision, alternate header and
// cutscene cameras) and three rooms (fixed-field commands, a cullable shape
// with display lists, an image shape with backgrounds) from four mutated
// files, with the room exporter: read as title B, then again as title A,
// whose commands differ.

#include "FuzzSupport.h"

namespace
{
const std::vector<std::string> kFiles = {"spot01_scene", "spot01_room_0", "spot01_room_1", "spot01_room_2"};

const fuzz::Extraction kTitleB{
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
	kFiles,
};

const fuzz::Extraction kTitleA{
	"scenes/overworld/spot01_kav.xml",
	R"(<Root>
    <File Name="spot01_scene" Game="KAV" Segment="2">
        <Scene Name="gSpot01Scene" Offset="0x0"/>
    </File>
    <File Name="spot01_room_0" Game="KAV" Segment="3">
        <Room Name="gSpot01Room0" Offset="0x0"/>
    </File>
    <File Name="spot01_room_1" Game="KAV" Segment="3">
        <Room Name="gSpot01Room1" Offset="0x0"/>
    </File>
    <File Name="spot01_room_2" Game="KAV" Segment="3">
        <Room Name="gSpot01Room2" Offset="0x0"/>
    </File>
</Root>
)",
	kFiles,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kTitleB.Run({data, size});
	kTitleA.Run({data, size});
	return 0;
}

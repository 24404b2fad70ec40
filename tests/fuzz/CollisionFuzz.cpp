// Extraction of a collision header with every list and camera data, and of
// a polygon, a surface type and a water box standing alone, from a mutated
// object file, with the collision exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kCollision{
	{{"objects/object_col.xml",
	  R"(<Root>
    <File Name="object_col" Game="VQ" Segment="2">
        <Collision Name="gColHeader" Offset="0x98"/>
        <CollisionPoly Name="gColPoly" Offset="0xD0"/>
        <SurfaceType Name="gColSurface" Offset="0xE0"/>
        <Waterbox Name="gColWaterBox" Offset="0xE8"/>
    </File>
</Root>
)"}},
	{"object_col"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kCollision.Run({data, size});
	return 0;
}

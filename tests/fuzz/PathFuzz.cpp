// Extraction of a title-A path list with an actor list and of a title-B
// path list from two mutated object files, with the path exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kPaths{
	{{"objects/object_paths.xml",
	  R"(<Root>
    <File Name="object_paths" Game="KAV" Segment="6">
        <Path Name="gKavPaths" Offset="0x10" NumPaths="3"/>
        <ActorList Name="gKavActors" Offset="0x60" Count="2"/>
    </File>
</Root>
)"},
	 {"objects/object_paths_vq.xml",
	  R"(<Root>
    <File Name="object_paths_vq" Game="VQ" Segment="6">
        <PathList Name="gVqPaths" Offset="0x10"/>
    </File>
</Root>
)"}},
	{"object_paths", "object_paths_vq"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kPaths.Run({data, size});
	return 0;
}

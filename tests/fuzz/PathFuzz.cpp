// Extraction of a title-A path list with an actor list and of a title-B
// path list from two mutated object files, with the path exporter. Each
// title's file has a description of its own, since a description's later
// "Game" would decide the title of both.

#include "FuzzSupport.h"

namespace
{
const std::vector<std::string> kFiles = {"object_paths", "object_paths_vq"};

const fuzz::Extraction kTitleA{
	"objects/object_paths.xml",
	R"(<Root>
    <File Name="object_paths" Game="KAV" Segment="6">
        <Path Name="gKavPaths" Offset="0x10" NumPaths="3"/>
        <ActorList Name="gKavActors" Offset="0x60" Count="2"/>
    </File>
</Root>
)",
	kFiles,
};

const fuzz::Extraction kTitleB{
	"objects/object_paths_vq.xml",
	R"(<Root>
    <File Name="object_paths_vq" Game="VQ" Segment="6">
        <PathList Name="gVqPaths" Offset="0x10"/>
    </File>
</Root>
)",
	kFiles,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kTitleA.Run({data, size});
	kTitleB.Run({data, size});
	return 0;
}

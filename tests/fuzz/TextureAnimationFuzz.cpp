// Extraction of a title-B animated-material list with entries of every
// kind and the texture it cycles, from a mutated scene file, with the
// texture-animation exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kList{
	{{"scenes/overworld/spot02.xml",
	  R"(<Root>
    <File Name="spot02_scene" Game="VQ" Segment="2">
        <TextureAnimation Name="gSpot02TexAnim" Offset="0x0"/>
        <Texture Name="gSpot02Tex" Offset="0xC0" Format="rgba16" Width="4" Height="4"/>
    </File>
</Root>
)"}},
	{"spot02_scene"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kList.Run({data, size});
	return 0;
}

// Extraction of a title-B cutscene at 0x10 of a mutated object file, with
// the cutscene exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kCutscene{
	{{"objects/object_cs_vq.xml",
	  R"(<Root>
    <File Name="object_cs_vq" Game="VQ" Segment="6">
        <Cutscene Name="gVqCutscene" Offset="0x10"/>
    </File>
</Root>
)"}},
	{"object_cs_vq"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kCutscene.Run({data, size});
	return 0;
}

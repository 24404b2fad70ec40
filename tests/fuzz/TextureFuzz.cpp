// Extraction of textures of every pixel format, two colour-indexed ones
// with the palettes they name, from a mutated object file, with the texture
// exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kTextures{
	{{"objects/object_tex.xml",
	  R"(<Root>
    <File Name="object_tex" Game="VQ" Segment="6">
        <Texture Name="gTexRgba32" Offset="0x0" Format="rgba32" Width="4" Height="2"/>
        <Texture Name="gTexRgba16" Offset="0x20" Format="rgba16" Width="4" Height="4"/>
        <Texture Name="gTexCi4" Offset="0x40" Format="ci4" Width="4" Height="4" TlutOffset="0x300"/>
        <Texture Name="gTexCi8" Offset="0x48" Format="ci8" Width="4" Height="4" TlutOffset="0x400"/>
        <Texture Name="gTexI4" Offset="0x58" Format="i4" Width="8" Height="2"/>
        <Texture Name="gTexI8" Offset="0x60" Format="i8" Width="4" Height="4"/>
        <Texture Name="gTexIa4" Offset="0x70" Format="ia4" Width="8" Height="2"/>
        <Texture Name="gTexIa8" Offset="0x78" Format="ia8" Width="4" Height="2"/>
        <Texture Name="gTexIa16" Offset="0x80" Format="ia16" Width="4" Height="2"/>
        <Texture Name="gTexI8Odd" Offset="0x94" Format="i8" Width="4" Height="1"/>
    </File>
</Root>
)"}},
	{"object_tex"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kTextures.Run({data, size});
	return 0;
}

// Extraction of display lists (a called list at 0xC0, a list at 0xD0 of an
// object file) from mutated bytes, through the disassembler and again
// through the legacy printer, with the list exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kLists{
	{{"objects/object_dlist.xml",
	  R"(<Root>
    <File Name="object_dlist" Game="VQ" Segment="6">
        <DList Name="gDlMainDL" Offset="0xD0"/>
        <DList Name="gDlSubDL" Offset="0xC0"/>
    </File>
</Root>
)"}},
	{"object_dlist"},
	true,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kLists.Run({data, size});
	return 0;
}

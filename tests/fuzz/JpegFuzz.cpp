// JPEG backgrounds from any bytes: the background build mode's load, checks
// and text, and the extraction of a background at the start of an object
// file with the background exporter.

#include <cstdint>

#include "FuzzSupport.h"
#include "core/Globals.h"
#include "resources/ZBackground.h"

namespace
{
const fuzz::Extraction kBackground{
	{{"objects/object_bg.xml",
	  R"(<Root>
    <File Name="object_bg" Game="VQ" Segment="6">
        <Background Name="gBgPicture" Offset="0x0"/>
    </File>
</Root>
)"}},
	{"object_bg"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::filesystem::path jpeg = fuzz::ScratchFolder() / "background.jpg";
	fuzz::WriteFile(jpeg, {data, size});
	{
		Globals globals;
		fuzz::EndsLikeARun([&] {
			ZBackground background(nullptr);
			background.LoadJpegFile(jpeg);
			background.RenderBody();
		});
	}
	kBackground.Run({data, size});
	return 0;
}

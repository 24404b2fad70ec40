// Extraction of message tables of both titles: their entries in a mutated
// "code" (a table every 0x100 bytes) and their texts in five mutated message
// files (8- and 16-bit title A; 8-bit, 16-bit and staff-roll title B), with
// the message-table exporters.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kTables{
	{{"text/kav_messages.xml",
	  R"(<Root>
    <File Name="kav_message_data_static" Game="KAV" Segment="7">
        <Text Name="gMessages0" Offset="0x0" CodeOffset="0"/>
    </File>
    <File Name="jpn_message_data_static" Game="KAV" Segment="7">
        <Text Name="gMessages1" Offset="0x0" CodeOffset="100" LangOffset="128" Language="Japanese"/>
    </File>
</Root>
)"},
	 {"text/vq_messages.xml",
	  R"(<Root>
    <File Name="message_data_static" Game="VQ" Segment="7">
        <TextVQ Name="gMessages2" Offset="0x0" CodeOffset="200"/>
    </File>
    <File Name="message_data_static_jp" Game="VQ" Segment="7">
        <TextVQ Name="gMessages3" Offset="0x0" CodeOffset="300"/>
    </File>
    <File Name="staff_message_data_static" Game="VQ" Segment="7">
        <TextVQ Name="gMessages4" Offset="0x0" CodeOffset="400"/>
    </File>
</Root>
)"}},
	{"code", "kav_message_data_static", "jpn_message_data_static", "message_data_static", "message_data_static_jp",
	 "staff_message_data_static"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kTables.Run({data, size});
	return 0;
}

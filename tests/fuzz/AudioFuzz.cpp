// Extraction of the audio tables in "code" with the soundfonts, samples and
// sequences they point at in "Audiobank", "Audioseq" and "Audiotable", from
// four mutated files, with the audio exporter.

#include "FuzzSupport.h"

namespace
{
const fuzz::Extraction kAudio{
	{{"audio.xml",
	  R"(<Root>
    <File Name="code" OutName="audio" Game="VQ" Segment="1">
        <Audio Name="gAudio" Offset="0x0" SoundFontTableOffset="0x10" SequenceTableOffset="0x100" SampleBankTableOffset="0x200" SequenceFontTableOffset="0x300">
            <Sequences><Sequence Name="seq_title"/><Sequence Name="seq_field"/><Sequence Name="seq_title_again"/><Sequence Name="seq_last"/></Sequences>
            <Samples Bank="0"><Sample Name="SampleA" Offset="0x0"/><Sample Name="SampleB" Offset="0x40"/></Samples>
            <Samples Bank="2"><Sample Name="NotThisName" Offset="0x40"/></Samples>
            <Soundfont Index="0" Name="MainFont"/>
            <Soundfont Index="1" Name="SecondFont"/>
        </Audio>
    </File>
</Root>
)"}},
	{"code", "Audiobank", "Audioseq", "Audiotable"},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kAudio.Run({data, size});
	return 0;
}

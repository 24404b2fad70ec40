// Extraction of skeletons with their limb tables and limbs of every kind,
// animations of every kind with the player's frame data, and the title-B
// keyframe skeletons and animations, from three mutated object files.

#include "FuzzSupport.h"

namespace
{
// One config file describes all three object files in segment 6. The second list gives the three
// file names whose data the run takes from the input, and it matches the File names in the XML.
// Offsets inside each file are relative to that file, except CurveAnimation's SkelOffset, which is
// written as a full segment-6 address.
const fuzz::Extraction kModels{
	{{"objects/object_models.xml",
	  R"(<Root>
    <File Name="object_skel" Game="VQ" Segment="6">
        <Skeleton Name="gSkelSkel" Type="Normal" LimbType="Standard" Offset="0x0" EnumName="SkelLimb" LimbNone="SKEL_LIMB_NONE" LimbMax="SKEL_LIMB_MAX"/>
        <Limb Name="gSkelRootLimb" LimbType="Standard" EnumName="SKEL_LIMB_ROOT" Offset="0x20"/>
        <Limb Name="gSkelArmLimb" LimbType="Standard" EnumName="SKEL_LIMB_ARM" Offset="0x30"/>
        <Limb Name="gSkelLegacyLimb" LimbType="Legacy" Offset="0x40"/>
        <Limb Name="gSkelSkinLimb" Type="Skin" Offset="0x80"/>
    </File>
    <File Name="object_anim" Game="VQ" Segment="6">
        <Animation Name="gAnimWalk" Offset="0x14"/>
        <PlayerAnimationData Name="gAnimPlayerData" Offset="0x30" FrameCount="2"/>
        <PlayerAnimation Name="gAnimPlayer" Offset="0x140"/>
        <CurveAnimation Name="gAnimCurve" Offset="0x1B8" SkelOffset="0x06000150"/>
        <LegacyAnimation Name="gAnimLegacy" Offset="0x1F0"/>
    </File>
    <File Name="object_kf" Game="VQ" Segment="6">
        <Blob Name="gKfLimbBlob" Offset="0x10" Size="10"/>
        <KeyFrameAnimation Name="gKfNormalAnim" Offset="0x74" Skel="38"/>
        <KeyFrameSkel Name="gKfNormalSkel" Offset="0x38" LimbType="Normal"/>
        <KeyFrameLimbList Name="gKfFlexLimbs" Offset="0x90" LimbType="Flex" LimbCount="1"/>
        <KeyFrameSkel Name="gKfFlexSkel" Offset="0x98" LimbType="Flex"/>
        <KeyFrameAnimation Name="gKfFlexAnim" Offset="0xC0" Skel="0x98"/>
    </File>
</Root>
)"}},
	{"object_skel", "object_anim", "object_kf"},
};
}  // namespace

// Each fuzz input goes whole to the single extraction; nothing is parsed or filtered here first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The span only views libFuzzer's buffer, which stays valid only for the length of this call.
	kModels.Run({data, size});
	// libFuzzer expects 0 from this function; it reserves other return values.
	return 0;
}

/*
 * Fills ZFile's element-factory registry so that each XML element name of a resource description
 * can be turned into a resource object. Each call passes an element name and a function that
 * builds the resource. For most names this function is MakeResource instantiated for one class.
 * The room elements use CreateRoomResource instead. The function keeps no state of its own: what
 * it does depends entirely on ZFile::AddElementFactory.
 */
#include "core/ElementRegistry.h"

#include "ZRoom/ZRoom.h"
#include "core/ZFile.h"
#include "models/ZDisplayList.h"
#include "models/ZAnimation.h"
#include "models/ZKeyFrame.h"
#include "models/ZKeyFrameAnim.h"
#include "models/ZLimb.h"
#include "models/ZLimbTable.h"
#include "models/ZPlayerAnimationData.h"
#include "models/ZSkeleton.h"
#include "resources/ZArray.h"
#include "resources/ZAudio.h"
#include "resources/ZBackground.h"
#include "resources/ZBlob.h"
#include "resources/ZMtx.h"
#include "resources/ZPointer.h"
#include "resources/ZScalar.h"
#include "resources/ZString.h"
#include "resources/ZSymbol.h"
#include "resources/ZText.h"
#include "resources/ZTextVQ.h"
#include "resources/ZTexture.h"
#include "resources/ZVector.h"
#include "resources/ZVtx.h"
#include "scenes/ZCutscene.h"
#include "scenes/ZTextureAnimation.h"

// One line per XML element name. "Room", "Scene" and "AltHeader" share the room
// class and "Path" and "PathList" the path class.
void RegisterElementFactories()
{
	ZFile::AddElementFactory("Texture", MakeResource<ZTexture>);
	ZFile::AddElementFactory("Mtx", MakeResource<ZMtx>);
	ZFile::AddElementFactory("Symbol", MakeResource<ZSymbol>);
	ZFile::AddElementFactory("Scalar", MakeResource<ZScalar>);
	ZFile::AddElementFactory("Vtx", MakeResource<ZVtx>);
	ZFile::AddElementFactory("Array", MakeResource<ZArray>);
	ZFile::AddElementFactory("Vector", MakeResource<ZVector>);
	ZFile::AddElementFactory("String", MakeResource<ZString>);
	ZFile::AddElementFactory("Pointer", MakeResource<ZPointer>);
	ZFile::AddElementFactory("Audio", MakeResource<ZAudio>);
	ZFile::AddElementFactory("Background", MakeResource<ZBackground>);
	ZFile::AddElementFactory("Blob", MakeResource<ZBlob>);
	ZFile::AddElementFactory("Text", MakeResource<ZText>);
	ZFile::AddElementFactory("TextVQ", MakeResource<ZTextVQ>);
	// These three names use CreateRoomResource rather than a MakeResource instantiation, so
	// whatever that function does applies to all three.
	ZFile::AddElementFactory("AltHeader", CreateRoomResource);
	ZFile::AddElementFactory("Room", CreateRoomResource);
	ZFile::AddElementFactory("Scene", CreateRoomResource);
	ZFile::AddElementFactory("DList", MakeResource<ZDisplayList>);
	ZFile::AddElementFactory("Cutscene", MakeResource<ZCutscene>);
	ZFile::AddElementFactory("TextureAnimation", MakeResource<ZTextureAnimation>);
	ZFile::AddElementFactory("Limb", MakeResource<ZLimb>);
	ZFile::AddElementFactory("LimbTable", MakeResource<ZLimbTable>);
	ZFile::AddElementFactory("Skeleton", MakeResource<ZSkeleton>);
	// The element names and the class names differ here: "Animation" builds ZNormalAnimation and
	// "PlayerAnimation" builds ZLinkAnimation. When searching for the class behind an element, go
	// by this list rather than by the name.
	ZFile::AddElementFactory("Animation", MakeResource<ZNormalAnimation>);
	ZFile::AddElementFactory("CurveAnimation", MakeResource<ZCurveAnimation>);
	ZFile::AddElementFactory("LegacyAnimation", MakeResource<ZLegacyAnimation>);
	ZFile::AddElementFactory("PlayerAnimation", MakeResource<ZLinkAnimation>);
	ZFile::AddElementFactory("PlayerAnimationData", MakeResource<ZPlayerAnimationData>);
	ZFile::AddElementFactory("KeyFrameSkel", MakeResource<ZKeyFrameSkel>);
	ZFile::AddElementFactory("KeyFrameLimbList", MakeResource<ZKeyFrameLimbList>);
	// "KeyFrameAnimation" builds ZKeyFrameAnim, a shorter class name than the element name.
	ZFile::AddElementFactory("KeyFrameAnimation", MakeResource<ZKeyFrameAnim>);
}

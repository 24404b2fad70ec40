#pragma once

// Format functions of the argument types: each prints one value through the
// thread's output function and returns the summed result of the output
// function. One function may serve several types.

#include "gfxdis/GfxTypes.h"

// Plain numbers.
int GfxFormatHex32(const GfxArgValue* value);
int GfxFormatHex16(const GfxArgValue* value);
int GfxFormatHex8(const GfxArgValue* value);
int GfxFormatSigned(const GfxArgValue* value);
int GfxFormatUnsigned(const GfxArgValue* value);
int GfxFormatColorComponent(const GfxArgValue* value);

// Fixed point.
int GfxFormatQu08(const GfxArgValue* value);
int GfxFormatQu016(const GfxArgValue* value);
int GfxFormatQs48(const GfxArgValue* value);
int GfxFormatQs510(const GfxArgValue* value);
int GfxFormatQu102(const GfxArgValue* value);
int GfxFormatQs105(const GfxArgValue* value);
int GfxFormatQs1616(const GfxArgValue* value);

// The constant's name of a value, or null for a value without one.
const char* GfxImageFormatName(uint32_t value);
const char* GfxTexelSizeName(uint32_t value);

// Constant names with a numeric fallback.
int GfxFormatOpcode(const GfxArgValue* value);
int GfxFormatTileName(const GfxArgValue* value);
int GfxFormatImageFormat(const GfxArgValue* value);
int GfxFormatTexelSize(const GfxArgValue* value);
int GfxFormatWrapMask(const GfxArgValue* value);
int GfxFormatLodShift(const GfxArgValue* value);
int GfxFormatOnOff(const GfxArgValue* value);
int GfxFormatDisplayListPush(const GfxArgValue* value);
int GfxFormatMatrixStack(const GfxArgValue* value);
int GfxFormatScissorMode(const GfxArgValue* value);
int GfxFormatConvertCoefficient(const GfxArgValue* value);
int GfxFormatOtherModeLoShift(const GfxArgValue* value);
int GfxFormatOtherModeHiShift(const GfxArgValue* value);
int GfxFormatMoveWordIndex(const GfxArgValue* value);
int GfxFormatMoveMemIndex(const GfxArgValue* value);
int GfxFormatClipRatio(const GfxArgValue* value);
int GfxFormatClipWordOffset(const GfxArgValue* value);
int GfxFormatVertexFieldOffset(const GfxArgValue* value);
int GfxFormatLightColorOffset(const GfxArgValue* value);
int GfxFormatMatrixWordOffset(const GfxArgValue* value);
int GfxFormatLightSlot(const GfxArgValue* value);
int GfxFormatLightsBlockAddress(const GfxArgValue* value);
int GfxFormatCombinePresetName(const GfxArgValue* value);

// Flag sets.
int GfxFormatClampMirror(const GfxArgValue* value);
int GfxFormatMatrixParam(const GfxArgValue* value);
int GfxFormatGeometryMode(const GfxArgValue* value);

// Combiner inputs of one cycle.
inline constexpr int GfxCombineSelectorCount = 8;
// Names of the 3-bit selectors, which every value of the field indexes.
extern const char* const GfxCombineColorDNames[GfxCombineSelectorCount];
extern const char* const GfxCombineAlphaABDNames[GfxCombineSelectorCount];
extern const char* const GfxCombineAlphaCNames[GfxCombineSelectorCount];
int GfxFormatCombineColorA(const GfxArgValue* value);
int GfxFormatCombineColorB(const GfxArgValue* value);
int GfxFormatCombineColorC(const GfxArgValue* value);
int GfxFormatCombineColorD(const GfxArgValue* value);
int GfxFormatCombineAlphaABD(const GfxArgValue* value);
int GfxFormatCombineAlphaC(const GfxArgValue* value);

// Othermode fields, each with the mask of the fields it always shows.
int GfxFormatPipelineModeBits(const GfxArgValue* value);
int GfxFormatAlphaDitherBits(const GfxArgValue* value);
int GfxFormatColorDitherBits(const GfxArgValue* value);
int GfxFormatCombineKeyBits(const GfxArgValue* value);
int GfxFormatTextureConvertBits(const GfxArgValue* value);
int GfxFormatTextureFilterBits(const GfxArgValue* value);
int GfxFormatTextureLutBits(const GfxArgValue* value);
int GfxFormatTextureLodBits(const GfxArgValue* value);
int GfxFormatTextureDetailBits(const GfxArgValue* value);
int GfxFormatTexturePerspBits(const GfxArgValue* value);
int GfxFormatCycleTypeBits(const GfxArgValue* value);
int GfxFormatOtherModeHiBits(const GfxArgValue* value);
int GfxFormatAlphaCompareBits(const GfxArgValue* value);
int GfxFormatDepthSourceBits(const GfxArgValue* value);
int GfxFormatRenderModeCycle1(const GfxArgValue* value);
int GfxFormatRenderModeCycle2(const GfxArgValue* value);
int GfxFormatOtherModeLoBits(const GfxArgValue* value);

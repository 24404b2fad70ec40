/*
 * Declares the decoders that turn one two-word command into a decoded record. Each takes the
 * record to fill, the command's high word, whose top byte is the command byte, and its low word.
 * The record is filled before any -1 is returned, so its fields stay usable either way.
 */
#pragma once

// One decoder per macro-table row that holds one: it fills a record from a
// command's two words, choosing the most specific row the command fits, and
// returns 0, or -1 when a field cannot have come from that macro.

#include <cstdint>

#include "gfxdis/GfxTypes.h"

// Always returns -1, keeping both words whole as raw arguments.
int GfxDecodeUnknownWord(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPFillRectangle(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPFullSync(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPLoadSync(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPTileSync(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPPipeSync(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPLoadBlock(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPNoOpTag(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetBlendColor(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetEnvColor(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetFillColor(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetFogColor(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetPrimColor(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetColorImage(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetDepthImage(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetTextureImage(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetCombineLERP(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetConvert(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetKeyGB(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetKeyR(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetPrimDepth(GfxMacro* macro, uint32_t hi, uint32_t lo);
// May produce DPSetScissor instead when every corner is a whole pixel.
int GfxDecodeDPSetScissorFrac(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetTile(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetTileSize(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSP1Triangle(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSP2Triangles(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSP1Quadrangle(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPCullDisplayList(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPEndDisplayList(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Produces SPLine3D when the width byte is zero, SPLineW3D otherwise.
int GfxDecodeSPLineW3D(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPMatrix(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPModifyVertex(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Produces SPPopMatrix for a well-formed pop of exactly one matrix.
int GfxDecodeSPPopMatrixN(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPTexture(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPVertex(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPLoadTLUTCmd(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeBranchZ(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Flags 0 and 1 pick SPDisplayList and SPBranchList; other flags keep the generic form.
int GfxDecodeDisplayList(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPHalf1(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPHalf2(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPLoadTile(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Chooses among set, clear, load and the two-mask form from the clear and set masks.
int GfxDecodeSPGeometryMode(GfxMacro* macro, uint32_t hi, uint32_t lo);
// General fallback that also prints the command byte; the Lo and Hi decoders use it when no
// narrower macro fits.
int GfxDecodeSPSetOtherMode(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Both halves share one routine; the command byte in hi, not the entry called, decides the half.
int GfxDecodeSPSetOtherModeLo(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPSetOtherModeHi(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeDPSetOtherMode(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Can yield fog, perspective normalize, segment or light-count macros before falling back to
// MoveWd.
int GfxDecodeMoveWd(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Can yield light, look-at or viewport macros before falling back to MoveMem.
int GfxDecodeMoveMem(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPDma_io(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeLoadUcode(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeTexRect(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeTexRectFlip(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSPNoOp(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSpecial3(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSpecial2(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxDecodeSpecial1(GfxMacro* macro, uint32_t hi, uint32_t lo);

/*
 * Serializes animation resources into a BRX binary stream: after the common resource header, a
 * kind word picks the layout that follows. Player animations store their frame count and an
 * archive path to their frame data, curve and normal animations store their arrays inline, and any
 * other animation stores the word alone. Every array goes out behind its u32 element count, as do
 * the limb rotation values of player animation data.
 */
#include "exporter/AnimationExporter.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"
#include "exporter/ArchivePaths.h"
#include "models/ZAnimation.h"
#include "models/ZPlayerAnimationData.h"

namespace
{
// These numbers are the stored kind word, so changing one changes the files written.
enum class AnimationKind : uint32_t
{
	Normal = 0,
	Link = 1,
	Curve = 2,
	Legacy = 3,
};

// The player's frame data all lie in one archive folder, whichever folder
// the header is in; an unresolved address gives the empty string.
std::string FrameDataPath(const ZLinkAnimation& anim)
{
	std::string name;
	// An address that resolves to no name gives an empty path rather than failing the export.
	if (!Globals::singleton->NamePointer(anim.segmentAddress, anim.parent, "", name,
	                                     anim.parent->workerId, true))
		return "";
	return FormatString("__BRX__misc/link_animetion/%s", WithoutAddressSign(name).c_str());
}

void WriteNormal(const ZNormalAnimation& anim, BinaryStreamWriter* writer)
{
	writer->WriteU32(static_cast<uint32_t>(AnimationKind::Normal));
	// The frame count is stored in 16 bits; the cast keeps only its low 16 bits.
	writer->WriteU16(static_cast<uint16_t>(anim.frameCount));
	writer->WriteU32(static_cast<uint32_t>(anim.rotationValues.size()));
	for (uint16_t value : anim.rotationValues)
		writer->WriteU16(value);
	writer->WriteU32(static_cast<uint32_t>(anim.rotationIndices.size()));
	// Each joint writes three u16 values, x, y and z; three joints give a 4-byte count and 18
	// bytes.
	for (const JointIndex& index : anim.rotationIndices)
	{
		writer->WriteU16(index.x);
		writer->WriteU16(index.y);
		writer->WriteU16(index.z);
	}
	writer->WriteU16(static_cast<uint16_t>(anim.limit));
}

void WriteCurve(const ZCurveAnimation& anim, BinaryStreamWriter* writer)
{
	writer->WriteU32(static_cast<uint32_t>(AnimationKind::Curve));
	writer->WriteU16(static_cast<uint16_t>(anim.frameCount));
	writer->WriteU32(static_cast<uint32_t>(anim.refIndexArr.size()));
	// The reference indices go out as one raw block behind their count.
	writer->WriteBytes(anim.refIndexArr.data(), anim.refIndexArr.size());
	writer->WriteU32(static_cast<uint32_t>(anim.transformDataArr.size()));
	for (const CurveInterpKnot& knot : anim.transformDataArr)
	{
		writer->WriteU16(knot.value0);
		// Signed knot fields are stored by their bit pattern; value8 follows as a float.
		writer->WriteU16(static_cast<uint16_t>(knot.value2));
		writer->WriteU16(static_cast<uint16_t>(knot.value4));
		writer->WriteU16(static_cast<uint16_t>(knot.value6));
		writer->WriteFloat(knot.value8);
	}
	writer->WriteU32(static_cast<uint32_t>(anim.copyValuesArr.size()));
	// Copy values keep their bits: -1 is written as 0xFFFF.
	for (int16_t value : anim.copyValuesArr)
		writer->WriteU16(static_cast<uint16_t>(value));
}
}  // namespace

void BRXExporter_Animation::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                          BinaryStreamWriter* writer)
{
	RequireClass<ZAnimation>(res, "an animation");
	WriteResourceHeader(res, outPath, writer, TypeCode::Animation, 0);

	// The casts are tried in this order and the first match picks the kind; a resource matching
	// none still writes the Legacy word, so a kind word always follows the header.
	if (auto* link = dynamic_cast<ZLinkAnimation*>(res))
	{
		writer->WriteU32(static_cast<uint32_t>(AnimationKind::Link));
		writer->WriteU16(static_cast<uint16_t>(link->frameCount));
		writer->WriteString(FrameDataPath(*link));
	}
	else if (auto* curve = dynamic_cast<ZCurveAnimation*>(res))
		WriteCurve(*curve, writer);
	else if (auto* normal = dynamic_cast<ZNormalAnimation*>(res))
		WriteNormal(*normal, writer);
	else
		writer->WriteU32(static_cast<uint32_t>(AnimationKind::Legacy));
}

void BRXExporter_PlayerAnimationExporter::WriteResource(ZResource* res,
                                                        const std::filesystem::path& outPath,
                                                        BinaryStreamWriter* writer)
{
	const ZPlayerAnimationData& data =
		RequireClass<ZPlayerAnimationData>(res, "player animation data");
	WriteResourceHeader(res, outPath, writer, TypeCode::PlayerAnimation, 0);
	writer->WriteU32(static_cast<uint32_t>(data.limbRotData.size()));
	for (uint16_t value : data.limbRotData)
		writer->WriteU16(value);
}

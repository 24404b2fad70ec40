/*
 * Writes title-B keyframe skeletons and keyframe animations into the archive format, each after
 * the common resource header. The skeleton writer turns each limb's display-list pointer into an
 * archive path through the global pointer namer, falling back to the resource found at that
 * offset. It logs a pointer it cannot resolve and goes on with an empty path. The animation writer
 * takes its skeleton's limb kind to choose which flag list it writes, so a skeleton must be
 * attached before it runs.
 */
#include "exporter/KeyFrameExporters.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/ArchivePaths.h"
#include "exporter/ExportErrorLog.h"
#include "models/ZKeyFrame.h"
#include "models/ZKeyFrameAnim.h"

namespace
{
// The archive path of a limb's display list: its declared name, else the
// name of the resource at its offset; "" for no list or one that cannot be found.
std::string DisplayListPath(ZKeyFrameSkel& skel, uint32_t dListPtr, ExportErrorLog& log)
{
	// Drops the top byte of the pointer: 0x06001230 becomes 0x001230, and 0x06000000 becomes 0,
	// which counts as no list.
	const uint32_t address = dListPtr & 0xFFFFFF;
	if (address == 0)
		return "";
	ZFile* file = skel.parent;
	std::string name;
	// When the namer fails, the same masked offset is looked up directly among this file's
	// resources.
	if (!Globals::singleton->NamePointer(address, file, "", name, file->workerId, true))
	{
		ZResource* found = file->FindResource(address);
		if (found == nullptr)
		{
			// The log shows the unmasked pointer; the limb is then written with an empty path
			// instead of stopping the export.
			log.Error("Could not resolve the display list of a limb of '{}' at 0x{:X}", skel.GetName(),
			          dListPtr);
			return "";
		}
		name = found->GetName();
	}
	// The name, without its address sign, becomes a path relative to the skeleton's own.
	return GetResourcePath(&skel, WithoutAddressSign(name));
}
}  // namespace

void BRXExporter_CKeyFrameSkel::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                              BinaryStreamWriter* writer)
{
	ZKeyFrameSkel& skel = RequireClass<ZKeyFrameSkel>(res, "a keyframe skeleton");
	WriteResourceHeader(res, outPath, writer, TypeCode::KeyFrameSkel, 0);
	writer->WriteU8(skel.limbCount);
	writer->WriteU8(skel.byte1);
	writer->WriteU8(static_cast<uint8_t>(skel.limbType));
	// A skeleton without a limb list ends with a zero limb count and no limb records.
	if (skel.limbList == nullptr)
	{
		writer->WriteU8(0);
		return;
	}
	writer->WriteU8(skel.limbList->limbCount);
	// One log serves every limb of this skeleton.
	ExportErrorLog log;
	for (const auto& limb : skel.limbList->limbs)
	{
		writer->WriteString(DisplayListPath(skel, limb->dListPtr, log));
		writer->WriteU8(limb->byte4);
		writer->WriteU8(limb->byte5);
		// Any limb kind other than Normal is written as a flex limb, and RequireClass checks that
		// each limb's class agrees. After its path, a flex limb takes 3 bytes and a Normal limb 8
		// (two bytes plus three 16-bit values).
		if (skel.limbType != KeyFrameLimbType::Normal)
		{
			const auto& flex = RequireClass<ZKeyFrameFlexLimb>(limb.get(), "a Flex limb");
			writer->WriteU8(flex.byte6);
		}
		else
		{
			const auto& normal = RequireClass<ZKeyFrameStandardLimb>(limb.get(), "a Normal limb");
			// The cast keeps the bit pattern, so a coordinate of -1 is written as 0xFFFF.
			writer->WriteU16(static_cast<uint16_t>(normal.x));
			writer->WriteU16(static_cast<uint16_t>(normal.y));
			writer->WriteU16(static_cast<uint16_t>(normal.z));
		}
	}
}

void BRXExporter_CKeyFrameAnim::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                              BinaryStreamWriter* writer)
{
	const ZKeyFrameAnim& anim = RequireClass<ZKeyFrameAnim>(res, "a keyframe animation");
	// The late parse finds the skeleton or ends the run; a resource that never
	// had one is a fault of ours.
	if (anim.skel == nullptr)
		RAISE_ERROR(WarningType::Always,
		            FormatString("keyframe animation '%s' has no skeleton", anim.GetName().c_str()),
		            "");
	// The header comes after the skeleton check, so a missing skeleton raises before anything of
	// this resource is written.
	WriteResourceHeader(res, outPath, writer, TypeCode::KeyFrameAnim, 0);
	writer->WriteU8(static_cast<uint8_t>(anim.skel->limbType));
	// Flex kinds write flexBitFlags as 16-bit values, so three flags take 4 + 6 bytes; Normal
	// writes bitFlags as raw bytes behind the same 32-bit count.
	if (anim.skel->limbType != KeyFrameLimbType::Normal)
	{
		writer->WriteU32(static_cast<uint32_t>(anim.flexBitFlags.size()));
		for (uint16_t flag : anim.flexBitFlags)
			writer->WriteU16(flag);
	}
	else
	{
		writer->WriteU32(static_cast<uint32_t>(anim.bitFlags.size()));
		writer->WriteBytes(anim.bitFlags.data(), anim.bitFlags.size());
	}
	writer->WriteU32(static_cast<uint32_t>(anim.keyFrames.size()));
	// Each keyframe takes 6 bytes, its three components cast to 16 bits.
	for (const KeyFrame& frame : anim.keyFrames)
	{
		writer->WriteU16(static_cast<uint16_t>(frame.x));
		writer->WriteU16(static_cast<uint16_t>(frame.y));
		writer->WriteU16(static_cast<uint16_t>(frame.z));
	}
	writer->WriteU32(static_cast<uint32_t>(anim.kfNums.size()));
	for (int16_t value : anim.kfNums)
		writer->WriteU16(static_cast<uint16_t>(value));
	writer->WriteU32(static_cast<uint32_t>(anim.presetValues.size()));
	for (int16_t value : anim.presetValues)
		writer->WriteU16(static_cast<uint16_t>(value));
	writer->WriteU16(anim.value16);
	writer->WriteU16(static_cast<uint16_t>(anim.value18));
}

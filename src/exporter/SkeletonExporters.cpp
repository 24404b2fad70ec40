/*
 * Writes skeleton and limb resources. Links between limbs become archive path strings through a
 * symbol lookup by address. Display lists are placed in the folder of the first file of their
 * segment, while a limb's skin data is found among the declarations of the limb's own file. Both
 * writers check the resource's class, then write the common resource header, and only then their
 * fields.
 */
#include "exporter/SkeletonExporters.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/ArchivePaths.h"
#include "models/ZLimb.h"
#include "models/ZLimbTable.h"
#include "models/ZSkeleton.h"

namespace
{
// The name the address stands for; empty (after the hard-coded-pointer
// warning) when nothing is known there.
bool LookUpName(ZResource* res, uint32_t address, std::string& name)
{
	ZFile* file = res->parent;
	// A failed lookup makes every caller write an empty string.
	if (!Globals::singleton->NamePointer(address, file, "", name, file->workerId, true))
		return false;
	// The looked-up name loses its address sign here, so that it can serve as the last part of a
	// path.
	name = WithoutAddressSign(name);
	return true;
}

// A limb named in the folder of the resource being written.
std::string LimbReference(ZResource* res, uint32_t address)
{
	// A limb that cannot be named is written as an empty string.
	std::string name;
	if (!LookUpName(res, address, name))
		return "";
	return GetResourcePath(res, name);
}

// The declaration at the low 24 bits of the address, in the limb's folder.
std::string DeclarationReference(ZLimb& limb, uint32_t address)
{
	// FindDeclaration needs a declaration that starts exactly at the offset; an address inside one
	// gives "".
	const DeclarationRecord* record = limb.parent->FindDeclaration(address & 0xFFFFFF);
	if (record == nullptr)
		return "";
	return GetResourcePath(&limb, record->name);
}

// A display list in the folder of the first file of its segment, whether or
// not that file holds resources. A name with no file for its segment (one from
// the symbol map alone) has no folder, so nothing is written, as display lists do.
std::string DisplayListReference(ZLimb& limb, uint32_t address)
{
	std::string name;
	if (!LookUpName(&limb, address, name))
		return "";
	// The folder comes from the segment's file, not from the limb's, so a display list can lie
	// outside the limb's folder.
	const ZFile* segmentFile = Globals::singleton->FindSegmentFile(
		static_cast<int>(GetSegmentNumber(address)), limb.parent->workerId);
	if (segmentFile == nullptr)
		return "";
	// The folder name and the name are joined directly, unlike limbs, which go through
	// GetResourcePath.
	return GetFileFolderName(segmentFile) + "/" + name;
}

std::string OptionalLimbReference(ZResource* res, uint32_t address)
{
	// An address of 0 means no link and gives "" without a lookup.
	return address == 0 ? "" : LimbReference(res, address);
}

std::string OptionalDisplayListReference(ZLimb& limb, uint32_t address)
{
	return address == 0 ? "" : DisplayListReference(limb, address);
}

// Written for every limb, so a limb without skin data gives the total, a count of 0 and nothing
// more. Each vertex takes 10 bytes (three 16-bit values, four bytes) and each transformation 8 (a
// byte, three 16-bit values, a byte).
void WriteSkinData(const SkinAnimatedLimbData& skin, BinaryStreamWriter* writer)
{
	writer->WriteU16(skin.totalVtxCount);
	writer->WriteU32(static_cast<uint32_t>(skin.limbModifications.size()));
	for (const SkinLimbModif& modif : skin.limbModifications)
	{
		writer->WriteU16(modif.value4);
		writer->WriteU32(static_cast<uint32_t>(modif.skinVertices.size()));
		for (const SkinVertex& vertex : modif.skinVertices)
		{
			writer->WriteU16(vertex.index);
			// The signed coordinates and normals are written as their bit patterns, narrowed to
			// the field width.
			writer->WriteU16(static_cast<uint16_t>(vertex.s));
			writer->WriteU16(static_cast<uint16_t>(vertex.t));
			writer->WriteU8(static_cast<uint8_t>(vertex.normX));
			writer->WriteU8(static_cast<uint8_t>(vertex.normY));
			writer->WriteU8(static_cast<uint8_t>(vertex.normZ));
			writer->WriteU8(vertex.alpha);
		}
		writer->WriteU32(static_cast<uint32_t>(modif.limbTransformations.size()));
		for (const SkinTransformation& transform : modif.limbTransformations)
		{
			writer->WriteU8(transform.limbIndex);
			writer->WriteU16(static_cast<uint16_t>(transform.x));
			writer->WriteU16(static_cast<uint16_t>(transform.y));
			writer->WriteU16(static_cast<uint16_t>(transform.z));
			writer->WriteU8(transform.scale);
		}
	}
}
}  // namespace

void BRXExporter_Skeleton::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                         BinaryStreamWriter* writer)
{
	ZSkeleton& skeleton = RequireClass<ZSkeleton>(res, "a skeleton");
	// The header comes before the skeleton's own fields, which follow it directly.
	WriteResourceHeader(res, outPath, writer, TypeCode::Skeleton, 0);

	writer->WriteU8(static_cast<uint8_t>(skeleton.type));
	writer->WriteU8(static_cast<uint8_t>(skeleton.limbType));
	writer->WriteU32(skeleton.limbCount);
	writer->WriteU32(skeleton.dListCount);

	// A skeleton whose limb address led to no table has no entries to list.
	const ZLimbTable* table = skeleton.limbsTable;
	// Without a table, the skeleton's own limb type stands in for the table's and the entry count
	// is 0, so the record keeps the same fields.
	if (table == nullptr)
	{
		writer->WriteU8(static_cast<uint8_t>(skeleton.limbType));
		writer->WriteU32(0);
		return;
	}
	writer->WriteU8(static_cast<uint8_t>(table->limbType));
	writer->WriteU32(static_cast<uint32_t>(table->limbsAddresses.size()));
	// Each entry writes a path; unresolved ones are written as empty strings but are still
	// counted.
	for (uint32_t address : table->limbsAddresses)
		writer->WriteString(LimbReference(res, address));
}

void BRXExporter_SkeletonLimb::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                             BinaryStreamWriter* writer)
{
	ZLimb& limb = RequireClass<ZLimb>(res, "a limb");
	WriteResourceHeader(res, outPath, writer, TypeCode::SkeletonLimb, 0);

	writer->WriteU8(static_cast<uint8_t>(limb.type));
	writer->WriteU8(static_cast<uint8_t>(limb.skinSegmentType));
	// The skin segment names a declaration only for skin limbs whose segment type is DList; every
	// other limb writes an empty string here.
	const bool skinList = limb.type == ZLimbType::Skin &&
	                      limb.skinSegmentType == static_cast<int32_t>(ZLimbSkinType::DList);
	writer->WriteString(skinList ? DeclarationReference(limb, limb.skinSegment) : "");

	WriteSkinData(limb.skinAnimatedLimbData, writer);
	const uint32_t skinDList = limb.skinAnimatedLimbData.dListAddress;
	// A skin display-list address of 0 gives an empty string instead of a lookup.
	writer->WriteString(skinDList == 0 ? "" : DeclarationReference(limb, skinDList));

	writer->WriteFloat(limb.legTransX);
	writer->WriteFloat(limb.legTransY);
	writer->WriteFloat(limb.legTransZ);
	writer->WriteU16(limb.rotX);
	writer->WriteU16(limb.rotY);
	writer->WriteU16(limb.rotZ);

	// Child and sibling are limbs named by symbol, the two display lists are placed by segment,
	// and an address of 0 gives "" for each.
	writer->WriteString(OptionalLimbReference(res, limb.childPtr));
	writer->WriteString(OptionalLimbReference(res, limb.siblingPtr));
	writer->WriteString(OptionalDisplayListReference(limb, limb.dListPtr));
	writer->WriteString(OptionalDisplayListReference(limb, limb.dList2Ptr));

	// The signed translations are written as their 16-bit patterns.
	writer->WriteU16(static_cast<uint16_t>(limb.transX));
	writer->WriteU16(static_cast<uint16_t>(limb.transY));
	writer->WriteU16(static_cast<uint16_t>(limb.transZ));
	writer->WriteU8(limb.childIndex);
	writer->WriteU8(limb.siblingIndex);
}

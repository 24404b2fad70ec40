#pragma once

#include <cstdint>
#include <string>

#include "core/ZResource.h"
#include "models/SkinLimbRecords.h"

class ZLimbTable;

// The limb kinds; shared by limbs, limb tables and skeletons.
enum class ZLimbType
{
	Invalid = 0,
	Standard = 1,
	LOD = 2,
	Skin = 3,
	Curve = 4,
	Legacy = 5,
};

// What the segment of a skin limb points at.
enum class ZLimbSkinType
{
	AnimatedLimbData = 4,
	DList = 11,
};

// The kind a word names, exactly as written; Invalid for any other word.
ZLimbType LimbTypeFromWord(const std::string& word);
// The C type of a limb kind; "StandardLimb" for anything unknown.
std::string LimbTypeName(ZLimbType type);

// One limb of a skeleton: its place in the hierarchy, its position and the
// display lists (or skin data) it draws with. Made from a "Limb" element, by a
// limb table for each entry, and by a legacy limb for its child and sibling.
class ZLimb : public ZResource
{
public:
	std::string enumName;
	ZLimbTable* limbsTable = nullptr;  // not owned
	ZLimbType type = ZLimbType::Standard;

	int32_t skinSegmentType = 0;
	uint32_t skinSegment = 0;
	SkinAnimatedLimbData skinAnimatedLimbData;

	float legTransX = 0;
	float legTransY = 0;
	float legTransZ = 0;
	uint16_t rotX = 0;
	uint16_t rotY = 0;
	uint16_t rotZ = 0;
	uint32_t childPtr = 0;
	uint32_t siblingPtr = 0;

	uint32_t dListPtr = 0;
	uint32_t dList2Ptr = 0;

	int16_t transX = 0;
	int16_t transY = 0;
	int16_t transZ = 0;
	uint8_t childIndex = 0;
	uint8_t siblingIndex = 0;

	explicit ZLimb(ZFile* nParent);
	~ZLimb() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	// For limbs made by a table or a legacy limb: no XML, the kind is given.
	void ExtractWithType(uint32_t nRawDataIndex, ZLimbType nType);
	// Makes the display list at a segmented address unless it cannot be
	// followed or is already declared.
	void DeclareDList(uint32_t segmentedAddress, const std::string& base, const std::string& suffix);

private:
	bool SkinDataIsInFile() const;
	void DeclareLegacyRelatives(const std::string& base);
};

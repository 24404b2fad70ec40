#pragma once

#include <cstdint>
#include <string>

#include "core/ZResource.h"
#include "models/ZLimb.h"

class ZLimbTable;

enum class ZSkeletonType
{
	Normal = 0,
	Flex = 1,
	Curve = 2,
};

// A skeleton header: the address of its limb table and the limb count (and,
// for flex skeletons, the display-list count). It finds or makes its table.
class ZSkeleton : public ZResource
{
public:
	ZSkeletonType type = ZSkeletonType::Normal;
	ZLimbType limbType = ZLimbType::Standard;
	std::string enumName;
	std::string limbNoneName;
	std::string limbMaxName;
	uint32_t limbsArrayAddress = 0;
	uint8_t limbCount = 0;
	uint8_t dListCount = 0;
	// The table found or made for the skeleton; owned by the file, null when
	// the limb address is 0 or in another segment.
	ZLimbTable* limbsTable = nullptr;

	explicit ZSkeleton(ZFile* nParent);
	~ZSkeleton() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

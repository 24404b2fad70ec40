#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

// Base of the four animation kinds. Every kind starts with its frame count and
// gets an archive path define in its file's header.
class ZAnimation : public ZResource
{
public:
	int16_t frameCount = 0;

	explicit ZAnimation(ZFile* nParent);

	void ParseRawData() override;
	ZResourceType GetResourceType() const override;
};

struct JointIndex
{
	uint16_t x = 0;
	uint16_t y = 0;
	uint16_t z = 0;
};

// Rotation values and the joint indices that pick them per limb and axis.
class ZNormalAnimation : public ZAnimation
{
public:
	std::vector<uint16_t> rotationValues;
	std::vector<JointIndex> rotationIndices;
	uint32_t rotationValuesSeg = 0;
	uint32_t rotationIndicesSeg = 0;
	uint32_t rotationValuesOffset = 0;
	uint32_t rotationIndicesOffset = 0;
	int16_t limit = 0;

	explicit ZNormalAnimation(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;
};

// A frame count and a pointer to the player's per-frame data.
class ZLinkAnimation : public ZAnimation
{
public:
	uint32_t segmentAddress = 0;

	explicit ZLinkAnimation(ZFile* nParent);

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;
};

// One knot of a curve animation: 12 bytes.
class CurveInterpKnot
{
public:
	ZFile* parent = nullptr;
	uint16_t value0 = 0;
	int16_t value2 = 0;
	int16_t value4 = 0;
	int16_t value6 = 0;
	float value8 = 0.0f;

	CurveInterpKnot() = default;
	CurveInterpKnot(ZFile* nParent, const std::vector<uint8_t>& data, uint32_t baseOffset,
	                uint32_t index);

	std::string RenderBody() const;
	static size_t RawSize();
	static std::string GetSourceTypeName();
};

// Knots per limb, read against the limb count of a curve skeleton ("SkelOffset").
class ZCurveAnimation : public ZAnimation
{
public:
	uint32_t skelOffset = 0;
	uint32_t refIndex = 0;
	uint32_t transformData = 0;
	uint32_t copyValues = 0;
	int16_t value12 = 0;
	int16_t value14 = 0;
	uint8_t limbCount = 0;
	std::vector<uint8_t> refIndexArr;
	std::vector<CurveInterpKnot> transformDataArr;
	std::vector<int16_t> copyValuesArr;

	explicit ZCurveAnimation(ZFile* nParent);

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;
};

// One joint key of the early animation format: six signed values.
class LegacyJointKey : public ZResource
{
public:
	int16_t values[6] = {};

	explicit LegacyJointKey(ZFile* nParent);

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

// Frame data and joint keys of the early animation format.
class ZLegacyAnimation : public ZAnimation
{
public:
	int16_t limbCount = 0;
	uint32_t frameDataAddress = 0;
	uint32_t jointKeyAddress = 0;
	std::vector<uint16_t> frameData;
	std::vector<LegacyJointKey> jointKeys;

	explicit ZLegacyAnimation(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;
};

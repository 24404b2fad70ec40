#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

// The data a skin limb points at: a vertex total, a run of modifications and a
// display list. Each modification points at its vertices and transformations.
// The records have no XML element and no exporter; the limb exporter writes
// them from the limb that holds them.

class SkinVertex : public ZResource
{
public:
	uint16_t index = 0;
	int16_t s = 0;
	int16_t t = 0;
	int8_t normX = 0;
	int8_t normY = 0;
	int8_t normZ = 0;
	uint8_t alpha = 0;

	explicit SkinVertex(ZFile* nParent);

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

class SkinTransformation : public ZResource
{
public:
	uint8_t limbIndex = 0;
	int16_t x = 0;
	int16_t y = 0;
	int16_t z = 0;
	uint8_t scale = 0;

	explicit SkinTransformation(ZFile* nParent);

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

class SkinLimbModif : public ZResource
{
public:
	uint16_t vtxCount = 0;
	uint16_t transformCount = 0;
	uint16_t value4 = 0;
	uint32_t skinVerticesAddress = 0;
	uint32_t limbTransformationsAddress = 0;
	std::vector<SkinVertex> skinVertices;
	std::vector<SkinTransformation> limbTransformations;

	explicit SkinLimbModif(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

class SkinAnimatedLimbData : public ZResource
{
public:
	uint16_t totalVtxCount = 0;
	uint16_t limbModifCount = 0;
	uint32_t limbModificationsAddress = 0;
	uint32_t dListAddress = 0;
	std::vector<SkinLimbModif> limbModifications;

	explicit SkinAnimatedLimbData(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

private:
	// The skin display list is made once, however often references are declared.
	bool dListMade = false;
};

// Whether a segmented address is not 0 and lies in the file's own segment.
bool PointsIntoFileSegment(const ZFile* file, uint32_t segmentedAddress);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"
#include "resources/ZVector.h"

// One 8-byte entry of a path list: a point count, two values title B keeps
// and the segmented address of the points (three s16 each).
class PathwayEntry : public ZResource
{
public:
	int32_t numPoints = 0;  // raw byte 0
	uint8_t byte1 = 0;
	int16_t value2 = 0;
	uint32_t pointsPtr = 0;
	std::vector<ZVector> points;

	explicit PathwayEntry(ZFile* nParent);
	PathwayEntry(const PathwayEntry&) = default;
	PathwayEntry& operator=(const PathwayEntry&) = default;
	PathwayEntry(PathwayEntry&&) = default;
	PathwayEntry& operator=(PathwayEntry&&) = default;
	~PathwayEntry() override;

	void ParseRawData() override;
	// Declares the points array unless something of type Vec3s already names it.
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	static constexpr uint32_t kSize = 8;
	static constexpr uint32_t kPointSize = 6;
};

// A path list ("Path" or "PathList"): up to numPaths entries, ending early at
// an entry whose points pointer is 0. Also held by value in the path-list room
// command, which copies and extracts it itself.
class ZPath : public ZResource
{
public:
	uint32_t numPaths = 1;  // entries to read at most
	std::vector<PathwayEntry> pathways;  // the entries kept, in raw order

	explicit ZPath(ZFile* nParent);
	ZPath(const ZPath&) = default;
	ZPath& operator=(const ZPath&) = default;
	ZPath(ZPath&&) = default;
	ZPath& operator=(ZPath&&) = default;
	~ZPath() override;

	void SetNumPaths(uint32_t value) { numPaths = value; }

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

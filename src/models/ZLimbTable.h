#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/ZResource.h"
#include "models/ZLimb.h"

// A table of segmented limb addresses, one per limb of a skeleton. It finds or
// makes a limb for each entry and writes the skeleton's limb enumeration into
// its file's header.
class ZLimbTable : public ZResource
{
public:
	ZLimbType limbType = ZLimbType::Standard;
	size_t count = 0;
	std::vector<uint32_t> limbsAddresses;
	// The limbs of the entries that hold one, in entry order; not owned.
	std::vector<ZLimb*> limbs;
	std::string enumName;
	std::string limbNoneName;
	std::string limbMaxName;

	explicit ZLimbTable(ZFile* nParent);
	~ZLimbTable() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	std::string RenderBody() override;
	std::string GetSourceOutputHeader(const std::string& prefix,
	                                  std::set<std::string>* nameSet) override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	// For the table a skeleton points at: no XML, the kind and count given.
	void ExtractFromSkeleton(uint32_t nRawDataIndex, ZLimbType nLimbType, size_t nCount);

	// The limb of an entry, or null when the entry holds none (0, or another
	// segment's address). Entries and limbs are matched by position here, so
	// that an empty entry does not shift the limbs after it.
	ZLimb* LimbOfEntry(size_t entry) const;

private:
	std::vector<ZLimb*> entryLimbs;
};

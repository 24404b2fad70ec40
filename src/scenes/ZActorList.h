#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"
#include "scenes/ActorEntry.h"

// An array of 16-byte actor entries: made for the element "ActorList" (count
// from "Count") or by the actor-list room command (count from its byte).
class ZActorList : public ZResource
{
public:
	std::vector<ActorEntry> entries;  // in raw order
	uint32_t actorCount = 0;  // entries to read

	explicit ZActorList(ZFile* nParent);
	~ZActorList() override;

	// Sets offset and count, then reads the entries unless the file is only declared.
	void ExtractWithCount(uint32_t offset, uint8_t count);
	// The array's item count: the early title A leaves actor 0x22 out of it.
	size_t GetDeclaredCount() const;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

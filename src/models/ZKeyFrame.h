#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ZResource.h"

// The two limb kinds of a keyframe skeleton; any other word is Invalid.
enum class KeyFrameLimbType : int32_t
{
	Normal = 0,
	Flex = 1,
	Invalid = 2,
};

// "Flex" or "Normal", compared exactly; anything else is Invalid.
KeyFrameLimbType ParseKeyFrameLimbType(const std::string& text);

// The part both limb kinds share: a display list and two bytes.
class ZKeyFrameLimb : public ZResource
{
public:
	uint32_t dListPtr = 0;
	uint8_t byte4 = 0;
	uint8_t byte5 = 0;

	explicit ZKeyFrameLimb(ZFile* nParent);

	void ParseRawData() override;

protected:
	// The display list's name, for the limb texts.
	std::string DisplayListName();
};

// A Normal limb: 12 bytes, with a signed position.
class ZKeyFrameStandardLimb : public ZKeyFrameLimb
{
public:
	int16_t x = 0;
	int16_t y = 0;
	int16_t z = 0;

	explicit ZKeyFrameStandardLimb(ZFile* nParent);

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

// A Flex limb: 8 bytes.
class ZKeyFrameFlexLimb : public ZKeyFrameLimb
{
public:
	uint8_t byte6 = 0;

	explicit ZKeyFrameFlexLimb(ZFile* nParent);

	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

// Limbs of one kind back to back. Made by a skeleton, or alone from the XML
// element "KeyFrameLimbList".
class ZKeyFrameLimbList : public ZResource
{
public:
	std::vector<std::unique_ptr<ZKeyFrameLimb>> limbs;
	KeyFrameLimbType limbType = KeyFrameLimbType::Invalid;
	uint8_t limbCount = 0;

	explicit ZKeyFrameLimbList(ZFile* nParent);
	ZKeyFrameLimbList(ZFile* nParent, uint8_t nLimbCount, KeyFrameLimbType nLimbType);
	~ZKeyFrameLimbList() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

private:
	void RequireValidLimbType() const;
};

// An 8-byte skeleton header that points at its limb array.
class ZKeyFrameSkel : public ZResource
{
public:
	std::unique_ptr<ZKeyFrameLimbList> limbList;
	uint32_t limbsPtr = 0;
	KeyFrameLimbType limbType = KeyFrameLimbType::Invalid;
	uint8_t limbCount = 0;
	uint8_t byte1 = 0;

	explicit ZKeyFrameSkel(ZFile* nParent);
	~ZKeyFrameSkel() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

// What an animated-material entry does; also picks the class of its
// parameters.
enum class TextureAnimationParamsType : int32_t
{
	SingleScroll = 0,
	DualScroll = 1,
	ColorChange = 2,
	ColorChangeLERP = 3,
	ColorChangeLagrange = 4,
	TextureCycle = 5,
	Empty = 6,
};

// One 8-byte entry of an animated-material list.
struct AnimatedMaterial
{
	int8_t value0 = 0;  // 0 or below marks the last entry
	int32_t type = 0;   // sign-extended from 16 bits
	uint32_t paramsPtr = 0;

	static constexpr uint32_t kSize = 8;
};

struct TextureScrollLayer
{
	int8_t value0 = 0;
	int8_t value1 = 0;
	uint8_t value2 = 0;
	uint8_t value3 = 0;
};

// The five raw bytes of a primitive colour record, in order.
struct F3DPrimColor
{
	std::array<uint8_t, 5> bytes{};
};

// The four raw bytes of an environment colour record, in order.
struct F3DEnvColor
{
	std::array<uint8_t, 4> bytes{};
};

// A scene's animated-material list. Its parameters are made while its file's
// references are declared and handed to the file, which owns them.
//
// Made for the element "TextureAnimation", or held by the animated-material
// room command: construct it with the file, ExtractAtOffset(offset), then
// SetName(MakeDefaultName(prefix)), DeclareReferences(prefix) and
// EmitSource(prefix).
class ZTextureAnimation : public ZResource
{
public:
	std::vector<AnimatedMaterial> entries;  // the terminating entry included

	explicit ZTextureAnimation(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};

// Base of the three parameter classes. The creator sets type before parsing.
class ZTextureAnimationParams : public ZResource
{
public:
	TextureAnimationParamsType type = TextureAnimationParamsType::SingleScroll;

	explicit ZTextureAnimationParams(ZFile* nParent);

	virtual void ExtractWithCount(uint32_t offset, int count);
	ZResourceType GetResourceType() const override;
};

class TextureScrollingParams : public ZTextureAnimationParams
{
public:
	int32_t layerCount = 1;  // 1 or 2
	std::array<TextureScrollLayer, 2> layers{};

	explicit TextureScrollingParams(ZFile* nParent);

	void ExtractWithCount(uint32_t offset, int count) override;
	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;
};

class TextureColorChangingParams : public ZTextureAnimationParams
{
public:
	uint16_t animLength = 0;
	uint16_t colorListLength = 0;
	uint32_t primColorsPtr = 0;
	uint32_t envColorsPtr = 0;
	uint32_t frameDataPtr = 0;
	std::vector<F3DPrimColor> primColors;
	std::vector<F3DEnvColor> envColors;
	std::vector<uint16_t> frameData;

	explicit TextureColorChangingParams(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;

	// animLength for ColorChange, colorListLength for the other two kinds.
	uint16_t ListLength() const;
};

class TextureCyclingParams : public ZTextureAnimationParams
{
public:
	uint16_t cycleLength = 0;
	uint32_t texturesPtr = 0;
	uint32_t textureIndicesPtr = 0;
	std::vector<uint32_t> textures;  // segmented addresses
	std::vector<uint8_t> textureIndices;

	explicit TextureCyclingParams(ZFile* nParent);

	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	size_t RawSize() const override;
};

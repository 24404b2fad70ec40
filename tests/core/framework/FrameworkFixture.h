/*
 * Shared test support. FakeResource is a ZResource whose reported kind, C type, size and body are
 * plain fields. FrameworkTest gives each test fresh Globals and warning state, plus helpers that
 * build a zero-filled ZFile and attach fakes to it.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZResource.h"

// A resource whose kind, C type, size and body the test chooses.
class FakeResource : public ZResource
{
public:
	FakeResource(ZFile* nParent, ZResourceType nType, std::string nTypeName, size_t nSize,
	             bool withDefine = false)
		: ZResource(nParent), type(nType), typeName(std::move(nTypeName)), size(nSize)
	{
		hasArchivePathDefine = withDefine;
	}

	ZResourceType type;
	std::string typeName;
	size_t size;
	// "ERROR" is what a fake renders unless a test sets another body.
	std::string body = "ERROR";

	std::string RenderBody() override { return body; }
	std::string GetSourceTypeName() const override { return typeName; }
	ZResourceType GetResourceType() const override { return type; }
	size_t RawSize() const override { return size; }

	void MarkDeclaredInXml() { declaredInXml = true; }
};

// A fresh settings object and warning table for every test.
class FrameworkTest : public testing::Test
{
protected:
	std::unique_ptr<Globals> globals;

	void SetUp() override
	{
		// Replacing the settings for each test keeps flags such as globalModeStatic from carrying
		// over between tests.
		globals = std::make_unique<Globals>();
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
	}

	// The expected names and warnings in these tests assume segment 6 and the name "obj".
	static std::unique_ptr<ZFile> MakeFile(size_t dataSize, uint32_t segment = 6,
	                                       const std::string& name = "obj")
	{
		return std::make_unique<ZFile>(ZFileMode::ExtractFolder, name,
		                               std::vector<uint8_t>(dataSize), segment);
	}

	template <typename T = FakeResource, typename... Args>
	static T* AddFake(ZFile& file, uint32_t offset, Args&&... args)
	{
		auto owned = std::make_unique<T>(&file, std::forward<Args>(args)...);
		// The offset is set before the file takes ownership; the raw pointer lets the test change
		// the fake afterwards.
		owned->SetRawDataIndex(offset);
		T* raw = owned.get();
		file.AddResource(std::move(owned));
		return raw;
	}
};

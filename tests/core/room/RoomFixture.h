#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ZRoom/ZRoom.h"
#include "ZRoom/ZRoomCommand.h"
#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/TestSupport.h"
#include "core/ZFileInternal.h"

// A file of given bytes in segment 2 and rooms made from XML snippets the way
// the file's parser makes them, with the file's later passes run on demand.
class RoomTest : public ::testing::Test
{
protected:
	Globals globals;
	std::unique_ptr<ZFile> file;
	tinyxml2::XMLDocument doc;

	void SetUp() override
	{
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
		globals.gameTitle = GameTitle::VQ;
	}

	void MakeFile(std::vector<uint8_t> bytes, const std::string& name = "scene_file")
	{
		file = std::make_unique<ZFile>(ZFileMode::ExtractXml, name, std::move(bytes), 2);
	}

	ZRoom* Extract(const std::string& xml, uint32_t offset = 0)
	{
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = doc.FirstChildElement();
		std::unique_ptr<ZResource> owned = ZFile::ElementFactories().at(element->Name())(file.get());
		ZResource* resource = owned.get();
		GuardDataReads(file.get(), resource, [&] { resource->ExtractWithXML(element, offset); });
		file->AddResource(std::move(owned));
		return dynamic_cast<ZRoom*>(resource);
	}

	// The declaration pass, then the late parse and late references by index,
	// as the file runs them.
	void RunPasses()
	{
		file->DeclareAllReferences();
		for (size_t i = 0; i < file->GetResourceCount(); i++)
		{
			ZResource* res = file->GetResource(i);
			GuardDataReads(file.get(), res, [res] { res->ParseRawDataLate(); });
		}
		for (size_t i = 0; i < file->GetResourceCount(); i++)
		{
			ZResource* res = file->GetResource(i);
			GuardDataReads(file.get(), res,
			               [this, res] { res->ResolveLateReferences(file->GetInputFileName()); });
		}
	}

	template <typename T>
	static T* Command(ZRoom* room, size_t index)
	{
		return dynamic_cast<T*>(room->commands.at(index).get());
	}

	const DeclarationRecord& Decl(uint32_t offset) const
	{
		const DeclarationRecord* record = file->FindDeclaration(offset);
		if (record == nullptr)
			throw std::runtime_error("no declaration at " + std::to_string(offset));
		return *record;
	}
};

// Bytes of the data: each value one byte.
inline std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
	std::vector<uint8_t> bytes;
	for (int v : values)
		bytes.push_back(static_cast<uint8_t>(v));
	return bytes;
}

// Writes one 8-byte command at an offset.
inline void PutCommand(std::vector<uint8_t>& data, uint32_t offset, uint8_t id, uint8_t paramByte,
                       uint32_t word)
{
	data[offset] = id;
	data[offset + 1] = paramByte;
	data[offset + 4] = word >> 24;
	data[offset + 5] = (word >> 16) & 0xFF;
	data[offset + 6] = (word >> 8) & 0xFF;
	data[offset + 7] = word & 0xFF;
}

inline void PutBytes(std::vector<uint8_t>& data, uint32_t offset, std::initializer_list<int> values)
{
	for (int v : values)
		data[offset++] = static_cast<uint8_t>(v);
}

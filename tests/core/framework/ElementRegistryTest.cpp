/*
 * Checks the static table that maps XML element names to resource factories. Every registered name
 * must appear in the expected list and must build a resource whose parent is the given file, whose
 * name is empty and, where a type is listed, whose type matches. Further tests check that names
 * match exactly and that a later registration replaces an earlier one.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/framework/FrameworkFixture.h"

namespace
{
using ElementRegistryTest = FrameworkTest;

// Every element name a description may use, with the type its resource
// reports (rooms and key-frame limb lists depend on the element or data, so
// they are left out of the type check).
const std::map<std::string, int> kElementTypes = {
	{"Texture", 21},       {"Mtx", 11},
	{"Waterbox", 31},      {"Symbol", 20},
	{"Room", -1},          {"Scene", -1},
	{"AltHeader", -1},     {"Scalar", 16},
	{"Vtx", 25},           {"Limb", 9},
	{"Skeleton", 18},      {"LimbTable", 10},
	{"Animation", 1},      {"PlayerAnimation", 1},
	{"CurveAnimation", 1}, {"LegacyAnimation", 1},
	{"Array", 2},          {"Audio", 26},
	{"Background", 4},     {"Blob", 5},
	{"Vector", 24},        {"Collision", 6},
	{"Cutscene", 7},       {"Path", 12},
	{"PathList", 12},      {"PlayerAnimationData", 13},
	{"String", 19},        {"Text", 32},
	{"TextVQ", 33},        {"Pointer", 29},
	{"KeyFrameSkel", 36},  {"KeyFrameLimbList", -1},
	{"KeyFrameAnimation", 37}, {"DList", 8},
	{"CollisionPoly", 28}, {"SurfaceType", 30},
	{"ActorList", 27},     {"TextureAnimation", 22},
};

TEST_F(ElementRegistryTest, EveryRegisteredNameMakesTheResourceOfItsElement)
{
	auto file = MakeFile(0x100);
	const auto& factories = ZFile::ElementFactories();
	// A -1 entry in the list skips only the type comparison below.
	EXPECT_EQ(kElementTypes.size(), 38u);
	EXPECT_FALSE(factories.empty());
	for (const auto& [elementName, factory] : factories)
	{
		auto it = kElementTypes.find(elementName);
		// Any registered name missing from the list stops the test.
		ASSERT_NE(it, kElementTypes.end()) << "unexpected element name " << elementName;
		std::unique_ptr<ZResource> resource = factory(file.get());
		ASSERT_NE(resource, nullptr) << elementName;
		EXPECT_EQ(resource->parent, file.get()) << elementName;
		EXPECT_EQ(resource->GetName(), "") << elementName;
		if (it->second >= 0)
		{
			EXPECT_EQ(static_cast<int>(resource->GetResourceType()), it->second) << elementName;
		}
	}
}

TEST_F(ElementRegistryTest, NamesAreExactAndFilesAreNotResources)
{
	const auto& factories = ZFile::ElementFactories();
	// Lookups are case-sensitive and do not trim spaces, and File and ExternalFile have no
	// factory.
	for (const char* name : {"File", "ExternalFile", "texture", "mtx", "DisplayList", "Mtx "})
		EXPECT_EQ(factories.count(name), 0u) << name;
	EXPECT_EQ(factories.count("Mtx"), 1u);
}

TEST_F(ElementRegistryTest, ALaterRegistrationReplacesTheEarlierOne)
{
	auto file = MakeFile(0x100);
	const ResourceFactory original = ZFile::ElementFactories().at("Mtx");
	ZFile::AddElementFactory("Mtx", [](ZFile* parent) -> std::unique_ptr<ZResource> {
		return std::make_unique<FakeResource>(parent, ZResourceType::Scalar, "s8", 1);
	});
	EXPECT_EQ(ZFile::ElementFactories().at("Mtx")(file.get())->GetResourceType(),
	          ZResourceType::Scalar);
	// The registry is shared by all tests, so the original factory is put back for them.
	ZFile::AddElementFactory("Mtx", original);
	EXPECT_EQ(ZFile::ElementFactories().at("Mtx")(file.get())->GetResourceType(),
	          ZResourceType::Mtx);
}
}  // namespace

/*
 * Tests the scene command that points to a collision header. Extracting a scene builds the header
 * from the command's pointer, and a header named by several commands is made once and shared.
 * RunPasses then gives it a name and declarations, and a damaged header ends extraction with a
 * FatalError whose context on stderr names it.
 */
#include <gtest/gtest.h>

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "core/room/RoomFixture.h"
#include "scenes/ZCollisionHeader.h"

namespace
{
class CollisionCommandTest : public RoomTest
{
protected:
	// Counts the collision headers among the file's resources, so that a duplicate header would
	// show.
	size_t HeadersInFile() const
	{
		size_t count = 0;
		for (const auto& resource : file->GetResources())
			count += dynamic_cast<ZCollisionHeader*>(resource.get()) != nullptr ? 1 : 0;
		return count;
	}
};

// A scene of the given commands, then one collision header at 0x20 whose
// only surface type follows it.
std::vector<uint8_t> SceneWithCollision(std::initializer_list<uint32_t> pointers)
{
	// 0x58 bytes end right after the one 8-byte surface type at 0x50; the commands from 0, with
	// the 0x14 end command, must finish before the header at 0x20.
	std::vector<uint8_t> data(0x58);
	uint32_t at = 0;
	for (uint32_t pointer : pointers)
	{
		PutCommand(data, at, 0x03, 0, pointer);
		at += 8;
	}
	PutCommand(data, at, 0x14, 0, 0);
	// The header's surface-type pointer at +0x1C is 0x02000050.
	PutBytes(data, 0x20 + 0x1C, {0x02, 0x00, 0x00, 0x50});
	PutBytes(data, 0x50, {0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x0B});
	return data;
}
}  // namespace

TEST_F(CollisionCommandTest, CommandMakesNamesAndDeclaresTheHeaderOnce)
{
	// Two commands naming one header, as alternate headers of a scene do.
	MakeFile(SceneWithCollision({0x02000020, 0x02000020}));
	ZRoom* scene = Extract("<Scene Name=\"gScene\"/>");
	RunPasses();

	ASSERT_EQ(HeadersInFile(), 1u);
	auto* first = Command<SetCollisionHeader>(scene, 0);
	auto* second = Command<SetCollisionHeader>(scene, 1);
	ASSERT_NE(first->collisionHeader, nullptr);
	EXPECT_EQ(first->collisionHeader, second->collisionHeader);
	EXPECT_EQ(first->collisionHeader->GetName(), "scene_fileCollisionHeader_000020");
	ASSERT_EQ(first->collisionHeader->surfaceTypes.size(), 1u);
	// words[1] is the surface type's second word, at 0x54.
	EXPECT_EQ(first->collisionHeader->surfaceTypes[0].words[1], 0x0Bu);

	EXPECT_EQ(Decl(0x20).name, "scene_fileCollisionHeader_000020");
	EXPECT_EQ(Decl(0x20).typeName, "CollisionHeader");
	EXPECT_EQ(Decl(0x50).name, "scene_fileCollisionHeader_000020SurfaceType");
	EXPECT_EQ(first->RenderBody(), "SCENE_CMD_COL_HEADER(&scene_fileCollisionHeader_000020)");
}

TEST_F(CollisionCommandTest, NullPointerMakesNoHeader)
{
	MakeFile(SceneWithCollision({0}));
	ZRoom* scene = Extract("<Scene Name=\"gScene\"/>");
	RunPasses();
	EXPECT_EQ(HeadersInFile(), 0u);
	EXPECT_EQ(Command<SetCollisionHeader>(scene, 0)->collisionHeader, nullptr);
	EXPECT_EQ(Command<SetCollisionHeader>(scene, 0)->RenderBody(), "SCENE_CMD_COL_HEADER(NULL)");
}

TEST_F(CollisionCommandTest, DamagedHeaderEndsTheRunNamingIt)
{
	std::vector<uint8_t> data = SceneWithCollision({0x02000020});
	PutBytes(data, 0x20 + 0x0C, {0x10, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x50});  // 4096 vertices
	MakeFile(data);
	// Stderr is captured across the extraction to collect the context it prints on failure.
	testing::internal::CaptureStderr();
	const std::string text = ErrorOf([&] { Extract("<Scene Name=\"gScene\"/>"); });
	const std::string context = testing::internal::GetCapturedStderr();
	EXPECT_NE(text.find("collision vertices lie outside the file's data"), std::string::npos) << text;
	EXPECT_NE(context.find("resource 'scene_fileCollisionHeader_000020' at offset 0x000020"), std::string::npos)
		<< context;
}

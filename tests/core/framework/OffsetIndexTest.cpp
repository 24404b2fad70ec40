#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ZRoom/ZRoom.h"
#include "core/DeclarationEndIndex.h"
#include "core/SpanIndex.h"
#include "core/framework/FrameworkFixture.h"

// The look-ups by offset go through indexes; each must answer exactly what a
// walk of the lists answers, in the same order, while the lists change.
namespace
{
using OffsetIndexTest = FrameworkTest;

// Every offset of a small file, the first ones past it and the extremes.
std::vector<uint32_t> ProbeOffsets(size_t dataSize)
{
	std::vector<uint32_t> offsets;
	for (uint32_t offset = 0; offset < dataSize + 8; offset++)
		offsets.push_back(offset);
	offsets.insert(offsets.end(), {0xFFFFFFu, 0x1000000u, 0xFFFFFFFFu});
	return offsets;
}

const DeclarationRecord* ContainingByWalk(const ZFile& file, uint32_t offset)
{
	for (const auto& [address, record] : file.GetDeclarations())
	{
		if (address > offset)
			break;
		if (offset - address < record->size)
			return record.get();
	}
	return nullptr;
}

std::vector<ZResource*> ResourcesByWalk(const ZFile& file, uint32_t offset)
{
	std::vector<ZResource*> found;
	for (const auto& resource : file.GetResources())
	{
		if (resource->GetRawDataIndex() == offset)
			found.push_back(resource.get());
	}
	return found;
}

void ExpectLookupsMatchWalks(const ZFile& file, const std::string& step)
{
	for (uint32_t offset : ProbeOffsets(file.GetFileBytes().size()))
	{
		EXPECT_EQ(file.FindDeclarationContaining(offset), ContainingByWalk(file, offset))
			<< step << ", offset " << offset;
		const std::vector<ZResource*> walked = ResourcesByWalk(file, offset);
		EXPECT_EQ(file.FindResources(offset), walked) << step << ", offset " << offset;
		EXPECT_EQ(file.FindResource(offset), walked.empty() ? nullptr : walked.front())
			<< step << ", offset " << offset;
	}
}

TEST_F(OffsetIndexTest, ResourcesAtAnOffsetKeepListOrderWhileTheListGrows)
{
	auto file = MakeFile(0x80);
	ZResource* first = AddFake(*file, 0x10, ZResourceType::Blob, "u8", 4);
	AddFake(*file, 0x10, ZResourceType::Scalar, "u8", 1);  // a second one at the same offset
	AddFake(*file, 0x20, ZResourceType::Blob, "u8", 4);
	ExpectLookupsMatchWalks(*file, "duplicates");
	EXPECT_EQ(file->FindResource(0x10), first);

	// A walk over the list by index that appends as it goes, as the declaration
	// pass does; a resource may get its offset after it is handed over.
	for (size_t i = 0; i < file->GetResourceCount(); i++)
	{
		if (i == 0)
			AddFake(*file, 0x10, ZResourceType::Blob, "u8", 4);
		if (i == 1)
		{
			ZResource* late = AddFake(*file, 0, ZResourceType::Blob, "u8", 4);
			late->SetRawDataIndex(0x30);
		}
		if (i == 4)
			AddFake(*file, 0x7F, ZResourceType::Blob, "u8", 4);
		ExpectLookupsMatchWalks(*file, "walk step " + std::to_string(i));
	}
	EXPECT_EQ(file->GetResourceCount(), 6u);
}

TEST_F(OffsetIndexTest, CoveringDeclarationFollowsAddsUpdatesAndRemovals)
{
	auto file = MakeFile(0x100);
	struct Step
	{
		const char* label;
		void (*apply)(ZFile&);
	};
	const Step steps[] = {
		{"nested records",
	     [](ZFile& f)
	     {
			 f.AddDeclaration(0x00, DeclAlign::Default, 0x40, "u8", "gWide", "");
			 f.AddDeclaration(0x20, DeclAlign::Default, 0x10, "u8", "gInner", "");
		 }},
		{"a placeholder and a one-byte record at the last offset",
	     [](ZFile& f)
	     {
			 f.AddPlaceholderDeclaration(0x48, "gHole");
			 f.AddDeclaration(0xFF, DeclAlign::Default, 1, "u8", "gLast", "");
		 }},
		{"an update that grows the inner record past the outer",
	     [](ZFile& f) { f.AddArrayDeclaration(0x20, DeclAlign::Default, 0x40, "u8", "gInner", 0x40, ""); }},
		{"an update that shrinks the outer record",
	     [](ZFile& f) { f.AddDeclaration(0x00, DeclAlign::Default, 1, "u8", "gWide", ""); }},
		{"an include array over the placeholder",
	     [](ZFile& f) { f.AddIncludeArrayDeclaration(0x48, "assets/x.inc.c", 0x08, "u64", "gInc", 1); }},
		{"adjacent vertex arrays, then merged (the second is removed)",
	     [](ZFile& f)
	     {
			 f.AddArrayDeclaration(0x80, DeclAlign::Default, 0x10, "Vtx", "gVtxA", 1, "a");
			 f.AddArrayDeclaration(0x90, DeclAlign::Default, 0x16, "Vtx", "gVtxB", 1, "b");
			 f.AddArrayDeclaration(0xA6, DeclAlign::Default, 0x10, "Vtx", "gVtxC", 1, "c");
		 }},
		{"merge", [](ZFile& f) { f.MergeVertexArrays(); }},
		{"sizes rounded up", [](ZFile& f) { f.RoundDeclarationSizes(); }},
		{"a size from damaged data that passes every offset",
	     [](ZFile& f) { f.AddDeclaration(0xC0, DeclAlign::Default, UINT64_MAX, "u8", "gHuge", ""); }},
	};
	for (const Step& step : steps)
	{
		step.apply(*file);
		ExpectLookupsMatchWalks(*file, step.label);
	}
	EXPECT_EQ(file->FindDeclaration(0x90), nullptr);
	EXPECT_EQ(file->FindDeclarationContaining(0xFFFFFFFF)->name, "gHuge");
}

// Each index against a plain table, under a long run of random changes.
TEST(DeclarationEndIndex, AgreesWithAWalkOfEveryStart)
{
	std::mt19937 random(1234);
	DeclarationEndIndex index;
	std::map<uint32_t, uint64_t> ends;
	const uint64_t someEnds[] = {0, 1, 0x40, 0x41, 0x80, 0xFFFFFFFF, 0x100000000, UINT64_MAX};
	for (int change = 0; change < 1500; change++)
	{
		const uint32_t start = change % 97 == 0 ? 0xFFFFFFF0u + random() % 16 : random() % 0x48;
		const uint64_t end = random() % 4 == 0 ? someEnds[random() % 8] : uint64_t(start) + random() % 0x20;
		index.Set(start, end);
		ends[start] = end;

		for (uint32_t offset : ProbeOffsets(0x48))
		{
			std::optional<uint32_t> expected;
			for (const auto& [s, e] : ends)
			{
				if (s <= offset && offset < e)
				{
					expected = s;
					break;
				}
			}
			ASSERT_EQ(index.FirstCovering(offset), expected) << "change " << change << ", offset " << offset;
		}
	}
}

TEST(SpanIndex, AgreesWithAWalkOfEverySpanInOrder)
{
	std::mt19937 random(5678);
	SpanIndex index;
	std::vector<std::pair<uint64_t, uint64_t>> spans;
	for (uint32_t id = 0; id < 300; id++)
	{
		uint64_t begin = random() % 0x48;
		uint64_t end = begin + random() % 0x18;
		if (id % 40 == 7)
			end = uint64_t(1) << 33;  // clamped to the last offset
		index.Add(begin, end, id);
		spans.emplace_back(begin, end);

		for (uint32_t offset : ProbeOffsets(0x48))
		{
			std::optional<uint32_t> expected;
			for (uint32_t i = 0; i < spans.size(); i++)
			{
				if (spans[i].first <= offset && offset < spans[i].second)
				{
					expected = i;
					break;
				}
			}
			ASSERT_EQ(index.FirstCovering(offset), expected) << "span " << id << ", offset " << offset;
		}
	}
}

TEST_F(OffsetIndexTest, RoomCoveringAnOffsetIsTheFirstOfTheList)
{
	// Lists of commands without a class of their own: the ones that start at
	// 0x10 and 0x00 end at 0x18, the one at 0x30 at 0x48. The room listed
	// first wins where two cover an offset.
	std::vector<uint8_t> data(0x60);
	for (uint32_t command = 0; command < data.size(); command += 8)
		data[command] = command == 0x18 || command == 0x48 ? 0x14 : 0x1F;
	auto file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, "scn", data, 2);
	auto addRoom = [&](uint32_t offset)
	{
		auto room = std::make_unique<ZRoom>(file.get());
		room->ExtractAsAlternateHeader(offset, ZResourceType::Scene);
		file->AddResource(std::move(room));
	};
	AddFake(*file, 0x04, ZResourceType::Blob, "u8", 0x40);  // covers too, but is no room
	auto roomByWalk = [&](uint32_t offset) -> ZResource*
	{
		for (const auto& res : file->GetResources())
		{
			const auto* room = dynamic_cast<const ZRoom*>(res.get());
			if (room != nullptr && offset > room->GetRawDataIndex() &&
			    offset - room->GetRawDataIndex() < room->RawSize())
				return res.get();
		}
		return nullptr;
	};
	for (uint32_t start : {0x10u, 0x00u, 0x30u, 0x10u})
	{
		addRoom(start);
		for (uint32_t offset : ProbeOffsets(data.size()))
			EXPECT_EQ(file->FindRoomCovering(offset), roomByWalk(offset)) << start << " " << offset;
	}
	EXPECT_EQ(file->FindRoomCovering(0x14)->GetRawDataIndex(), 0x10u);
	EXPECT_EQ(file->FindRoomCovering(0x10)->GetRawDataIndex(), 0x00u);  // not past its own start
}
}  // namespace

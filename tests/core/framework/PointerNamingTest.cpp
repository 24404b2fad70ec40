/*
 * Checks how globals->NamePointer and NameArrayElementPointer name an address by asking the files
 * registered for its segment. A zero address gives "NULL", a symbol gives its name, and a declared
 * or configured name gives "&" plus that name. Otherwise the result is the address in hexadecimal
 * with a false flag, plus a stderr warning when warnings are asked for. The fixture makes its
 * files as members and registers them in SetUp, after the base set-up.
 */
#include <gtest/gtest.h>

#include "core/framework/FrameworkFixture.h"

namespace
{
class PointerNamingTest : public FrameworkTest
{
protected:
	// The file being extracted (segment 5) and two files of segment 6, all
	// registered for worker 0.
	std::unique_ptr<ZFile> current = MakeFile(0x400, 5, "current");
	std::unique_ptr<ZFile> first = MakeFile(0x400, 6, "first");
	std::unique_ptr<ZFile> second = MakeFile(0x400, 6, "second");

	void SetUp() override
	{
		FrameworkTest::SetUp();
		for (ZFile* file : {current.get(), first.get(), second.get()})
			globals->RegisterSegment(static_cast<int>(file->segment), file, 0);
	}

	// Asks NamePointer on behalf of worker 0 with warnings on and captures what it prints, handing
	// that out through printed when one is given. Returns the name together with the success flag.
	std::pair<std::string, bool> Name(uint32_t address, const std::string& type,
	                                  std::string* printed = nullptr)
	{
		std::string name;
		testing::internal::CaptureStderr();
		bool named = globals->NamePointer(address, current.get(), type, name, 0, true);
		std::string err = testing::internal::GetCapturedStderr();
		if (printed != nullptr)
			*printed = err;
		return {name, named};
	}
};

TEST_F(PointerNamingTest, NullAndSymbols)
{
	std::string printed;
	EXPECT_EQ(Name(0, "Gfx", &printed), std::make_pair(std::string("NULL"), true));
	EXPECT_EQ(printed, "");

	auto symbol = std::make_unique<FakeResource>(current.get(), ZResourceType::Symbol, "s16", 2);
	symbol->SetName("sCount");
	current->AddSymbol(0x20, std::move(symbol));
	// A symbol answers both its own type and an empty type, and no "&" is added.
	EXPECT_EQ(Name(0x05000020, "s16"), std::make_pair(std::string("sCount"), true));
	EXPECT_EQ(Name(0x05000020, ""), std::make_pair(std::string("sCount"), true));
	// A symbol of another type is passed over.
	EXPECT_EQ(Name(0x05000020, "Gfx").second, false);
}

TEST_F(PointerNamingTest, TheFileThatHoldsTheAddressIsTheOnlyOneAsked)
{
	first->AddDeclaration(0x100, DeclAlign::Default, 8, "Gfx", "gFirstDL", "");
	second->AddDeclaration(0x100, DeclAlign::Default, 8, "Gfx", "gSecondDL", "");
	second->AddDeclaration(0x200, DeclAlign::Default, 8, "Gfx", "gOnlySecond", "");
	current->AddDeclaration(0x40, DeclAlign::Default, 8, "Gfx", "gHere", "");

	// first, registered before second, answers the offset both declare, while second still answers
	// the offset only it declares.
	EXPECT_EQ(Name(0x06000100, "Gfx"), std::make_pair(std::string("&gFirstDL"), true));
	EXPECT_EQ(Name(0x06000200, "Gfx"), std::make_pair(std::string("&gOnlySecond"), true));
	EXPECT_EQ(Name(0x05000040, "Gfx"), std::make_pair(std::string("&gHere"), true));

	// Inside the current file but nothing declared there: the configured
	// symbol map, else the hexadecimal text with a warning.
	std::string printed;
	EXPECT_EQ(Name(0x05000080, "Gfx", &printed), std::make_pair(std::string("0x05000080"), false));
	EXPECT_NE(printed.find("A hardcoded pointer was found [-Whardcoded-pointer]"), std::string::npos);
	EXPECT_NE(printed.find("Pointer: 0x05000080"), std::string::npos);
	globals->config.symbolNames[0x05000080] = "gConfigured";
	EXPECT_EQ(Name(0x05000080, "Gfx"), std::make_pair(std::string("&gConfigured"), true));
}

TEST_F(PointerNamingTest, UnresolvedAddressesOfOtherSegmentsWarnByKind)
{
	std::string printed;
	// Segment 8 has no registered file.
	EXPECT_EQ(Name(0x08000010, "", &printed), std::make_pair(std::string("0x08000010"), false));
	EXPECT_EQ(printed, "");  // the generic kind is off by default

	// Turning the generic kind on through WarningHandler::Init makes the same look-up warn.
	const char* argv[] = {"vorpex", "-Whardcoded-generic-pointer"};
	WarningHandler::Init(2, argv);
	Name(0x08000010, "", &printed);
	EXPECT_NE(printed.find("A general purpose hardcoded pointer was found "
	                       "[-Whardcoded-generic-pointer]"),
	          std::string::npos);

	std::string name;
	testing::internal::CaptureStderr();
	// With the last argument false nothing is printed, even for an address that stays unresolved.
	EXPECT_FALSE(globals->NamePointer(0x06000300, current.get(), "", name, 0, false));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(PointerNamingTest, ArrayElementsAcrossTheFilesOfASegment)
{
	second->AddArrayDeclaration(0x100, DeclAlign::Default, 0x40, "Vtx", "gVtx", 4, "");
	std::string name;
	// 0x120 is 0x20 past gVtx, which at 16 bytes per element is index 2.
	EXPECT_TRUE(globals->NameArrayElementPointer(0x06000120, 16, current.get(), "Vtx", name, 0, true));
	EXPECT_EQ(name, "&gVtx[2]");
	EXPECT_TRUE(globals->NameArrayElementPointer(0, 16, current.get(), "Vtx", name, 0, true));
	EXPECT_EQ(name, "NULL");
	testing::internal::CaptureStderr();
	// 0x128 falls inside element 2 rather than at its start, so the call fails, warns and leaves
	// the hexadecimal text.
	EXPECT_FALSE(globals->NameArrayElementPointer(0x06000128, 16, current.get(), "Vtx", name, 0, true));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("Pointer: 0x06000128"), std::string::npos);
	EXPECT_EQ(name, "0x06000128");
}
}  // namespace

/*
 * Checks how ZFile adds, updates, refuses and looks up declaration records, and how it turns
 * addresses into names. Adding at an offset that already has a record updates that record in
 * place, and each adder changes only its own fields. Offsets are checked against the file's range
 * and must be relative to the file. The naming cases run NameAddress and NameArrayElement against
 * a small set of records. The last test ties a record's static mode to the global setting.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "core/framework/FrameworkFixture.h"

namespace
{
using DeclarationTest = FrameworkTest;

// Builds the exact text of the range warning; the offset is written as six uppercase hex digits,
// so 0x100 appears as "0x000100".
std::string RefusalText(uint32_t offset)
{
	char hex[16];
	std::snprintf(hex, sizeof(hex), "0x%06X", offset);
	return std::string("ZFile::DeclarationSanityChecks(uint32_t, const std::string&): "
	                   "Warning in obj\n"
	                   "\t Tried to declare a variable outside of this file's range. Ignoring...\n"
	                   "\t\t Variable's name: gX\n"
	                   "\t\t Variable's offset: ") +
	       hex + "\n";
}

TEST_F(DeclarationTest, UpdatesKeepTheFieldsTheirAdderDoesNotName)
{
	auto file = MakeFile(0x400);
	// The references and the XML flag are set here so the test can show that later adders leave
	// them as they are.
	DeclarationRecord* placeholder = file->AddPlaceholderDeclaration(0x100, "gReserved");
	placeholder->references = {0x06000010};
	placeholder->declaredInXml = true;

	// Over a placeholder an array takes the new name but stays a placeholder.
	DeclarationRecord* array =
		file->AddArrayDeclaration(0x100, DeclAlign::Align8, 0x30, "Vtx", "gVtx", 3, "body");
	ASSERT_EQ(array, placeholder);
	EXPECT_EQ(array->name, "gVtx");
	EXPECT_TRUE(array->isPlaceholder);
	EXPECT_TRUE(array->isArray);
	EXPECT_EQ(array->arrayItemCount, 3u);
	EXPECT_EQ(array->size, 0x30u);
	EXPECT_EQ(array->alignment, DeclAlign::Align8);
	EXPECT_EQ(array->body, "body");
	EXPECT_TRUE(array->declaredInXml);
	EXPECT_EQ(array->references, std::vector<uint32_t>{0x06000010});

	// Over anything else it keeps the old name.
	file->AddDeclaration(0x200, DeclAlign::Default, 8, "u8", "gPlain", "old");
	// "gPlain" is not a placeholder, so the array adder keeps its name and replaces only fields
	// such as type and body.
	DeclarationRecord* kept = file->AddArrayDeclaration(0x200, DeclAlign::Default, 16, "s16",
	                                                    "gOther", 8, "new");
	EXPECT_EQ(kept->name, "gPlain");
	EXPECT_EQ(kept->typeName, "s16");
	EXPECT_EQ(kept->body, "new");

	// A plain declaration replaces alignment, size, type, name and body only.
	DeclarationRecord* plain =
		file->AddDeclaration(0x100, DeclAlign::Default, 0x40, "Gfx", "gDL", "gfx");
	EXPECT_EQ(plain, placeholder);
	EXPECT_EQ(plain->name, "gDL");
	EXPECT_EQ(plain->typeName, "Gfx");
	EXPECT_EQ(plain->size, 0x40u);
	EXPECT_EQ(plain->alignment, DeclAlign::Default);
	// The array and placeholder flags survive from the earlier updates.
	EXPECT_TRUE(plain->isArray);
	EXPECT_TRUE(plain->isPlaceholder);

	// A placeholder where a record exists changes nothing.
	EXPECT_EQ(file->AddPlaceholderDeclaration(0x100, "gIgnored"), plain);
	EXPECT_EQ(plain->name, "gDL");
	EXPECT_EQ(file->GetDeclarations().size(), 2u);
}

TEST_F(DeclarationTest, FillingAnArrayKeepsARecordMadeFirstAndAddsOneOtherwise)
{
	auto file = MakeFile(0x400);
	file->AddPlaceholderDeclaration(0x100, "gSeenFirst");

	// Unlike adding, filling leaves even a placeholder's name, type and size.
	DeclarationRecord* filled = file->FillOrAddArrayDeclaration(0x100, DeclAlign::Default, 0x20,
	                                                            "s16", "gArray", 16, "values");
	ASSERT_NE(filled, nullptr);
	// The record added first keeps its name and is not made into an array; only its body is
	// filled.
	EXPECT_EQ(filled->name, "gSeenFirst");
	EXPECT_FALSE(filled->isArray);
	EXPECT_EQ(filled->body, "values");

	DeclarationRecord* added = file->FillOrAddArrayDeclaration(0x200, DeclAlign::Default, 0x20,
	                                                           "s16", "gArray", 16, "values");
	ASSERT_NE(added, nullptr);
	EXPECT_EQ(added->name, "gArray");
	EXPECT_TRUE(added->isArray);
	EXPECT_EQ(added->typeName, "s16");
	EXPECT_EQ(added->arrayItemCount, 16u);
	EXPECT_EQ(file->FindDeclaration(0x200), added);
}

TEST_F(DeclarationTest, IncludeDeclarationsRewriteTheirPathAndKeepTheBody)
{
	struct Case
	{
		const char* given;
		const char* stored;
	};
	// In the first three cases the "extracted/" and "custom/" folders after "assets/" are dropped;
	// a path not under "assets/" is kept as given.
	const Case cases[] = {
		{"assets/extracted/objects/gameplay_keep/gBoxTex.rgba16.inc.c",
	     "assets/objects/gameplay_keep/gBoxTex.rgba16.inc.c"},
		{"assets/custom/textures/a.png", "assets/textures/a.png"},
		{"assets/extracted/custom/x.png", "assets/x.png"},
		{"assets/extracted/a/assets/extracted/b", "assets/a/"},
		{"textures/a.png", "textures/a.png"},
	};
	auto file = MakeFile(0x100);
	for (const Case& c : cases)
	{
		// Every case reuses offset 0x10, so the same record is rewritten each time.
		DeclarationRecord* record =
			file->AddIncludeArrayDeclaration(0x10, c.given, 0x20, "u64", "gTex", 4);
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(record->includePath, c.stored) << c.given;
	}

	file->AddDeclaration(0x40, DeclAlign::Align8, 8, "u8", "gOld", "kept body");
	// Over an existing record, this adder keeps the body and the Align8 alignment but takes the
	// new name, size, count and defines.
	DeclarationRecord* record = file->AddIncludeArrayDeclarationWithDefines(
		0x40, "assets/custom/p.png", 0x80, "u64", "gNew", "#define X 1", 16);
	EXPECT_EQ(record->body, "kept body");
	EXPECT_EQ(record->name, "gNew");
	EXPECT_EQ(record->size, 0x80u);
	EXPECT_TRUE(record->isArray);
	EXPECT_EQ(record->arrayItemCount, 16u);
	EXPECT_EQ(record->defines, "#define X 1");
	EXPECT_EQ(record->alignment, DeclAlign::Align8);
}

TEST_F(DeclarationTest, OffsetsOutsideTheFileAreRefusedWithAWarning)
{
	auto file = MakeFile(0x100);
	file->rangeStart = 0x10;
	file->rangeEnd = 0x80;
	// The range runs from 0x10 up to but not including 0x80: 0x0F lies below it, 0x80 sits at its
	// end and 0x100 lies past the 0x100 bytes of data.
	for (uint32_t offset : {0x100u, 0x0Fu, 0x80u})
	{
		testing::internal::CaptureStderr();
		EXPECT_EQ(file->AddDeclaration(offset, DeclAlign::Default, 4, "u8", "gX", ""), nullptr);
		EXPECT_EQ(file->AddPlaceholderDeclaration(offset, "gX"), nullptr);
		// The second refusal repeats the first word for word: it is not printed again.
		EXPECT_EQ(testing::internal::GetCapturedStderr(), RefusalText(offset));
	}
	EXPECT_TRUE(file->GetDeclarations().empty());
	// 0x7F is the last offset the range admits.
	EXPECT_NE(file->AddDeclaration(0x7F, DeclAlign::Default, 1, "u8", "gLast", ""), nullptr);
}

TEST_F(DeclarationTest, SegmentedOffsetsAndEmptyNamesAreInternalErrors)
{
	auto file = MakeFile(0x100);
	// An address that still carries segment 6 in its top byte is an exception, not a warning.
	EXPECT_THROW(file->AddDeclaration(0x06000010, DeclAlign::Default, 4, "u8", "gX", ""),
	             std::runtime_error);
	EXPECT_THROW(file->AddPlaceholderDeclaration(0x10, ""), std::runtime_error);
	EXPECT_THROW(file->IsOffsetDeclared(0x06000010), std::runtime_error);
}

TEST_F(DeclarationTest, LookupsByContainmentAndDistance)
{
	auto file = MakeFile(0x180);
	// gInner lies inside gWide.
	file->AddDeclaration(0x00, DeclAlign::Default, 0x40, "u8", "gWide", "");
	file->AddDeclaration(0x20, DeclAlign::Default, 0x10, "u8", "gInner", "");
	file->AddPlaceholderDeclaration(0x60, "gHole");
	file->AddDeclaration(0x100, DeclAlign::Default, 0x10, "u8", "gLast", "");

	// A containment lookup finds the enclosing gWide, and the end of gWide, 0x40, is excluded.
	EXPECT_EQ(file->FindDeclarationContaining(0x24)->name, "gWide");
	EXPECT_EQ(file->FindDeclarationContaining(0x3F)->name, "gWide");
	EXPECT_EQ(file->FindDeclarationContaining(0x40), nullptr);
	EXPECT_EQ(file->FindDeclarationContaining(0x60), nullptr);  // a placeholder holds nothing
	EXPECT_EQ(file->FindDeclaration(0x24), nullptr);

	// Distances run from a record's start to the next record's start: gWide to gInner is 0x20, and
	// the placeholder at 0x60 to 0x100 is 0xA0. The last record measures to the end of the 0x180
	// bytes, giving 0x80, and an offset with no record of its own gives 0.
	EXPECT_EQ(file->DistanceToNextDeclaration(0x00), 0x20u);
	EXPECT_EQ(file->DistanceToNextDeclaration(0x60), 0xA0u);
	EXPECT_EQ(file->DistanceToNextDeclaration(0x100), 0x80u);
	EXPECT_EQ(file->DistanceToNextDeclaration(0x104), 0u);
	// A placeholder counts as declared, but only at its exact start.
	EXPECT_TRUE(file->IsOffsetDeclared(0x60));
	EXPECT_FALSE(file->IsOffsetDeclared(0x61));
}

struct NamingCase
{
	const char* label;
	uint32_t address;
	const char* expectedType;
	bool arrayElement;
	const char* text;
	bool named;
};

TEST_F(DeclarationTest, NamingAddressesAndArrayElements)
{
	auto file = MakeFile(0x400, 6);
	file->AddArrayDeclaration(0x100, DeclAlign::Default, 0x40, "Vtx", "gVtx", 4, "");
	file->AddDeclaration(0x200, DeclAlign::Default, 0x40, "Gfx", "gDL", "");
	file->AddArrayDeclaration(0x300, DeclAlign::Default, 0x10, "static Vtx", "sVtx", 1, "");

	// Arrays are named bare and other records with "&". An empty type or "void*" accepts any
	// record, and "static Vtx" still matches "Vtx". Anything left unnamed comes back as eight hex
	// digits with false.
	const NamingCase cases[] = {
		{"null", 0, "Vtx", false, "NULL", true},
		{"null element", 0, "Vtx", true, "NULL", true},
		{"array by name", 0x06000100, "Vtx", false, "gVtx", true},
		{"plain with &", 0x06000200, "Gfx", false, "&gDL", true},
		{"any type", 0x06000200, "", false, "&gDL", true},
		{"void pointer", 0x06000200, "void*", false, "&gDL", true},
		{"wrong type", 0x06000200, "Vtx", false, "0x06000200", false},
		{"static type", 0x06000300, "Vtx", false, "sVtx", true},
		{"other segment", 0x05000100, "Vtx", false, "0x05000100", false},
		{"no record", 0x06000104, "Vtx", false, "0x06000104", false},
		{"element start", 0x06000100, "Vtx", true, "gVtx", true},
		{"element 3", 0x06000130, "Vtx", true, "&gVtx[3]", true},
		{"inside an element", 0x06000132, "Vtx", true, "0x06000132", false},
		{"past the end", 0x06000140, "Vtx", true, "0x06000140", false},
		{"plain record element", 0x06000200, "", true, "0x06000200", false},
		{"element of wrong type", 0x06000110, "Gfx", true, "0x06000110", false},
	};
	for (const NamingCase& c : cases)
	{
		std::string out;
		// Elements are 16 bytes, so 0x06000130 is element 3 of gVtx; 0x06000132 falls inside an
		// element and 0x06000140 lies past the 0x40 bytes.
		bool named = c.arrayElement ? file->NameArrayElement(c.address, 16, c.expectedType, out)
		                            : file->NameAddress(c.address, c.expectedType, out);
		EXPECT_EQ(out, c.text) << c.label;
		EXPECT_EQ(named, c.named) << c.label;
	}
}

TEST_F(DeclarationTest, StaticModeDecidesWhetherARecordIsStatic)
{
	// On is always static and Off never is, whatever the global flag says; Global follows
	// globals->globalModeStatic.
	DeclarationRecord record(0, DeclAlign::Default, 0, "");
	record.staticMode = StaticMode::On;
	EXPECT_TRUE(record.IsStatic());
	record.staticMode = StaticMode::Off;
	globals->globalModeStatic = true;
	EXPECT_FALSE(record.IsStatic());
	record.staticMode = StaticMode::Global;
	EXPECT_TRUE(record.IsStatic());
	globals->globalModeStatic = false;
	EXPECT_FALSE(record.IsStatic());
}
}  // namespace

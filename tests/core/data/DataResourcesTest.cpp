/*
 * Checks how data resources (scalars, vertices, vectors, arrays, symbols, strings and pointers)
 * read big-endian file bytes, render source text, report sizes and type names, and declare
 * themselves in their file. The fixture builds a ZFile from given bytes. Extract parses an XML
 * snippet, makes the resource with the factory registered for the element's name, extracts it at
 * an offset, and then gives ownership to the file. ErrorOf turns a FatalError from Extract into
 * its text, so error cases can search for a headline. DataRangeError cases are checked with
 * EXPECT_THROW directly.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/TestSupport.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "resources/ZArray.h"
#include "resources/ZMtx.h"
#include "resources/ZPointer.h"
#include "resources/ZScalar.h"
#include "resources/ZString.h"
#include "resources/ZSymbol.h"
#include "resources/ZVector.h"
#include "resources/ZVtx.h"

namespace
{
// One file of given bytes and one resource made from an XML snippet, the way
// the file's own parser makes it.
class DataResourceTest : public FileFixture
{
protected:
	// Replacing the file destroys every resource the old one owns, so each test makes its file
	// once, before any extraction.
	void MakeFile(std::vector<uint8_t> bytes, ZFileMode mode = ZFileMode::ExtractXml)
	{
		file = std::make_unique<ZFile>(mode, "data_file", std::move(bytes));
	}

	// The returned raw pointer stays valid after ownership moves, because the file keeps the
	// resource until the fixture drops the file.
	ZResource* Extract(const std::string& xml, uint32_t offset)
	{
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = doc.FirstChildElement();
		// at() on the factory table throws std::out_of_range for a name with no factory, so an
		// unknown top-level element is not reported as a FatalError.
		auto factory = ZFile::ElementFactories().at(element->Name());
		std::unique_ptr<ZResource> owned = factory(file.get());
		ZResource* resource = owned.get();
		// Extraction runs before AddResource. If it throws, the resource never reaches the file
		// and is freed with `owned`.
		resource->ExtractWithXML(element, offset);
		file->AddResource(std::move(owned));
		return resource;
	}

	// The error text of a run-ending report, or "" when none was raised.
	std::string ErrorOf(const std::string& xml, uint32_t offset)
	{
		try
		{
			Extract(xml, offset);
		}
		catch (const FatalError& error)
		{
			return error.what();
		}
		return "";
	}
};

// Narrows each int to a byte, so numbers in 0..255 and character literals can be listed together.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
	std::vector<uint8_t> bytes;
	for (int v : values)
		bytes.push_back(static_cast<uint8_t>(v));
	return bytes;
}
}  // namespace

TEST_F(DataResourceTest, ScalarReadsItsTypeAndDeclares)
{
	// Offset 1 reads FF as s8, giving -1. Offset 2 reads FF FE as s16, giving -2. The two
	// resources share byte 2.
	MakeFile(Bytes({0x00, 0xFF, 0xFF, 0xFE}));
	auto* s8 = dynamic_cast<ZScalar*>(Extract(R"(<Scalar Name="gByte" Type="s8"/>)", 1));
	ASSERT_NE(s8, nullptr);
	EXPECT_EQ(s8->RenderBody(), "-1");
	EXPECT_EQ(s8->RawSize(), 1u);
	EXPECT_EQ(s8->GetSourceTypeName(), "s8");
	// Extraction declares the scalar at its own offset with its name, C type and byte size.
	const DeclarationRecord* record = file->FindDeclaration(1);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->name, "gByte");
	EXPECT_EQ(record->typeName, "s8");
	EXPECT_EQ(record->size, 1u);

	auto* s16 = dynamic_cast<ZScalar*>(Extract(R"(<Scalar Name="gHalf" Type="s16"/>)", 2));
	EXPECT_EQ(s16->RenderBody(), "-2");
}

TEST_F(DataResourceTest, ScalarTypeErrorsAndReadsPastTheData)
{
	MakeFile(Bytes({0x00, 0x01, 0x02, 0x03}));
	// Type words are matched with their case, so S16 is as unknown as int.
	for (const char* type : {"S16", "", "int"})
	{
		SCOPED_TRACE(type);
		const std::string error =
			ErrorOf(std::string(R"(<Scalar Name="gBad" Type=")") + type + R"("/>)", 0);
		// An empty "Type" is a missing required attribute; the others an unknown type.
		EXPECT_NE(error.find(*type ? "invalid value found for 'Type' attribute"
		                           : "missing required attribute 'Type'"),
		          std::string::npos)
			<< error;
	}
	// A value that would run past the data is read nowhere: the read is refused.
	EXPECT_THROW(Extract(R"(<Scalar Name="gLong" Type="u32"/>)", 2), DataRangeError);
}

TEST_F(DataResourceTest, VertexReadsSixteenBytesAndHidesFlags)
{
	// Four filler bytes put the first vertex at offset 4 and the second at 20. The data is 36
	// bytes, so offset 30 leaves only 6 of the 16 a vertex needs.
	std::vector<uint8_t> bytes(4, 0xEE);
	// Big-endian s16 fields: FF 9C is -100 and 00 0A is 10, as in the expected render. Bytes 6 and
	// 7 are the flags, which the render leaves out.
	const auto vtx = Bytes({0xFF, 0x9C, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00,
	                        0xFF, 0x80, 0x00, 0xFF});
	bytes.insert(bytes.end(), vtx.begin(), vtx.end());
	// The same vertex with other flags.
	bytes.insert(bytes.end(), vtx.begin(), vtx.end());
	// Bytes 6 and 7 of the second vertex become 0x12 0x34, read big-endian as flags 0x1234.
	bytes[4 + 16 + 6] = 0x12;
	bytes[4 + 16 + 7] = 0x34;
	MakeFile(bytes);

	auto* first = dynamic_cast<ZVtx*>(Extract(R"(<Vtx Name="gVtxA"/>)", 4));
	auto* second = dynamic_cast<ZVtx*>(Extract(R"(<Vtx Name="gVtxB"/>)", 20));
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->RenderBody(), "VTX(-100, 10, 0, 1024, 512, 255, 128, 0, 255)");
	// Flags stay in the field but not in the text, so both vertices render the same.
	EXPECT_EQ(second->RenderBody(), first->RenderBody());
	EXPECT_EQ(first->flags, 0u);
	EXPECT_EQ(second->flags, 0x1234u);
	const DeclarationRecord* record = file->FindDeclaration(4);
	ASSERT_NE(record, nullptr);
	// A vertex declares with 8-byte alignment and asks for an include file.
	EXPECT_TRUE(record->writeIncludeFile);
	EXPECT_EQ(record->alignment, DeclAlign::Align8);
	EXPECT_EQ(record->typeName, "Vtx");

	EXPECT_THROW(Extract(R"(<Vtx Name="gVtxC"/>)", 30), DataRangeError);
}

TEST_F(DataResourceTest, VectorComponentsTypeNamesAndErrors)
{
	// Big-endian s16 components: 00 64 is 100, FF FB is -5 and 75 30 is 30000. The eight bytes in
	// all bound the Dimensions cases below.
	MakeFile(Bytes({0x00, 0x64, 0xFF, 0xFB, 0x75, 0x30, 0x00, 0x00}));
	auto* vec = dynamic_cast<ZVector*>(Extract(R"(<Vector Name="gVec" Type="s16" Dimensions="3"/>)", 0));
	ASSERT_NE(vec, nullptr);
	ASSERT_EQ(vec->scalars.size(), 3u);
	EXPECT_EQ(vec->scalars[1].value.s16, -5);
	EXPECT_EQ(vec->scalars[2].value.s16, 30000);
	EXPECT_EQ(vec->RawSize(), 6u);
	EXPECT_EQ(vec->GetSourceTypeName(), "Vec3s");
	// Each component is right-aligned in six characters, and components are joined by a comma and
	// a space.
	EXPECT_EQ(vec->RenderBody(), "   100,     -5,  30000");

	// Copies keep the components by value.
	ZVector copy = *vec;
	// If the two vectors shared storage, clearing the source would also empty the copy.
	vec->scalars.clear();
	EXPECT_EQ(copy.RenderBody(), "   100,     -5,  30000");

	struct Case
	{
		const char* xml;
		const char* headline;
	};
	// The first two cases use valid type words in shapes that have no source type name. The third
	// uses an unknown word. The Dimensions value is read as hexadecimal, and 0x7FFFFFFF f64
	// components would need about 16 GiB against eight bytes of data.
	const Case cases[] = {
		{R"(<Vector Name="gV2" Type="s16" Dimensions="2"/>)",
		 "encountered unsupported vector type: 2 dimensions, s16 type"},
		{R"(<Vector Name="gVu" Type="u16" Dimensions="3"/>)",
		 "encountered unsupported vector type: 3 dimensions, u16 type"},
		{R"(<Vector Name="gVn" Type="short" Dimensions="3"/>)", "invalid value found for 'Type' attribute"},
		// Hexadecimal: 0x10 components of two bytes do not fit in eight bytes.
		{R"(<Vector Name="gVbig" Type="s16" Dimensions="10"/>)",
		 "invalid value found for 'Dimensions' attribute"},
		{R"(<Vector Name="gVhuge" Type="f64" Dimensions="7FFFFFFF"/>)",
		 "invalid value found for 'Dimensions' attribute"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.xml);
		// Every case extracts at offset 0 of the same eight-byte file.
		const std::string error = ErrorOf(c.xml, 0);
		EXPECT_NE(error.find(c.headline), std::string::npos) << error;
	}

	// No components at all: no scalars, size 0, and the error only when the type is asked.
	ZVector empty(file.get());
	// Offset 8 is the very end of the data, but zero components need no bytes, so no range error
	// is raised.
	empty.InitFromFileData(8, ScalarValueType::S16, 0);
	EXPECT_TRUE(empty.scalars.empty());
	EXPECT_EQ(empty.RawSize(), 0u);
	EXPECT_EQ(empty.DeclAlignment(), DeclAlign::Default);
	EXPECT_THROW(empty.GetSourceTypeName(), FatalError);
}

TEST_F(DataResourceTest, VectorsOfEveryLengthCopyAndMoveTheirComponents)
{
	// The s16 values 1 to 6. Short vectors keep their components inside the
	// object and longer ones on the heap: assignments cross both ways.
	MakeFile(Bytes({0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}));
	// Each vector reads from offset 0, so a vector of length n holds the values 1 to n.
	auto make = [&](uint32_t length) {
		ZVector vec(file.get());
		vec.InitFromFileData(0, ScalarValueType::S16, length);
		return vec;
	};
	// Checks the count, two bytes per component, and the values 1..length in order.
	auto expectValues = [](const ZVector& vec, uint32_t length) {
		ASSERT_EQ(vec.scalars.size(), length);
		EXPECT_EQ(vec.RawSize(), 2u * length);
		for (uint32_t i = 0; i < length; i++)
			EXPECT_EQ(vec.scalars[i].value.s16, static_cast<int16_t>(i + 1)) << i;
	};

	EXPECT_EQ(make(6).RenderBody(), "     1,      2,      3,      4,      5,      6");
	// Every ordered pair of these lengths is tried, including each length onto itself.
	const uint32_t lengths[] = {0, 1, 3, 4, 6};
	for (uint32_t from : lengths)
	{
		for (uint32_t to : lengths)
		{
			SCOPED_TRACE(testing::Message() << from << " onto " << to);
			ZVector source = make(from);
			ZVector copied = make(to);
			// After a copy assignment the source must still hold its own values, even once the
			// copy is cleared.
			copied = source;
			expectValues(copied, from);
			copied.scalars.clear();
			expectValues(source, from);

			ZVector moved = make(to);
			// The moved-from source is not read again. Only the target of each move is checked.
			moved = std::move(source);
			expectValues(moved, from);
			ZVector constructed(std::move(moved));
			expectValues(constructed, from);
			ZVector copyConstructed(constructed);
			// Reassigning `constructed` after copying from it shows that the copy owns separate
			// storage.
			constructed = make(to);
			expectValues(copyConstructed, from);
			expectValues(constructed, to);
		}
	}
}

TEST_F(DataResourceTest, VectorsMadeDirectlyStepByTheirSize)
{
	// Offset 6 holds FF FF, 00 00 and 00 07, read as -1, 0 and 7. The first six bytes are never
	// read.
	MakeFile(Bytes({0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x07}));
	ZVector vec(file.get());
	vec.InitFromFileData(6, ScalarValueType::S16, 3);
	EXPECT_EQ(vec.RenderBody(), "    -1,      0,      7");
	EXPECT_EQ(vec.DeclAlignment(), DeclAlign::Default);

	ZVector tooLong(file.get());
	try
	{
		// Offset 8 leaves four bytes for three two-byte components.
		tooLong.InitFromFileData(8, ScalarValueType::S16, 3);
		ADD_FAILURE() << "no error for a vector past the data";
	}
	catch (const FatalError& error)
	{
		EXPECT_NE(std::string(error.what()).find("vector runs past the end of the data"),
		          std::string::npos);
	}
}

TEST_F(DataResourceTest, ArraysOfEveryElementKind)
{
	// Each byte holds its own index, so the u8 read at 0x10 renders 16 and the Vtx at 0x40 starts
	// with 0x4041 = 16449.
	std::vector<uint8_t> bytes(0x100, 0);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = static_cast<uint8_t>(i);
	MakeFile(bytes);

	struct Case
	{
		const char* xml;
		uint32_t offset;
		ZResourceType elementType;
		size_t rawSize;
		const char* typeName;
		DeclAlign alignment;
		const char* firstLine;
	};
	// Count accepts 0x2 as well as decimal. Two x64 values declare as u64 with 8-byte alignment.
	// The Vtx flags at bytes 0x46 and 0x47 are skipped, so the render jumps to 0x4849. Sizes are 2
	// × 16, 2 × 6 and 2 × 4 bytes.
	const Case cases[] = {
		{R"(<Array Name="gU8s" Count="3"><Scalar Type="u8"/></Array>)", 0x10, ZResourceType::Scalar, 3,
		 "u8", DeclAlign::Default, "\t16,\n"},
		{R"(<Array Name="gU64s" Count="0x2"><Scalar Type="x64"/></Array>)", 0x20, ZResourceType::Scalar,
		 16, "u64", DeclAlign::Align8, "\t0x2021222324252627,\n"},
		{R"(<Array Name="gVtxs" Count="2"><Vtx/></Array>)", 0x40, ZResourceType::Vtx, 32, "Vtx",
		 DeclAlign::Align8, "\tVTX(16449, 16963, 17477, 18505, 19019, 76, 77, 78, 79),\n"},
		{R"(<Array Name="gVecs" Count="2"><Vector Type="s16" Dimensions="3"/></Array>)", 0x60,
		 ZResourceType::Vector, 12, "Vec3s", DeclAlign::Default, "\t{  24673,  25187,  25701 },\n"},
		{R"(<Array Name="gPtrs" Count="2"><Pointer Type="Gfx"/></Array>)", 0x80, ZResourceType::Pointer,
		 8, "Gfx*", DeclAlign::Default, "\t0x80818283,\n"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.xml);
		auto* array = dynamic_cast<ZArray*>(Extract(c.xml, c.offset));
		ASSERT_NE(array, nullptr);
		// The array makes exactly Count element resources.
		ASSERT_EQ(array->elements.size(), array->elementCount);
		EXPECT_EQ(array->elements[0]->GetResourceType(), c.elementType);
		EXPECT_EQ(array->RawSize(), c.rawSize);
		EXPECT_EQ(array->GetSourceTypeName(), c.typeName);
		EXPECT_EQ(array->DeclAlignment(), c.alignment);
		size_t expectedOffset = c.offset;
		// Elements lie back to back: each starts where the previous one's RawSize ends.
		for (const auto& element : array->elements)
		{
			EXPECT_TRUE(element->IsInnerElement());
			EXPECT_EQ(element->GetRawDataIndex(), expectedOffset);
			expectedOffset += element->RawSize();
		}
		const std::string body = array->RenderBody();
		// Only the first line is compared: a tab, the first element's text and a comma.
		EXPECT_EQ(body.substr(0, body.find('\n') + 1), c.firstLine);
		// One declaration at the array's own offset covers the whole array, flagged as an array of
		// Count items.
		const DeclarationRecord* record = file->FindDeclaration(c.offset);
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(record->name, array->GetName());
		EXPECT_TRUE(record->isArray);
		EXPECT_EQ(record->arrayItemCount, array->elementCount);
	}
}

TEST_F(DataResourceTest, ArrayBodySeparatorsAndIncludeDeclaration)
{
	std::vector<uint8_t> bytes(0x200, 0);
	// The s16 values 1, 2 and 3 lie big-endian at 0x10, 0x12 and 0x14. Only their low bytes are
	// non-zero.
	bytes[0x11] = 1;
	bytes[0x13] = 2;
	bytes[0x15] = 3;
	MakeFile(bytes);

	auto* scalars = dynamic_cast<ZArray*>(Extract(R"(<Array Name="gNums" Count="3"><Scalar Type="s16"/></Array>)", 0x10));
	// Scalar elements are joined by a comma and newline, with no separator after the last one.
	EXPECT_EQ(scalars->RenderBody(), "\t1,\n\t2,\n\t3");

	// Set before the vertex array is extracted. Its declaration then carries the path
	// out/gBoxVtx.vtx.inc.
	globals.outputPath = "out";
	auto* vertices = dynamic_cast<ZArray*>(Extract(R"(<Array Name="gBoxVtx" Count="5"><Vtx/></Array>)", 0x100));
	// Five vertices of 16 bytes.
	EXPECT_EQ(vertices->RawSize(), 80u);
	const std::string body = vertices->RenderBody();
	EXPECT_EQ(body.size() - body.rfind(",\n"), 2u) << "the last vertex line ends with a separator too";
	const DeclarationRecord* record = file->FindDeclaration(0x100);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->includePath, "out/gBoxVtx.vtx.inc");
	EXPECT_TRUE(record->writeIncludeFile);
	EXPECT_EQ(record->arrayItemCount, 5u);

	// EmitSource fills the declaration's vertexElements with the array's own element objects;
	// element 4 is the very same object.
	vertices->EmitSource("data_file");
	record = file->FindDeclaration(0x100);
	ASSERT_EQ(record->vertexElements.size(), 5u);
	EXPECT_EQ(record->vertexElements[4], vertices->elements[4].get());
}

TEST_F(DataResourceTest, ArrayErrors)
{
	// With 0x40 zero bytes, Count is bounded by what fits from the offset.
	MakeFile(std::vector<uint8_t>(0x40, 0));
	struct Case
	{
		const char* xml;
		const char* headline;
		uint32_t offset = 0;
	};
	// Count must be a positive number that fits, and exactly one child is read. Five Vtx need 80
	// bytes but only 64 exist. At offset 0x40 no byte remains for even one u8, yet the Texture and
	// unknown children there, and at 0x48, still get their kind's headline.
	const Case cases[] = {
		{R"(<Array Name="a" Count="0"><Scalar Type="u8"/></Array>)", "invalid value found for 'Count' attribute"},
		{R"(<Array Name="a" Count="-1"><Scalar Type="u8"/></Array>)", "invalid value found for 'Count' attribute"},
		{R"(<Array Name="a" Count="abc"><Scalar Type="u8"/></Array>)", "invalid value found for 'Count' attribute"},
		{R"(<Array Name="a" Count="2"/>)", "<Array> needs one sub-element"},
		{R"(<Array Name="a" Count="2"><Mtx/></Array>)", "resource <Mtx> does not support being wrapped in an <Array>"},
		{R"(<Array Name="a" Count="2"><Array Count="1"><Scalar Type="u8"/></Array></Array>)",
		 "resource <Array> does not support being wrapped in an <Array>"},
		{R"(<Array Name="a" Count="2"><Symbol/></Array>)", "resource <Symbol> does not support being wrapped in an <Array>"},
		{R"(<Array Name="a" Count="2"><Nothing/></Array>)", "unknown element <Nothing> inside an <Array>"},
		// Counts are checked against the data before the elements are made.
		{R"(<Array Name="a" Count="0x7FFFFFFF"><Scalar Type="u8"/></Array>)", "invalid value found for 'Count' attribute"},
		{R"(<Array Name="a" Count="5"><Vtx/></Array>)", "invalid value found for 'Count' attribute"},
		// A child that is never an element is refused as such, even at the end of the data.
		{R"(<Array Name="a" Count="1"><Texture/></Array>)",
		 "resource <Texture> does not support being wrapped in an <Array>", 0x40},
		{R"(<Array Name="a" Count="1"><Nothing/></Array>)", "unknown element <Nothing> inside an <Array>", 0x48},
		{R"(<Array Name="a" Count="1"><Scalar Type="u8"/></Array>)", "invalid value found for 'Count' attribute", 0x40},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.xml);
		const std::string error = ErrorOf(c.xml, c.offset);
		EXPECT_NE(error.find(c.headline), std::string::npos) << error;
	}
	// Exactly as many bytes as the elements need is fine; the second child is ignored.
	auto* full = dynamic_cast<ZArray*>(
		Extract(R"(<Array Name="full" Count="4"><Vtx/><Mtx/></Array>)", 0));
	// 4 × 16 = 64 bytes, ending exactly at the end of the data.
	ASSERT_NE(full, nullptr);
	EXPECT_EQ(full->elements.size(), 4u);
}

TEST_F(DataResourceTest, ArraysOfADeclaredOnlyFileReadNothing)
{
	// In ExternalXml mode the bytes are not read. Vectors get no components, and every element
	// keeps the array's offset 4 instead of stepping by size.
	MakeFile(std::vector<uint8_t>(0x20, 0x11), ZFileMode::ExternalXml);
	auto* vectors = dynamic_cast<ZArray*>(
		Extract(R"(<Array Name="gVecs" Count="3"><Vector Type="s16" Dimensions="3"/></Array>)", 4));
	ASSERT_NE(vectors, nullptr);
	ASSERT_EQ(vectors->elements.size(), 3u);
	for (const auto& element : vectors->elements)
	{
		EXPECT_EQ(element->GetRawDataIndex(), 4u);
		EXPECT_TRUE(dynamic_cast<ZVector*>(element.get())->scalars.empty());
	}
	// A scalar in such a file renders 0, although every byte is 0x11.
	auto* scalar = dynamic_cast<ZScalar*>(Extract(R"(<Scalar Name="gS" Type="u32"/>)", 0));
	EXPECT_EQ(scalar->RenderBody(), "0");
}

TEST_F(DataResourceTest, SymbolHeaderLinesAndSizes)
{
	MakeFile(std::vector<uint8_t>(0x40, 0));
	struct Case
	{
		const char* xml;
		const char* header;
		size_t rawSize;
	};
	// TypeSize is parsed with the base its prefix gives, so 016 is octal 14 and 0x8 is 8. RawSize
	// is TypeSize times Count, for example 8 × 16 = 128 and 8 × 3 = 24. An empty Count makes an
	// open array of size 0, and with no Type the symbol is a void pointer of 4 bytes.
	const Case cases[] = {
		{R"(<Symbol Name="gPlain"/>)", "extern void* gPlain;\n", 4},
		{R"(<Symbol Name="gMyDL" Type="Gfx" TypeSize="8" Count="0x10"/>)", "extern Gfx gMyDL[16];\n", 128},
		{R"(<Symbol Name="gOpen" Type="u8" TypeSize="1" Count=""/>)", "extern u8 gOpen[];\n", 0},
		{R"(<Symbol Name="gTriple" Type="s32" TypeSize="0x8" Count="3"/>)", "extern s32 gTriple[3];\n", 24},
		{R"(<Symbol Name="gOctal" Type="u8" TypeSize="016"/>)", "extern u8 gOctal;\n", 14},
		{R"(<Symbol Name="gOff" Type="u8" TypeSize="1" Static="Global"/>)", "extern u8 gOff;\n", 1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.xml);
		auto* symbol = dynamic_cast<ZSymbol*>(Extract(c.xml, 0));
		ASSERT_NE(symbol, nullptr);
		EXPECT_EQ(symbol->GetSourceOutputHeader("", nullptr), c.header);
		EXPECT_EQ(symbol->RawSize(), c.rawSize);
		// Static="Global" is accepted and still leaves the symbol non-static.
		EXPECT_EQ(symbol->GetStaticMode(), StaticMode::Off);
		EXPECT_EQ(file->FindDeclaration(0), nullptr) << "a symbol declares nothing";
	}
	// Static="On" ends the run.
	const std::string error = ErrorOf(R"(<Symbol Name="gStatic" Type="u8" TypeSize="1" Static="On"/>)", 0);
	EXPECT_NE(error.find("a <Symbol> cannot be marked as static"), std::string::npos) << error;
}

TEST_F(DataResourceTest, StringsStopAtTheirNulOrTheData)
{
	// Bytes: A, B and a NUL, then C, q, a quote, a backslash, a newline, 0x01 and 7, with no NUL
	// after them.
	MakeFile(Bytes({'A', 'B', 0, 'C', 'q', '"', '\\', '\n', 0x01, '7'}));
	auto* ab = dynamic_cast<ZString*>(Extract(R"(<String Name="gAB"/>)", 0));
	ASSERT_NE(ab, nullptr);
	// The NUL is kept in charData and counted in RawSize, but the rendered text stops before it.
	EXPECT_EQ(ab->charData, Bytes({'A', 'B', 0}));
	EXPECT_EQ(ab->RawSize(), 3u);
	EXPECT_EQ(ab->RenderBody(), "\t\"AB\"");
	EXPECT_EQ(ab->GetSourceOutputHeader("", nullptr), "#define gAB_macro \"AB\"");
	const DeclarationRecord* record = file->FindDeclaration(0);
	ASSERT_NE(record, nullptr);
	// Strings declare as char arrays.
	EXPECT_EQ(record->typeName, "char");
	EXPECT_TRUE(record->isArray);

	// No NUL before the end: every byte is taken, and the macro stays valid C.
	auto* tail = dynamic_cast<ZString*>(Extract(R"(<String Name="gTail"/>)", 3));
	// From offset 3 all seven remaining bytes are taken.
	EXPECT_EQ(tail->RawSize(), 7u);
	// The quote and backslash get a backslash, while the newline and 0x01 become three-digit octal
	// escapes, \012 and \001. The fixed three digits keep the 7 after them from joining the
	// escape.
	EXPECT_EQ(tail->GetSourceOutputHeader("", nullptr),
	          "#define gTail_macro \"Cq\\\"\\\\\\012\\0017\"");
}

TEST_F(DataResourceTest, PointersNameWhatTheyPointAt)
{
	// Four zero bytes make a null pointer and 06 00 12 34 a non-null one. Offset 6 leaves three
	// bytes, short of the four a pointer reads.
	MakeFile(Bytes({0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x12, 0x34, 0xAA}));
	auto* null = dynamic_cast<ZPointer*>(Extract(R"(<Pointer Name="gNull" Type="Gfx"/>)", 0));
	ASSERT_NE(null, nullptr);
	// Zero renders as NULL, and any other value as eight hex digits.
	EXPECT_EQ(null->RenderBody(), "NULL");
	// The type name is the Type word with a star added.
	EXPECT_EQ(null->GetSourceTypeName(), "Gfx*");
	auto* loose = dynamic_cast<ZPointer*>(Extract(R"(<Pointer Name="gLoose" Type="u8"/>)", 4));
	EXPECT_EQ(loose->RenderBody(), "0x06001234");
	EXPECT_THROW(Extract(R"(<Pointer Name="gCut" Type="u8"/>)", 6), DataRangeError);
}

TEST(DataResourceCopies, MatricesAndVectorsCopyByValue)
{
	// A standalone test with its own file of 64 0xFF bytes and no fixture.
	ZFile file(ZFileMode::ExtractXml, "copy_file", std::vector<uint8_t>(64, 0xFF));
	ZMtx mtx(&file);
	// The sixteen four-byte cells use the whole 64 bytes, each reading as -1.
	mtx.ExtractAtOffset(0);
	ZMtx copy = mtx;
	mtx.cells[0][0] = 5;
	EXPECT_EQ(copy.cells[0][0], -1);
	// Copies placed inside a std::vector must carry their cells too.
	std::vector<ZMtx> kept {copy, copy};
	EXPECT_EQ(kept[1].cells[3][3], -1);

	std::vector<ZVector> vectors;
	ZVector vec(&file);
	// Three s32 components read FF FF FF FF as -1.
	vec.InitFromFileData(0, ScalarValueType::S32, 3);
	// push_back copies vec and may move the earlier element when the vector grows, so both copying
	// and moving are exercised.
	vectors.push_back(vec);
	vectors.push_back(vec);
	EXPECT_EQ(vectors[1].RenderBody(), "    -1,     -1,     -1");
}

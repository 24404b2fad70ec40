/*
 * Checks behaviour shared by resources: reading XML attributes by exact name, with required and
 * optional entries, and FatalError messages for bad input. It also checks that attribute values
 * and output names stay apart between objects and their copies, and that ExtractWithXML makes a
 * declaration. Further cases cover mapping addresses to file offsets, whether a file holds a
 * segmented address, and ZMtx reading sixteen big-endian words. ErrorOf turns a FatalError into
 * its message so cases compare as text.
 */
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/framework/FrameworkFixture.h"
#include "resources/ZMtx.h"

namespace
{
using ResourceBaseTest = FrameworkTest;

// A resource with a required attribute that sorts before "Name".
class CountedResource : public FakeResource
{
public:
	// Count has no default, so an element without it fails, while Mode falls back to "fast" when
	// absent.
	explicit CountedResource(ZFile* parent) : FakeResource(parent, ZResourceType::Array, "u8", 1)
	{
		AddRequiredAttribute("Count");
		AddOptionalAttribute("Mode", "fast");
	}
};

// The element belongs to doc, which must outlive it. A parse failure is reported through EXPECT_EQ
// and the test goes on.
tinyxml2::XMLElement* Element(tinyxml2::XMLDocument& doc, const char* text)
{
	EXPECT_EQ(doc.Parse(text), tinyxml2::XML_SUCCESS);
	return doc.FirstChildElement();
}

// Returns the message of a FatalError the action throws, or "<nothing thrown>". Stderr is captured
// meanwhile, and other exception types are not caught.
template <typename F>
std::string ErrorOf(F action)
{
	testing::internal::CaptureStderr();
	std::string thrown = "<nothing thrown>";
	try
	{
		action();
	}
	catch (const FatalError& error)
	{
		thrown = error.what();
	}
	testing::internal::GetCapturedStderr();
	return thrown;
}

TEST_F(ResourceBaseTest, AttributesAreReadByExactName)
{
	auto file = MakeFile(0x100);
	tinyxml2::XMLDocument doc;
	CountedResource res(file.get());
	testing::internal::CaptureStderr();
	// Lower-case "name" is not Name and only draws an unknown-attribute warning. An empty Mode
	// still counts as given, OutName falls back to Name, and Static defaults to Global.
	res.ParseXML(Element(doc, "<Array Name=\"gA\" Count=\"3\" name=\"x\" Mode=\"\"/>"));
	const std::string warnings = testing::internal::GetCapturedStderr();

	EXPECT_EQ(res.GetName(), "gA");
	EXPECT_EQ(res.GetOutName(), "gA");
	EXPECT_EQ(res.GetStaticMode(), StaticMode::Global);
	EXPECT_EQ(res.GetAttributeValue("Count"), "3");
	EXPECT_TRUE(res.IsAttributeGiven("Mode"));
	EXPECT_EQ(res.GetAttributeValue("Mode"), "");
	EXPECT_FALSE(res.IsAttributeGiven("OutName"));
	EXPECT_TRUE(res.WasDeclaredInXml());
	EXPECT_NE(warnings.find("unexpected 'name' attribute in resource <Array> [-Wunknown-attribute]"),
	          std::string::npos);
}

TEST_F(ResourceBaseTest, AttributeErrors)
{
	struct Case
	{
		const char* xml;
		bool inner;
		const char* header;
	};
	// An empty Name counts as missing, Static values are case-sensitive, and an inner element may
	// leave Name out.
	const Case cases[] = {
		{"<Array Count=\"1\" Name=\"\"/>", false,
	     "missing required attribute 'Name' in resource <Array> [missing-attribute]"},
		{"<Array/>", false, "missing required attribute 'Count' in resource <Array> [missing-attribute]"},
		{"<Array Name=\"gA\" Count=\"1\" Static=\"on\"/>", false,
	     "invalid value 'on' for 'Static' attribute [invalid-attribute-value]"},
		{"<Array Count=\"1\"/>", true, nullptr},
	};
	auto file = MakeFile(0x100);
	for (const Case& c : cases)
	{
		tinyxml2::XMLDocument doc;
		CountedResource res(file.get());
		res.SetInnerElement(c.inner);
		const std::string thrown = ErrorOf([&] { res.ParseXML(Element(doc, c.xml)); });
		if (c.header == nullptr)
			EXPECT_EQ(thrown, "<nothing thrown>") << c.xml;
		else
			EXPECT_NE(thrown.find(c.header), std::string::npos) << c.xml << "\n" << thrown;
	}
}

TEST_F(ResourceBaseTest, ObjectsOfOneClassKeepTheirAttributesApart)
{
	// Objects of a class share its attribute table: what one element gives, or
	// an inner element's optional "Name", must not reach the others.
	auto file = MakeFile(0x100);
	tinyxml2::XMLDocument doc;
	CountedResource inner(file.get());
	inner.SetInnerElement(true);
	testing::internal::CaptureStderr();
	inner.ParseXML(Element(doc, "<Array Count=\"7\" Mode=\"slow\"/>"));
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(inner.GetAttributeValue("Mode"), "slow");

	// A new object starts with no Count, the default Mode and nothing given, and still finds Name
	// missing.
	CountedResource fresh(file.get());
	EXPECT_EQ(fresh.GetAttributeValue("Count"), "");
	EXPECT_EQ(fresh.GetAttributeValue("Mode"), "fast");
	EXPECT_FALSE(fresh.IsAttributeGiven("Mode"));
	const std::string thrown = ErrorOf([&] { fresh.ParseXML(Element(doc, "<Array Count=\"1\"/>")); });
	EXPECT_NE(thrown.find("missing required attribute 'Name' in resource <Array>"), std::string::npos) << thrown;

	// A copy takes the values its original was given, and keeps them when the
	// original reads another element.
	CountedResource copy = inner;
	inner.ParseXML(Element(doc, "<Array Count=\"2\" Mode=\"fast\"/>"));
	EXPECT_EQ(copy.GetAttributeValue("Count"), "7");
	EXPECT_EQ(copy.GetAttributeValue("Mode"), "slow");
	EXPECT_EQ(inner.GetAttributeValue("Count"), "2");
}

TEST_F(ResourceBaseTest, StaticValuesAndOutName)
{
	auto file = MakeFile(0x100);
	// Static accepts exactly these three spellings, and a given OutName replaces the name for
	// output.
	const std::pair<const char*, StaticMode> cases[] = {
		{"On", StaticMode::On}, {"Off", StaticMode::Off}, {"Global", StaticMode::Global}};
	for (const auto& [text, mode] : cases)
	{
		tinyxml2::XMLDocument doc;
		FakeResource res(file.get(), ZResourceType::Scalar, "u8", 1);
		const std::string xml = std::string("<S Name=\"gA\" OutName=\"oA\" Static=\"") + text + "\"/>";
		res.ParseXML(Element(doc, xml.c_str()));
		EXPECT_EQ(res.GetStaticMode(), mode) << text;
		EXPECT_EQ(res.GetOutName(), "oA");
	}

	// A copy owns its output name: the original reading an element with an
	// empty "OutName" (which falls back to the name) leaves the copy's alone.
	tinyxml2::XMLDocument doc;
	FakeResource original(file.get(), ZResourceType::Scalar, "u8", 1);
	original.ParseXML(Element(doc, "<S Name=\"gA\" OutName=\"oA\"/>"));
	FakeResource copy = original;
	original.ParseXML(Element(doc, "<S Name=\"gB\" OutName=\"\"/>"));
	EXPECT_EQ(original.GetOutName(), "gB");
	EXPECT_EQ(copy.GetOutName(), "oA");
	copy = original;
	original.SetOutName("");
	EXPECT_EQ(original.GetOutName(), "");
	EXPECT_EQ(copy.GetOutName(), "gB");
}

TEST_F(ResourceBaseTest, ExtractWithXmlDeclaresUnderTheResourceName)
{
	auto file = MakeFile(0x100);
	tinyxml2::XMLDocument doc;
	FakeResource res(file.get(), ZResourceType::Scalar, "s16", 2);
	// The record takes its name from Name, its type and size from the resource, and its mode from
	// Static.
	res.ExtractWithXML(Element(doc, "<Scalar Name=\"gS\" Static=\"Off\"/>"), 0x10);
	const DeclarationRecord* record = file->FindDeclaration(0x10);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->name, "gS");
	EXPECT_EQ(record->typeName, "s16");
	EXPECT_EQ(record->size, 2u);
	EXPECT_TRUE(record->declaredInXml);
	EXPECT_EQ(record->staticMode, StaticMode::Off);

	// An inner element makes no declaration of its own.
	FakeResource inner(file.get(), ZResourceType::Scalar, "s16", 2);
	inner.SetInnerElement(true);
	inner.ExtractWithXML(Element(doc, "<Scalar/>"), 0x20);
	EXPECT_EQ(file->FindDeclaration(0x20), nullptr);
}

TEST_F(ResourceBaseTest, VirtualAddressesAreTakenRelativeToTheBase)
{
	// An address in segment 6 keeps its low 24 bits whatever the base. An 0x80 address has the
	// base subtracted, so 0x80001244 - 0x80000010 = 0x1234, and one below the base fails.
	EXPECT_EQ(Seg2Filespace(0x0600FFFF, 0x80001234), 0xFFFFu);
	EXPECT_EQ(Seg2Filespace(0x80000010, 0x80000010), 0u);
	EXPECT_EQ(Seg2Filespace(0x80001244, 0x80000010), 0x1234u);
	const std::string thrown = ErrorOf([] { Seg2Filespace(0x80000010, 0x80000020); });
	EXPECT_NE(thrown.find("resource address 0x80000010 is smaller than 'BaseAddress' 0x80000020"),
	          std::string::npos);
	EXPECT_NE(thrown.find("Maybe your 'BaseAddress' is wrong?"), std::string::npos);
}

TEST_F(ResourceBaseTest, ContainmentOfSegmentedAddresses)
{
	auto file = MakeFile(0x200, 6);
	// With rangeStart at 0x10, offsets below it fall outside, and 0x200, the data size, is already
	// past the end. An address of another segment never matches.
	file->rangeStart = 0x10;
	EXPECT_TRUE(file->ContainsSegmentedAddress(0x06000100));
	EXPECT_FALSE(file->ContainsSegmentedAddress(0x05000100));
	EXPECT_FALSE(file->ContainsSegmentedAddress(0x06000200));
	EXPECT_FALSE(file->ContainsSegmentedAddress(0x06000008));
}

// Starts with lead bytes of 0xAA, then appends sixteen big-endian words: 0x00010000 first and fill
// for the rest.
std::vector<uint8_t> MatrixBytes(uint32_t fill, size_t lead)
{
	std::vector<uint8_t> bytes(lead, 0xAA);
	for (int i = 0; i < 16; i++)
		for (int shift : {24, 16, 8, 0})
			bytes.push_back(static_cast<uint8_t>((i == 0 ? 0x00010000u : fill) >> shift));
	return bytes;
}

TEST_F(ResourceBaseTest, MatrixReadsSixteenWordsAndPrintsThemAligned)
{
	ZFile file(ZFileMode::ExtractFolder, "obj", MatrixBytes(0xFFFFFFFF, 4), 6);
	ZMtx mtx(&file);
	mtx.ExtractAtOffset(4);  // not a multiple of 8: read from there all the same
	// The first word reads as 65536 and 0xFFFFFFFF as a signed -1.
	EXPECT_EQ(mtx.cells[0][0], 65536);
	EXPECT_EQ(mtx.cells[3][3], -1);
	const std::string minusOne = "-1         , ";
	// The text opens with a newline, and each row is indented by four spaces and holds four cells.
	// Each cell is padded to eleven characters and followed by ", ".
	EXPECT_EQ(mtx.RenderBody(), "\n"
	                            "    65536      , " + minusOne + minusOne + minusOne + "\n"
	                            "    " + minusOne + minusOne + minusOne + minusOne + "\n"
	                            "    " + minusOne + minusOne + minusOne + minusOne + "\n"
	                            "    " + minusOne + minusOne + minusOne + minusOne + "\n");
	EXPECT_EQ(mtx.DeclAlignment(), DeclAlign::Align8);
	// Sixteen four-byte words make 64 bytes.
	EXPECT_EQ(mtx.RawSize(), 64u);
	EXPECT_TRUE(mtx.HasArchivePathDefine());
}

TEST_F(ResourceBaseTest, MatrixRunningPastTheDataReadsNothing)
{
	ZFile file(ZFileMode::ExtractFolder, "obj", MatrixBytes(7, 0), 6);
	ZMtx mtx(&file);
	// From offset 8, the 64 bytes would run 8 past the 64-byte data, so it throws and no cell is
	// filled.
	EXPECT_THROW(mtx.ExtractAtOffset(8), DataRangeError);
	EXPECT_EQ(mtx.cells[0][0], 0);

	// In ExternalXml mode, extraction reads no data, so the cells stay zero although the bytes are
	// there.
	ZFile external(ZFileMode::ExternalXml, "obj", MatrixBytes(7, 0), 6);
	ZMtx untouched(&external);
	untouched.ExtractAtOffset(0);
	EXPECT_EQ(untouched.cells[1][1], 0);
}
}  // namespace

/*
 * Checks the bytes that the array, matrix and vertex exporters write after their 64-byte header.
 * Export sends one resource through WriteResource into a memory stream and returns the whole
 * buffer. Body cuts the header off, so each case compares only the record. Impostor lets a case
 * give an exporter an object whose reported type is not its class; the tests expect either no
 * element records or a FatalError, never a read of the object as that class.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/BRXExporter_Data.h"
#include "resources/ZArray.h"
#include "resources/ZMtx.h"
#include "resources/ZScalar.h"
#include "resources/ZVtx.h"

namespace
{
// A resource that reports a type whose class it is not: the exporters must
// check the class and never read it as that class.
class Impostor : public ZResource
{
public:
	// GetResourceType returns the type given here unchanged, so this one class can pose as any
	// resource kind while never being that kind.
	Impostor(ZFile* nParent, ZResourceType nType) : ZResource(nParent), type(nType) {}
	std::string GetSourceTypeName() const override { return "Impostor"; }
	ZResourceType GetResourceType() const override { return type; }
	size_t RawSize() const override { return 16; }

private:
	ZResourceType type;
};

// Writes with an empty path and returns every byte written, header included.
std::vector<uint8_t> Export(ZResourceExporter& exporter, ZResource* res)
{
	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	exporter.WriteResource(res, "", &writer);
	return stream->CopyBuffer();
}

// The header is a fixed 64 bytes, so everything after it is the record under test.
std::vector<uint8_t> Body(const std::vector<uint8_t>& file)
{
	EXPECT_GE(file.size(), 64u);
	return std::vector<uint8_t>(file.begin() + 64, file.end());
}
}  // namespace

class DataExportersTest : public ::testing::Test
{
protected:
	Globals globals;
	// Parent of every resource the tests build: 64 zero bytes, opened for XML extraction.
	ZFile file {ZFileMode::ExtractXml, "export_file", std::vector<uint8_t>(64, 0)};
};

TEST_F(DataExportersTest, ArrayElementsOfAnotherClassWriteNoRecord)
{
	for (ZResourceType claimed : {ZResourceType::Vtx, ZResourceType::Vector, ZResourceType::Scalar,
	                              ZResourceType::Pointer})
	{
		SCOPED_TRACE(static_cast<int>(claimed));
		ZArray array(&file);
		array.elementCount = 2;
		array.elements.push_back(std::make_unique<Impostor>(&file, claimed));
		array.elements.push_back(std::make_unique<Impostor>(&file, claimed));
		BRXExporter_Array exporter;
		const auto type = static_cast<uint8_t>(claimed);
		// Only the array header comes out: the claimed type as four little-endian bytes, then the
		// count 2, and nothing for either element.
		EXPECT_EQ(Body(Export(exporter, &array)),
		          (std::vector<uint8_t> {type, 0, 0, 0, 2, 0, 0, 0}));
	}
}

TEST_F(DataExportersTest, ScalarWidthsFollowTheType)
{
	struct Case
	{
		ScalarValueType type;
		uint64_t bits;
		std::vector<uint8_t> record;
	};
	// Each record is the scalar type as a four-byte little-endian word, then the value in the
	// type's own width with the low byte first, so X16 0xABCD writes CD AB and U64 writes 8 down
	// to 1; F32, F64 and None write the type word alone.
	const Case cases[] = {
		{ScalarValueType::S8, 0xFF, {1, 0, 0, 0, 0xFF}},
		{ScalarValueType::X16, 0xABCD, {6, 0, 0, 0, 0xCD, 0xAB}},
		{ScalarValueType::S32, 0xFFFFFFFE, {7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
		{ScalarValueType::U64, 0x0102030405060708ull, {11, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
		{ScalarValueType::F32, 0x3FC00000, {13, 0, 0, 0}},
		{ScalarValueType::F64, 0x3FF8000000000000ull, {14, 0, 0, 0}},
		{ScalarValueType::None, 0, {0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(static_cast<int>(c.type));
		ZArray array(&file);
		array.elementCount = 1;
		auto scalar = std::make_unique<ZScalar>(&file);
		scalar->valueType = c.type;
		scalar->value.u64 = c.bits;
		array.elements.push_back(std::move(scalar));
		BRXExporter_Array exporter;
		// The array header in the layout checked in the test above: element type, then count 1.
		std::vector<uint8_t> expected {16, 0, 0, 0, 1, 0, 0, 0};
		expected.insert(expected.end(), c.record.begin(), c.record.end());
		EXPECT_EQ(Body(Export(exporter, &array)), expected);
	}
}

TEST_F(DataExportersTest, ExporterGivenAnotherClassEndsTheRun)
{
	Impostor notAVertex(&file, ZResourceType::Vtx);
	Impostor notAMatrix(&file, ZResourceType::Mtx);
	Impostor notAnArray(&file, ZResourceType::Array);
	BRXExporter_Vtx vtx;
	BRXExporter_MtxExporter mtx;
	BRXExporter_Array array;
	// Each exporter gets an object of another class that reports the exporter's own type, and it
	// must end the run instead of writing anything.
	EXPECT_THROW(Export(vtx, &notAVertex), FatalError);
	EXPECT_THROW(Export(mtx, &notAMatrix), FatalError);
	EXPECT_THROW(Export(array, &notAnArray), FatalError);
}

TEST_F(DataExportersTest, MatrixCellsRowByRow)
{
	ZMtx mtx(&file);
	// Cell [i][j] holds i*4+j-8, so the cells run from -8 at [0][0] through -1 at [1][3] to 7 at
	// [3][3].
	for (int i = 0; i < 4; i++)
		for (int j = 0; j < 4; j++)
			mtx.cells[i][j] = i * 4 + j - 8;
	BRXExporter_MtxExporter exporter;
	const std::vector<uint8_t> body = Body(Export(exporter, &mtx));
	// Sixteen cells of four bytes each.
	ASSERT_EQ(body.size(), 64u);
	EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 4), (std::vector<uint8_t> {0xF8, 0xFF, 0xFF, 0xFF}));
	// Bytes 28 to 31 are cell 7. They hold -1, the value of [1][3], only if rows are written one
	// after another.
	EXPECT_EQ(std::vector<uint8_t>(body.begin() + 4 * 7, body.begin() + 4 * 8), (std::vector<uint8_t> {0xFF, 0xFF, 0xFF, 0xFF}));
	EXPECT_EQ(std::vector<uint8_t>(body.end() - 4, body.end()), (std::vector<uint8_t> {7, 0, 0, 0}));
}

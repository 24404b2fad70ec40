/*
 * Writes vertex, matrix and array resources as binary archive files. Each WriteResource checks the
 * resource's class with RequireClass, writes the shared header, then writes the body. Array files
 * reuse the 16-byte vertex record and a scalar writer whose output width follows the value type.
 */
#include "exporter/BRXExporter_Data.h"

#include "core/Stream.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "resources/ZArray.h"
#include "resources/ZMtx.h"
#include "resources/ZScalar.h"
#include "resources/ZVector.h"
#include "resources/ZVtx.h"

namespace
{
// A value in the width its type gives; floating-point types (and None) write
// nothing.
void WriteScalarValue(ScalarValueType type, ScalarValue value, BinaryStreamWriter* writer)
{
	// The casts keep only the low 8, 16 or 32 bits of what ScalarValueBits returns. F32, F64 and
	// None add no bytes, so a reader needs the type to know a value's length.
	switch (type)
	{
	case ScalarValueType::S8:
	case ScalarValueType::U8:
	case ScalarValueType::X8:
		writer->WriteU8(static_cast<uint8_t>(ScalarValueBits(type, value)));
		break;
	case ScalarValueType::S16:
	case ScalarValueType::U16:
	case ScalarValueType::X16:
		writer->WriteU16(static_cast<uint16_t>(ScalarValueBits(type, value)));
		break;
	case ScalarValueType::S32:
	case ScalarValueType::U32:
	case ScalarValueType::X32:
		writer->WriteU32(static_cast<uint32_t>(ScalarValueBits(type, value)));
		break;
	case ScalarValueType::S64:
	case ScalarValueType::U64:
	case ScalarValueType::X64:
		writer->WriteU64(ScalarValueBits(type, value));
		break;
	case ScalarValueType::None:
	case ScalarValueType::F32:
	case ScalarValueType::F64:
		break;
	}
}
}  // namespace

void WriteVtxRecord(const ZVtx& vtx, BinaryStreamWriter* writer)
{
	// Signed positions and texture coordinates go out as their 16-bit patterns. The four colour
	// bytes follow, for 16 bytes in all.
	writer->WriteU16(static_cast<uint16_t>(vtx.posX));
	writer->WriteU16(static_cast<uint16_t>(vtx.posY));
	writer->WriteU16(static_cast<uint16_t>(vtx.posZ));
	writer->WriteU16(vtx.flags);
	writer->WriteU16(static_cast<uint16_t>(vtx.texS));
	writer->WriteU16(static_cast<uint16_t>(vtx.texT));
	writer->WriteU8(vtx.red);
	writer->WriteU8(vtx.green);
	writer->WriteU8(vtx.blue);
	writer->WriteU8(vtx.alpha);
}

void BRXExporter_Vtx::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                    BinaryStreamWriter* writer)
{
	const ZVtx& vtx = RequireClass<ZVtx>(res, "a vertex");
	WriteResourceHeader(res, outPath, writer, TypeCode::Vertex, 0);
	// A vertex file holds a count of 1, then exactly one vertex record.
	writer->WriteU32(1);
	WriteVtxRecord(vtx, writer);
}

void BRXExporter_MtxExporter::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                            BinaryStreamWriter* writer)
{
	const ZMtx& mtx = RequireClass<ZMtx>(res, "a matrix");
	WriteResourceHeader(res, outPath, writer, TypeCode::Matrix, 0);
	// Cells go out row after row, each as the 4-byte pattern of its signed value.
	for (const auto& row : mtx.cells)
	{
		for (int32_t cell : row)
			writer->WriteU32(static_cast<uint32_t>(cell));
	}
}

void BRXExporter_Array::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                      BinaryStreamWriter* writer)
{
	const ZArray& array = RequireClass<ZArray>(res, "an array");
	WriteResourceHeader(res, outPath, writer, TypeCode::Array, 0);

	// An empty array records the type None. Otherwise the first element's type is written as the
	// type of the whole array.
	const ZResourceType elementType =
		array.elements.empty() ? ZResourceType::None : array.elements.front()->GetResourceType();
	writer->WriteU32(static_cast<uint32_t>(elementType));
	// The count comes from elementCount, not from the number of elements held.
	writer->WriteU32(static_cast<uint32_t>(array.elementCount));

	bool reportedUnwritable = false;
	for (const auto& element : array.elements)
	{
		// Each element's class is checked before its fields are read.
		const ZResourceType type = element->GetResourceType();
		// The vertex and vector casts are tried only when the reported type matches, but the
		// scalar cast is tried on class alone. The first match in the order vertex, vector, scalar
		// decides the record.
		const auto* vtx = type == ZResourceType::Vtx ? dynamic_cast<const ZVtx*>(element.get()) : nullptr;
		const auto* vector =
			type == ZResourceType::Vector ? dynamic_cast<const ZVector*>(element.get()) : nullptr;
		const auto* scalar = dynamic_cast<const ZScalar*>(element.get());
		if (vtx != nullptr)
			WriteVtxRecord(*vtx, writer);
		else if (vector != nullptr)
		{
			// A vector record is its scalar type, its dimension count, then each component at that
			// type's width.
			writer->WriteU32(static_cast<uint32_t>(vector->elementType));
			writer->WriteU32(vector->dimensions);
			for (const ZVector::Component& component : vector->scalars)
				WriteScalarValue(vector->elementType, component.value, writer);
		}
		else if (scalar != nullptr)
		{
			// A scalar record is its type as a u32, followed by its value at that type's width.
			writer->WriteU32(static_cast<uint32_t>(scalar->valueType));
			WriteScalarValue(scalar->valueType, scalar->value, writer);
		}
		else if (!reportedUnwritable)
		{
			// Pointers and the collision and water records have no element
			// record: the file keeps their type and count so that a reader can
			// tell, and holds no per-element data. The run goes on, so this is
			// a warning that the -W flags govern, not an error.
			REPORT_RESOURCE_WARNING(
				WarningType::NotImplemented, array.parent, &array, array.GetRawDataIndex(),
				FormatString("elements of resource type %i have no record in the archive",
			                 static_cast<int>(type)),
				"Only the element type and count are written.");
			// Only the first element without a record is reported, so an array of many such
			// elements gives a single warning.
			reportedUnwritable = true;
		}
	}
}

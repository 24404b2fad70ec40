#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZResource.h"
#include "core/ZResourceExporter.h"

// Four capital letters as one number, the first letter in the top byte;
// written little-endian, a file shows the letters in reverse order.
constexpr uint32_t MakeTypeCode(const char (&letters)[5])
{
	return (uint32_t(uint8_t(letters[0])) << 24) | (uint32_t(uint8_t(letters[1])) << 16) |
	       (uint32_t(uint8_t(letters[2])) << 8) | uint32_t(uint8_t(letters[3]));
}

namespace TypeCode
{
inline constexpr uint32_t Animation = MakeTypeCode("QANM");
inline constexpr uint32_t Array = MakeTypeCode("QARR");
inline constexpr uint32_t Room = MakeTypeCode("QROM");
inline constexpr uint32_t Background = MakeTypeCode("QBGI");
inline constexpr uint32_t Blob = MakeTypeCode("QBLB");
inline constexpr uint32_t Collision = MakeTypeCode("QCOL");
inline constexpr uint32_t Cutscene = MakeTypeCode("QCVT");
inline constexpr uint32_t DisplayList = MakeTypeCode("QDLT");
inline constexpr uint32_t SkeletonLimb = MakeTypeCode("QSLB");
inline constexpr uint32_t Matrix = MakeTypeCode("QMTX");
inline constexpr uint32_t Path = MakeTypeCode("QPTH");
inline constexpr uint32_t PlayerAnimation = MakeTypeCode("QPAM");
inline constexpr uint32_t Skeleton = MakeTypeCode("QSKL");
inline constexpr uint32_t Texture = MakeTypeCode("QTEX");
inline constexpr uint32_t TextureAnimation = MakeTypeCode("QTAN");
inline constexpr uint32_t Vertex = MakeTypeCode("QVTX");
inline constexpr uint32_t Audio = MakeTypeCode("QAUD");
inline constexpr uint32_t Sample = MakeTypeCode("QSMP");
inline constexpr uint32_t Sequence = MakeTypeCode("QSEQ");
inline constexpr uint32_t SoundFont = MakeTypeCode("QSFT");
inline constexpr uint32_t Text = MakeTypeCode("QTXT");
inline constexpr uint32_t TextVQ = MakeTypeCode("QTXM");
inline constexpr uint32_t KeyFrameSkel = MakeTypeCode("QKFS");
inline constexpr uint32_t KeyFrameAnim = MakeTypeCode("QKFA");
}  // namespace TypeCode

// The size of the header in front of every binary resource file.
inline constexpr uint64_t kResourceHeaderSize = 64;

// Type code -> table version, the value at header offset 20. Filled at each
// registration of the exporter set; codes not in it read as 0.
std::map<uint32_t, uint32_t>& ResourceVersionTable();
void InitResourceVersionTable();

// Base of every archive exporter. Exporters hold no state, so one object
// serves any number of resources.
class BRXExporter : public ZResourceExporter
{
public:
	// Appends the 64-byte resource header; the resource and the output folder
	// do not change the bytes.
	static void WriteResourceHeader(ZResource* res, const std::filesystem::path& outPath,
	                                BinaryStreamWriter* writer, uint32_t typeCode, uint32_t version);
};

// The resource as the class its exporter writes. Exporters are looked up by
// resource type; a resource of another class under that type is a fault of
// ours, not of the data, and ends the run. `className` comes with its
// article ("a vertex").
template <typename T>
T& RequireClass(ZResource* res, const char* className)
{
	T* typed = dynamic_cast<T*>(res);
	if (typed == nullptr)
		RAISE_ERROR(WarningType::Always,
		            FormatString("resource '%s' is not %s", res->GetName().c_str(), className),
		            "Its resource type and its class disagree.");
	return *typed;
}

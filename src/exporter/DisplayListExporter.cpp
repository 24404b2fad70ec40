#include "exporter/DisplayListExporter.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <span>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/ArchiveFiles.h"
#include "exporter/ArchivePaths.h"
#include "exporter/BRXExporter_Data.h"
#include "exporter/ExporterState.h"
#include "models/ZDisplayList.h"

namespace
{
constexpr uint64_t kCrc64Polynomial = 0x42F0E1EBA9EA3693;

const std::array<uint64_t, 256>& Crc64Table()
{
	static const std::array<uint64_t, 256> table = [] {
		std::array<uint64_t, 256> built{};
		for (uint64_t i = 0; i < 256; i++)
		{
			uint64_t crc = i << 56;
			for (int bit = 0; bit < 8; bit++)
				crc = (crc & (uint64_t(1) << 63)) != 0 ? (crc << 1) ^ kCrc64Polynomial : crc << 1;
			built[i] = crc;
		}
		return built;
	}();
	return table;
}

// Marks the start of the list's own reference in a QDLT body.
constexpr uint32_t kDListRefMarkerHi = 0x33000000;
constexpr uint32_t kDListRefMarkerLo = 0xBEEFBEEF;

// The port's opcodes for commands whose pointer became a path hash.
constexpr uint32_t kOpCallByHash = 0x31;
constexpr uint32_t kOpVertexByHash = 0x32;
constexpr uint32_t kOpBranchZByHash = 0x35;
constexpr uint32_t kOpMatrixByHash = 0x36;
constexpr uint32_t kOpCallBySegmentOffset = 0x3D;
constexpr uint32_t kOpTextureImageByHash = 0x20;

// The start of segment 7 is set at run time, so a pointer to it stays an address.
constexpr uint32_t kPortOwnedSegmentAddress = 0x07000000;

bool ArchiveFileExists(const std::string& path)
{
	ExporterState& state = ExporterState::Get();
	{
		std::lock_guard lock(state.pendingArchiveFilesMutex);
		if (state.pendingArchiveFiles.count(path) != 0)
			return true;
	}
	// "Extract/" is where the other modes write; in mode "ed" a tree left
	// there by an earlier run says nothing about this archive.
	if (Globals::singleton != nullptr && Globals::singleton->runMode == ZFileMode::ExtractFolder)
		return false;
	return FileOpensForReading("Extract/" + path);
}

// The offset of a vertex address in the file that holds it.
uint32_t VertexOffset(uint32_t address, uint32_t baseAddress)
{
	if (GetSegmentNumber(address) == 0x80)
		return (address - baseAddress) & 0xFFFFFF;
	return address & 0xFFFFFF;
}

// One number of a vertex text; nullopt when the piece is not a decimal number.
std::optional<int64_t> ParseVertexField(const std::string& piece)
{
	const char* start = piece.c_str();
	char* end = nullptr;
	const long long value = std::strtoll(start, &end, 10);
	if (end == start)
		return std::nullopt;
	while (*end == ' ' || *end == '\t')
		end++;
	if (*end != '\0')
		return std::nullopt;
	return value;
}

// The QARR file of a vertex array, read back from its declaration's text: one
// "VTX(x, y, z, s, t, r, g, b, a)" per line.
std::vector<uint8_t> BuildVertexArrayFile(const DeclarationRecord& record)
{
	std::vector<std::array<int64_t, 9>> vertices;
	for (const std::string& line : SplitText(record.body, "\n"))
	{
		const size_t open = line.find("VTX(");
		if (open == std::string::npos)
			continue;
		std::array<int64_t, 9> fields{};
		const size_t start = open + 4;
		const size_t close = line.find(')', start);
		const std::vector<std::string> pieces =
			SplitText(line.substr(start, close == std::string::npos ? std::string::npos
			                                                         : close - start),
			          ",");
		bool valid = pieces.size() == fields.size();
		for (size_t i = 0; valid && i < fields.size(); i++)
		{
			std::optional<int64_t> value = ParseVertexField(pieces[i]);
			valid = value.has_value();
			fields[i] = value.value_or(0);
		}
		// The line still counts as a vertex, so the count and the records agree.
		if (!valid)
		{
			SPDLOG_ERROR("Vertex text of '{}' is not nine numbers: {}", record.name, line);
			fields = {};
		}
		vertices.push_back(fields);
	}

	auto stream = std::make_shared<MemoryStream>();
	BinaryStreamWriter writer(stream);
	BRXExporter::WriteResourceHeader(nullptr, "", &writer, TypeCode::Array, 0);
	writer.WriteU32(static_cast<uint32_t>(ZResourceType::Vtx));
	writer.WriteU32(static_cast<uint32_t>(vertices.size()));
	for (const auto& v : vertices)
	{
		writer.WriteU16(static_cast<uint16_t>(v[0]));
		writer.WriteU16(static_cast<uint16_t>(v[1]));
		writer.WriteU16(static_cast<uint16_t>(v[2]));
		writer.WriteU16(0);
		writer.WriteU16(static_cast<uint16_t>(v[3]));
		writer.WriteU16(static_cast<uint16_t>(v[4]));
		for (size_t i = 5; i < 9; i++)
			writer.WriteU8(static_cast<uint8_t>(v[i]));
	}
	return stream->CopyBuffer();
}

// The called lists still to write in the current walk. They are queued, not
// written where they are met, so that a long chain of calls cannot exhaust
// the stack; the claimed paths stop lists calling each other from looping.
struct ListWalk
{
	std::set<std::string> claimed;
	std::deque<std::pair<ZDisplayList*, std::string>> pending;
};

ListWalk*& CurrentWalk()
{
	thread_local ListWalk* walk = nullptr;
	return walk;
}

// A resolved pointer: the archive path of its target and, where found, the
// declaration that holds it and the target's offset in that declaration's file.
struct Target
{
	std::string path;
	const DeclarationRecord* record = nullptr;
	uint32_t offset = 0;
	bool fromOwnFile = false;
};

class ListWriter
{
public:
	ListWriter(ZDisplayList& nList, BinaryStreamWriter* nWriter)
		: list(nList), file(nList.parent), writer(nWriter)
	{
	}

	void Write()
	{
		writer->WriteU8(4);
		while (writer->GetPosition() % 8 != 0)
			writer->WriteU8(0xFF);
		Word(kDListRefMarkerHi, kDListRefMarkerLo);
		Hash(ArchivePathCrc64(OwnPath()));

		const std::span<const uint64_t> commands = list.instructions;
		for (size_t i = 0; i < commands.size(); i++)
			WriteCommand(commands, i);

		if (commands.empty() || (commands.back() >> 56) != 0xDF)
			Word(0xDF000000, 0);
	}

	std::string OwnPath() const
	{
		const DeclarationRecord* own = file->FindDeclaration(list.GetRawDataIndex());
		// A list is declared where it starts; without that its name still places it.
		return GetResourcePath(&list, own != nullptr ? own->name : list.GetName());
	}

private:
	ZDisplayList& list;
	ZFile* file;
	BinaryStreamWriter* writer;
	// A later walk of the same list would find what the first found (each
	// sub-list queued, already held, or without a declaration), so only the
	// first walks, and a missing declaration is logged once.
	bool subListsWalked = false;

	void Word(uint32_t hi, uint32_t lo)
	{
		writer->WriteU32(hi);
		writer->WriteU32(lo);
	}

	void Hash(uint64_t crc)
	{
		Word(static_cast<uint32_t>(crc >> 32), static_cast<uint32_t>(crc));
	}

	bool Registered(uint32_t address) const
	{
		return Globals::singleton->IsSegmentRegistered(static_cast<int>(GetSegmentNumber(address)),
		                                               file->workerId);
	}

	std::optional<Target> Resolve(uint8_t op, uint32_t address) const
	{
		const uint32_t segment = GetSegmentNumber(address);
		if (segment == file->segment)
		{
			const uint32_t offset =
				op == 0x01 ? VertexOffset(address, file->baseAddress) : address & 0xFFFFFF;
			const DeclarationRecord* record = op == 0x01 ? file->FindDeclarationContaining(offset)
			                                             : file->FindDeclaration(offset);
			if (record != nullptr)
				return Target{GetResourcePath(&list, record->name), record, offset, true};
		}

		std::string name;
		if (!Globals::singleton->NamePointer(address, file, "", name, file->workerId, true))
			return std::nullopt;
		// Archive entries never carry the "&" of a C name, so neither does the
		// path whose hash is written.
		name = WithoutAddressSign(name);
		// A name from the symbol map alone has no file to give it a folder.
		const ZFile* owner = Globals::singleton->FindSegmentFile(static_cast<int>(segment),
		                                                        file->workerId);
		if (owner == nullptr)
			return std::nullopt;
		Target target{GetFileFolderName(owner) + "/" + name, nullptr, 0, false};
		if (op == 0x01)
		{
			target.offset = VertexOffset(address, owner->baseAddress);
			target.record = owner->FindDeclarationContaining(target.offset);
			if (target.record == nullptr)
				return std::nullopt;
		}
		return target;
	}

	// Writes the reference word of a pointer and returns its target; an
	// unresolved pointer is logged and written as zeros.
	std::optional<Target> Reference(uint8_t op, uint32_t address)
	{
		std::optional<Target> target = Resolve(op, address);
		if (!target.has_value())
		{
			LogUnresolved(op, address);
			Word(0, 0);
			return std::nullopt;
		}
		Hash(ArchivePathCrc64(target->path));
		return target;
	}

	void LogUnresolved(uint8_t op, uint32_t address) const
	{
		if (op == 0xFD)
			SPDLOG_ERROR("texDecl == nullptr! PTR = 0x{:08X}",
			             Seg2Filespace(address, file->baseAddress));
		else
			SPDLOG_ERROR("dListDecl == nullptr! Addr = {:08X}", address & 0xFFFFFF);
	}

	void WriteCommand(std::span<const uint64_t> commands, size_t index)
	{
		const uint64_t command = commands[index];
		const uint32_t hi = static_cast<uint32_t>(command >> 32);
		const uint32_t lo = static_cast<uint32_t>(command);
		const uint8_t op = static_cast<uint8_t>(hi >> 24);

		switch (op)
		{
		case 0x00:
			Word(0, 0);
			break;
		case 0x01:
			WriteVertexLoad(hi, lo);
			break;
		case 0x02:
			Word(0x02000000 | (hi & 0xFF0000) | (hi & 0xFFFE), lo);
			break;
		case 0x03:
			Word(0x03000000 | (hi & 0xFFFE), lo & 0xFFFE);
			break;
		case 0x04:
			WriteBranchZ(commands, index, hi, lo);
			break;
		case 0x05:
			Word(0x05000000 | (hi & 0xFEFEFE), 0);
			break;
		case 0x06:
			Word(0x06000000 | (hi & 0xFEFEFE), lo & 0xFEFEFE);
			break;
		case 0x07:
			Word(0x07000000 | (hi & 0xFEFEFE), (((hi >> 17) & 0x7F) << 17) |
			                                       (((hi >> 1) & 0x7F) << 9) |
			                                       (((lo >> 1) & 0x7F) << 1));
			break;
		case 0xD7:
			Word(0xD7000000 | (hi & 0x3FFE), lo);
			break;
		case 0xD8:
			Word(0xD8380002, 0x40);
			break;
		case 0xD9:
		case 0xEF:
		case 0xFC:
			Word(hi, lo);
			break;
		case 0xDA:
			WriteMatrix(hi, lo);
			break;
		case 0xDE:
			WriteCall(hi, lo);
			break;
		case 0xDF:
			Word(0xDF000000, 0);
			break;
		case 0xE1:
			if (index + 1 < commands.size() && (commands[index + 1] >> 56) == 0x04)
				Word(0, 0);
			else
				Word(0xE1000000, lo & 0xFFFFFF);
			break;
		case 0xE2:
			Word(0xE2000000 | (hi & 0xFFFF), lo);
			break;
		case 0xE3:
			if (31 - static_cast<int32_t>(hi & 0xFF) - static_cast<int32_t>((hi >> 8) & 0xFF) == 14)
				Word(0xE3001001, static_cast<uint32_t>(static_cast<int32_t>(lo) >> 14));
			else
				Word(0xE3000000 | (hi & 0xFFFF), lo);
			break;
		case 0xE4:
			Word(0xE4000000 | (hi & 0xFFFFFF), lo & 0x07FFFFFF);
			break;
		case 0xE6:
		case 0xE7:
		case 0xE8:
		case 0xE9:
			Word(static_cast<uint32_t>(op) << 24, 0);
			break;
		case 0xF0:
			Word(0xF0000000, lo & 0x073FC000);
			break;
		case 0xF1:
			Word(0xF1000000, lo);
			break;
		case 0xF2:
		case 0xF4:
			Word((static_cast<uint32_t>(op) << 24) | (hi & 0xFFFFFF), lo & 0x07FFFFFF);
			break;
		case 0xF3:
			WriteLoadBlock(hi, lo);
			break;
		case 0xF5:
			WriteSetTile(hi, lo);
			break;
		case 0xFA:
			Word(0xFA000000 | (hi & 0xFFFF), lo);
			break;
		case 0xFB:
			Word(0xFB000000, lo);
			break;
		case 0xFD:
			WriteTextureImage(hi, lo);
			break;
		default:
			std::printf("Undefined opcode: %02X\n", op);
			Word(static_cast<uint32_t>(op) << 24, 0);
			break;
		}
	}

	void WriteVertexLoad(uint32_t hi, uint32_t lo)
	{
		const uint32_t fields = (((hi >> 12) & 0xFF) << 12) | (hi & 0xFE);
		if (!Registered(lo))
		{
			Word(0x01000000 | fields, lo + 1);
			return;
		}
		std::optional<Target> target = Resolve(0x01, lo);
		if (!target.has_value())
		{
			SPDLOG_ERROR("vtxDecl == nullptr!");
			Word(kOpVertexByHash << 24, 0);
			return;
		}
		Word((kOpVertexByHash << 24) | fields, target->offset - target->record->address);
		Hash(ArchivePathCrc64(target->path));
		if (!ArchiveFileExists(target->path))
			WriteArchiveFile(target->path, BuildVertexArrayFile(*target->record));
	}

	void WriteBranchZ(std::span<const uint64_t> commands, size_t index, uint32_t hi, uint32_t lo)
	{
		const uint32_t vtx = (((hi >> 12) & 0xFFF) / 5) | ((hi & 0xFFF) >> 1);
		Word((kOpBranchZByHash << 24) | (((vtx * 5) << 12) & 0xFFF000) | ((vtx * 2) & 0xFFF), lo);
		// The target comes from the command before; a list cannot start with one.
		if (index == 0)
		{
			SPDLOG_ERROR("dListDecl == nullptr! Addr = {:08X}", 0u);
			Word(0, 0);
		}
		else
			Reference(0x04, static_cast<uint32_t>(commands[index - 1]));
		WriteSubLists(lo);
	}

	void WriteMatrix(uint32_t hi, uint32_t lo)
	{
		if (!Registered(lo) || lo == kPortOwnedSegmentAddress)
		{
			Word(0xDA380000 | (hi & 0xFF), (lo & 0x0FFFFFFF) + 1);
			return;
		}
		Word((kOpMatrixByHash << 24) | 0x380000 | (hi & 0xFF), lo);
		std::optional<Target> target = Reference(0xDA, lo);
		if (!target.has_value() || !target->fromOwnFile)
			return;
		for (ZMtx& mtx : list.matrices)
		{
			if (mtx.GetRawDataIndex() != target->record->address)
				continue;
			auto stream = std::make_shared<MemoryStream>();
			BinaryStreamWriter matrixWriter(stream);
			BRXExporter_MtxExporter().WriteResource(&mtx, "", &matrixWriter);
			WriteArchiveFile(target->path, stream->CopyBuffer());
			break;
		}
	}

	void WriteCall(uint32_t hi, uint32_t lo)
	{
		(void)hi;  // a branch and a call are written alike
		if (Registered(lo) && lo != kPortOwnedSegmentAddress)
		{
			Word(kOpCallByHash << 24, 0);
			Reference(0xDE, lo);
			WriteSubLists(lo);
		}
		else if ((lo & 0xFFFFFF) == 0)
			Word(0xDE000000, (lo & 0x0FFFFFFF) + 1);
		else
			Word(kOpCallBySegmentOffset << 24, (lo & 0xFF000000) | ((lo & 0xFFFFFF) >> 3));
	}

	void WriteLoadBlock(uint32_t hi, uint32_t lo)
	{
		const uint32_t a = (hi >> 16) & 0xFF;
		const uint32_t b = (hi >> 4) & 0xFF;
		const uint32_t tile = (lo >> 24) & 7;
		int32_t lrs = static_cast<int32_t>((lo >> 12) & 0xFFF);
		const uint32_t dxt = lo & 0xFFF;
		// The sun's texture is loaded at half its stored width.
		if (list.GetName() == "gSunDL" && b != 7)
			lrs = ((lrs + 1) >> 1) - 1;
		const uint32_t clamped = static_cast<uint32_t>(std::min<int32_t>(lrs, 0xFFF)) & 0xFFF;
		Word(0xF3000000 | (a << 12) | b, (tile << 24) | (clamped << 12) | dxt);
	}

	void WriteSetTile(uint32_t hi, uint32_t lo)
	{
		const uint32_t fmt = (hi >> 21) & 7;
		uint32_t siz = (hi >> 19) & 3;
		const uint32_t line = (hi >> 9) & 0x1FF;
		const uint32_t tmem = hi & 0x1FF;
		if (list.GetName() == "gSunDL" && ((lo >> 24) & 7) != 7)
			siz = 0;
		Word(0xF5000000 | (fmt << 21) | (siz << 19) | (line << 9) | tmem, lo & 0x07FFFFFF);
	}

	void WriteTextureImage(uint32_t hi, uint32_t lo)
	{
		// Converted first for every image so that a virtual address below the
		// base ends the run here too.
		(void)Seg2Filespace(lo, file->baseAddress);
		const bool shadow = list.GetName() == "sShadowMaterialDL";
		const uint32_t fields = (hi & 0x00F80000) | (hi & 0xFFF);
		if (Registered(lo) && !shadow)
		{
			Word((kOpTextureImageByHash << 24) | fields, 0);
			Reference(0xFD, lo);
			return;
		}
		const uint32_t address = shadow ? 0x0C000000 : lo;
		// The port reads the image command as a pair.
		for (int i = 0; i < 2; i++)
			Word(0xFD000000 | fields, (address & 0x0FFFFFFF) + 1);
	}

	void WriteSubLists(uint32_t lo)
	{
		if (subListsWalked)
			return;
		subListsWalked = true;
		for (const auto& sub : list.subLists)
		{
			const DeclarationRecord* record = file->FindDeclaration(sub->GetRawDataIndex() & 0xFFFFFF);
			if (record == nullptr)
			{
				SPDLOG_ERROR("dListDecl2 == nullptr! Addr = {:08X}", lo & 0xFFFFFF);
				continue;
			}
			std::string path = GetResourcePath(&list, record->name);
			ListWalk* walk = CurrentWalk();
			if (walk == nullptr || walk->claimed.count(path) != 0 || ArchiveFileExists(path))
				continue;
			walk->claimed.insert(path);
			walk->pending.emplace_back(sub.get(), std::move(path));
		}
	}
};
}  // namespace

uint64_t ArchivePathCrc64(const std::string& text)
{
	const std::array<uint64_t, 256>& table = Crc64Table();
	uint64_t crc = 0xFFFFFFFFFFFFFFFF;
	for (char c : text)
	{
		if (c == '\0')
			break;
		crc = (crc << 8) ^ table[((crc >> 56) ^ static_cast<uint8_t>(c)) & 0xFF];
	}
	return crc;
}

void BRXExporter_DisplayList::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                            BinaryStreamWriter* writer)
{
	ZDisplayList& list = RequireClass<ZDisplayList>(res, "a display list");
	WriteResourceHeader(res, outPath, writer, TypeCode::DisplayList, 0);

	ListWriter listWriter(list, writer);
	// A list written while a walk runs only queues what it calls; the walk's
	// owner writes the queue.
	if (CurrentWalk() != nullptr)
	{
		CurrentWalk()->claimed.insert(listWriter.OwnPath());
		listWriter.Write();
		return;
	}

	ListWalk walk;
	walk.claimed.insert(listWriter.OwnPath());
	CurrentWalk() = &walk;
	struct EndWalk
	{
		~EndWalk() { CurrentWalk() = nullptr; }
	} endWalk;

	listWriter.Write();
	while (!walk.pending.empty())
	{
		auto [sub, path] = std::move(walk.pending.front());
		walk.pending.pop_front();
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter subWriter(stream);
		WriteResourceHeader(sub, outPath, &subWriter, TypeCode::DisplayList, 0);
		ListWriter(*sub, &subWriter).Write();
		WriteArchiveFile(path, stream->CopyBuffer());
	}
}

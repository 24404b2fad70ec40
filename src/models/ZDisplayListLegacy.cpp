// The legacy display-list printer ("-ulzdl 1"): decodes each command itself
// instead of going through the disassembler, and feeds the list's texture,
// vertex and sub-list bookkeeping on the way.

#include <chrono>
#include <cstdio>
#include <optional>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"
#include "models/LegacyDListText.h"
#include "models/ZDisplayList.h"

namespace
{
// The first 32-bit word of a command.
uint32_t Hi(uint64_t command)
{
	return static_cast<uint32_t>(command >> 32);
}

uint32_t Lo(uint64_t command)
{
	return static_cast<uint32_t>(command);
}

// The opcode is the top byte of the first word.
uint32_t Opcode(uint64_t command)
{
	return Hi(command) >> 24;
}

// Integer square root, truncated: the side of a square palette.
int32_t SquareSide(uint32_t count)
{
	// Worked values: 16 gives 4, 17 gives 4, and 0 gives 0.
	uint32_t side = 0;
	while ((side + 1) * (side + 1) <= count)
		side++;
	return static_cast<int32_t>(side);
}

// How far a tile's sizes are shifted: 4-bit texels pack two to a byte, and
// 8-bit IA the same way along the width.
int32_t WidthShift(int32_t siz, int32_t fmt)
{
	// Tile sizes are in quarter texels, so a shift of 2 yields whole texels. For example, lrs 0x7C
	// with shift 2 gives 31 + 1 = 32, and with shift 3 gives 15 + 1 = 16.
	return siz == 0 || (siz == 1 && fmt == 3) ? 3 : 2;
}

int32_t HeightShift(int32_t siz, int32_t fmt)
{
	// Only 4-bit IA halves the height.
	return siz == 0 && fmt == 3 ? 3 : 2;
}

// Lives for one Print call. It keeps references to the list and the prefix, and writes straight
// into the list's texture state, vertex lists, references and sub-lists, so commands must be
// visited in order.
class LegacyPrinter
{
public:
	LegacyPrinter(ZDisplayList& nList, const std::string& nPrefix)
		: list(nList), file(nList.parent), prefix(nPrefix), globals(*Globals::singleton)
	{
	}

	// Each line is indented by four spaces, and lines are joined by newlines, with none after the
	// last.
	std::string Print()
	{
		std::string text;
		const std::span<const uint64_t> commands = list.instructions;
		for (size_t i = 0; i < commands.size(); i++)
		{
			text += "    ";
			const uint32_t opcode = Opcode(commands[i]);
			const auto start = std::chrono::steady_clock::now();

			std::string line;
			// A recognised texture load appends its macro to `text` itself. Moving `i` by consumed
			// - 1 lets the loop's increment land just past it. For example, at i = 3 with 7
			// consumed, the next command is index 10, and `line` stays empty.
			int consumed = RecogniseTextureLoad(i, text);
			if (consumed != -1)
				i += static_cast<size_t>(consumed) - 1;
			else if (list.dListType == DListType::F3DEX)
				line = DispatchF3dex(commands[i], i);
			else
				line = DispatchF3dex2(commands[i], i);

			// Only commands that took over 5 ms are reported.
			if (globals.verboseLevel >= 2)
			{
				const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
					std::chrono::steady_clock::now() - start);
				if (spent.count() > 5)
					std::printf("F3DOP: 0x%02X, TIME: %llims\n", opcode,
					            static_cast<long long>(spent.count()));
			}

			text += line;
			if (i + 1 < commands.size())
				text += "\n";
		}
		return text;
	}

private:
	ZDisplayList& list;
	ZFile* file;
	const std::string& prefix;
	Globals& globals;

	// Whether the address's segment is registered for this file's worker.
	bool IsRegistered(uint32_t segmentedAddress) const
	{
		if (file == nullptr)
			return false;
		const int segment = static_cast<int>(GetSegmentNumber(segmentedAddress));
		return globals.IsSegmentRegistered(segment, file->workerId);
	}

	// Only the list's own segment is read from its file: an address in another
	// segment points into another file's data.
	bool IsOwnSegment(uint32_t segmentedAddress) const
	{
		return file != nullptr && GetSegmentNumber(segmentedAddress) == file->segment &&
		       IsRegistered(segmentedAddress);
	}

	std::string DispatchF3dex2(uint64_t command, size_t index)
	{
		switch (Opcode(command))
		{
		case 0x01:
			return PrintVertex(command);
		case 0xDA:
			return LegacyMatrixText(command, DListType::F3DEX2, globals.config.symbolNames);
		case 0xDE:
			return PrintDisplayList(command);
		case 0xDF:
			return PrintEnd();
		case 0xE1:
			return PrintBranch(command, index);
		default:
			return DispatchShared(command);
		}
	}

	// `index` is unused because F3DEX has no branch-on-depth case here.
	std::string DispatchF3dex(uint64_t command, [[maybe_unused]] size_t index)
	{
		switch (Opcode(command))
		{
		case 0x01:
			return LegacyMatrixText(command, DListType::F3DEX, globals.config.symbolNames);
		case 0x04:
			return PrintVertex(command);
		case 0x06:
			return PrintDisplayList(command);
		case 0xB8:
			return PrintEnd();
		default:
			return DispatchShared(command);
		}
	}

	// The texture commands both microcodes share, then the stateless ones.
	std::string DispatchShared(uint64_t command)
	{
		switch (Opcode(command))
		{
		case 0xF0:
			return PrintPaletteLoad(command);
		case 0xF2:
			return PrintTileSize(command);
		case 0xF3:
			list.lastTexLoaded = true;
			return LegacyLoadBlockText(command);
		case 0xF5:
			return PrintSetTile(command);
		case 0xFD:
			return PrintTextureImage(command);
		default:
			break;
		}
		// Commands without a known text print as unimplemented.
		std::optional<std::string> text = LegacyCommandText(command, list.dListType);
		return text.value_or(LegacyUnimplementedText(Opcode(command)));
	}

	std::string PrintVertex(uint64_t command)
	{
		const uint32_t hi = Hi(command);
		const uint32_t lo = Lo(command);
		// The vertex count is bits 10 to 15 under F3DEX and bits 12 to 19 under F3DEX2. For
		// example, the F3DEX2 word 0x01020040 gives 0x20, which is 32 vertices.
		int64_t count = list.dListType == DListType::F3DEX ? (hi >> 10) & 0x3F : (hi >> 12) & 0xFF;
		// Every load's address is recorded, whatever its segment.
		list.references.push_back(lo);

		// Addresses outside the own segment are only recorded: nothing of
		// theirs is declared here.
		if (IsOwnSegment(lo))
		{
			const uint32_t offset = Seg2Filespace(lo, file->baseAddress);
			// Stop where the next declared thing starts; never read inside one.
			const DeclarationRecord* next =
				file->FindDeclarationContaining(static_cast<uint32_t>(offset + 16 * count));
			if (next != nullptr)
			{
				const int64_t distance = static_cast<int64_t>(next->address) - offset;
				count = distance > 0 ? distance / 16 : 0;
			}
			// A start inside something already declared reads nothing.
			if (file->FindDeclarationContaining(offset) != nullptr)
				count = 0;

			if (count > 0)
			{
				RequireDataRange(file->GetFileBytes(), offset, 16 * static_cast<uint64_t>(count));
				std::vector<ZVtx> read;
				read.reserve(static_cast<size_t>(count));
				for (int64_t i = 0; i < count; i++)
				{
					ZVtx vtx(file);
					vtx.ExtractAtOffset(offset + static_cast<uint32_t>(i) * 16);
					read.push_back(vtx);
				}
				// A later load at the same offset replaces the earlier vertex list.
				list.vertices[offset] = std::move(read);
			}
		}
		return LegacyVertexText(command, list.dListType);
	}

	std::string PrintDisplayList(uint64_t command)
	{
		const uint32_t lo = Lo(command);
		// A nonzero second byte marks a branch, the same test ScanToListEnd uses to end a list.
		const bool branch = ((Hi(command) >> 16) & 0xFF) != 0;
		// An unregistered segment is printed as the raw address, and no sub-list is made.
		if (!IsRegistered(lo))
		{
			return FormatString(branch ? "gsSPBranchList(0x%08llX)," : "gsSPDisplayList(0x%08llX),",
			                    static_cast<unsigned long long>(lo));
		}

		// Addresses in other segments are looked up by their low 24 bits.
		const uint32_t offset = IsOwnSegment(lo) ? Seg2Filespace(lo, file->baseAddress) : lo & 0xFFFFFF;
		const DeclarationRecord* target = file->FindDeclaration(offset);
		std::string text =
			target != nullptr
				? FormatString(branch ? "gsSPBranchList(%s)," : "gsSPDisplayList(%s),",
			                   target->name.c_str())
				: FormatString(branch ? "gsSPBranchList(%sDlist0x%06llX),"
			                          : "gsSPDisplayList(%sDlist0x%06llX),",
			                   prefix.c_str(), static_cast<unsigned long long>(lo & 0xFFFFFF));
		// Only own-segment targets get a sub-list; MakeSubList returns the existing one for a
		// repeated target.
		if (IsOwnSegment(lo))
			list.MakeSubList(offset, prefix);
		return text;
	}

	std::string PrintEnd()
	{
		if (globals.verboseLevel >= 2)
			std::printf("TextureGenCheck G_ENDDL\n");
		// The end of the list completes any pending texture load.
		list.MakeTextureIfLoaded();
		return "gsSPEndDisplayList(),";
	}

	// A branch on depth: its target here, its vertex and depth in the 0x04
	// command that must follow.
	std::string PrintBranch(uint64_t command, size_t index)
	{
		// Without a following 0x04 command, the branch prints as an empty line.
		if (index + 1 >= list.instructions.size())
			return "";
		const uint64_t next = list.instructions[index + 1];
		if (Opcode(next) != 0x04)
			return "";

		const uint32_t lo = Lo(command);
		const uint32_t nextHi = Hi(next);
		const uint32_t vertex = (((nextHi >> 12) & 0xFFF) / 5) | ((nextHi >> 1) & 0x7FF);
		std::string text = FormatString("gsSPBranchLessZraw(%sDlist0x%06X, 0x%02X, 0x%02X),",
		                                prefix.c_str(), lo & 0xFFFFFF, vertex, Lo(next));
		if (IsOwnSegment(lo))
			list.MakeSubList(Seg2Filespace(lo, file->baseAddress), prefix);
		return text;
	}

	std::string PrintPaletteLoad(uint64_t command)
	{
		// The second word holds the color count minus one. For example, 255 gives 256 colors, a
		// side of 16; 15 gives 16 colors, a side of 4.
		const uint32_t count = (Lo(command) >> 14) & 0xFF;
		const int32_t side = SquareSide(count + 1);
		list.lastTexWidth = side;
		list.lastTexHeight = side;
		list.lastTexLoaded = true;
		list.lastTexIsPalette = true;
		if (globals.verboseLevel >= 2)
			std::printf("TextureGenCheck G_LOADTLUT (lastCISiz: %i)\n", list.lastCISiz);
		list.MakeTextureIfLoaded();
		return LegacyLoadTlutText(command);
	}

	std::string PrintTileSize(uint64_t command)
	{
		const uint32_t lo = Lo(command);
		// The texel size comes from the last set tile, not from the image, while the format comes
		// from the image.
		const int32_t siz = list.lastTexSizTest;
		const int32_t fmt = list.lastTexFmt;
		list.lastTexWidth = static_cast<int32_t>(((lo >> 12) & 0xFFF) >> WidthShift(siz, fmt)) + 1;
		list.lastTexHeight = static_cast<int32_t>((lo & 0xFFF) >> HeightShift(siz, fmt)) + 1;
		if (globals.verboseLevel >= 2)
		{
			std::printf("lastTexWidth: %i lastTexHeight: %i, lastTexSizTest: 0x%x, lastTexFmt: 0x%x\n",
			            list.lastTexWidth, list.lastTexHeight, static_cast<unsigned>(siz),
			            static_cast<unsigned>(fmt));
			std::printf("TextureGenCheck G_SETTILESIZE\n");
		}
		list.MakeTextureIfLoaded();
		return LegacySetTileSizeText(command);
	}

	std::string PrintSetTile(uint64_t command)
	{
		const uint32_t hi = Hi(command);
		const int32_t fmt = static_cast<int32_t>((hi >> 21) & 7);
		const int32_t siz = static_cast<int32_t>((hi >> 19) & 3);
		list.lastTexSizTest = siz;
		// Format 2 records the tile's size as the color-index size.
		if (fmt == 2)
			list.lastCISiz = siz;
		return LegacySetTileText(command);
	}

	std::string PrintTextureImage(uint64_t command)
	{
		const uint32_t hi = Hi(command);
		const uint32_t lo = Lo(command);
		const uint32_t fmt = (hi >> 21) & 7;
		const uint32_t siz = (hi >> 19) & 3;
		const int32_t width = static_cast<int32_t>(hi & 0xFFF) + 1;

		if (globals.verboseLevel >= 2)
			std::printf("TextureGenCheck G_SETTIMG\n");
		// The previous image's load is complete once a new image is named.
		list.MakeTextureIfLoaded();
		list.lastTexFmt = static_cast<int32_t>(fmt);
		list.lastTexSiz = static_cast<int32_t>(siz);
		list.lastTexSegAddr = lo;
		// The file offset is set even for addresses outside the file's segment.
		list.lastTexAddr = Seg2Filespace(lo, file != nullptr ? file->baseAddress : 0);

		std::string name;
		// Segment 2 addresses are named through the globals rather than this file's declarations.
		if (GetSegmentNumber(lo) == 2 && file != nullptr)
			name = globals.NamePointerText(lo, file, "");
		else
		{
			const bool registered = IsRegistered(lo);
			const uint32_t offset = registered ? Seg2Filespace(lo, file->baseAddress) : lo;
			const DeclarationRecord* declared =
				file != nullptr ? file->FindDeclaration(offset) : nullptr;
			if (declared != nullptr)
				name = declared->name;
			else if (registered)
				name = FormatString("%sTex_%06X", prefix.c_str(), offset);
			else
				name = FormatString("0x%08llX", static_cast<unsigned long long>(lo));
		}

		std::string format = LegacyImageFormatName(fmt);
		std::string size = LegacyImageSizeName(siz);
		return FormatString("gsDPSetTextureImage(%s, %s, %i, %s),", format.c_str(), size.c_str(),
		                    width, name.c_str());
	}

	// Set texture image, set tile, load sync, load block, pipe sync, set tile
	// and set tile size make one texture load; it prints as one macro.
	// Returns the commands consumed, or -1 to print them one by one.
	int RecogniseTextureLoad(size_t index, std::string& text)
	{
		static constexpr uint32_t sequence[] = {0xFD, 0xF5, 0xE6, 0xF3, 0xE7, 0xF5, 0xF2};
		constexpr size_t length = std::size(sequence);
		const std::span<const uint64_t> commands = list.instructions;
		// All seven commands must lie within the list.
		if (index + length > commands.size())
			return -1;
		for (size_t k = 0; k < length; k++)
		{
			if (Opcode(commands[index + k]) != sequence[k])
				return -1;
		}

		const uint64_t image = commands[index];
		const uint64_t firstTile = commands[index + 1];
		const uint64_t secondTile = commands[index + 5];
		const uint64_t tileSize = commands[index + 6];

		const int32_t fmt = static_cast<int32_t>((Hi(image) >> 21) & 7);
		const int32_t siz = static_cast<int32_t>((Hi(image) >> 19) & 3);
		const uint32_t address = Lo(image);
		const uint32_t offset = Seg2Filespace(address, file != nullptr ? file->baseAddress : 0);
		list.lastTexSegAddr = address;
		std::string textureName;
		if (file != nullptr)
			textureName = globals.NamePointerText(address, file, "");
		else
			textureName = FormatString("0x%08X", address);

		const uint32_t tileLo = Lo(firstTile);
		const int32_t tmem = static_cast<int32_t>(Hi(firstTile) & 0xFFFF);
		const int32_t cmt = static_cast<int32_t>((tileLo >> 18) & 3);
		const int32_t maskt = static_cast<int32_t>((tileLo >> 14) & 0xF);
		const int32_t shiftt = static_cast<int32_t>((tileLo >> 10) & 0xF);
		const int32_t cms = static_cast<int32_t>((tileLo >> 8) & 3);
		const int32_t masks = static_cast<int32_t>((tileLo >> 4) & 0xF);
		const int32_t shifts = static_cast<int32_t>(tileLo & 0xF);

		// The second set-tile supplies the tile, the palette and the texel size the load ends
		// with.
		const int32_t tile = static_cast<int32_t>((Lo(secondTile) >> 24) & 0xFF);
		const int32_t pal = static_cast<int32_t>((Lo(secondTile) >> 20) & 0xF);
		const int32_t siz5 = static_cast<int32_t>((Hi(secondTile) >> 19) & 3);
		const uint32_t lrs = (Lo(tileSize) >> 12) & 0xFFF;
		const uint32_t lrt = Lo(tileSize) & 0xFFF;

		// The unshifted sizes feed the block macros. The shifted ones feed the equal-size
		// multi-block case and the texture state.
		const int32_t width = static_cast<int32_t>(lrs >> 2) + 1;
		const int32_t height = static_cast<int32_t>(lrt >> 2) + 1;
		const int32_t widthShifted = static_cast<int32_t>(lrs >> WidthShift(siz5, fmt)) + 1;
		const int32_t heightShifted = static_cast<int32_t>(lrt >> HeightShift(siz5, fmt)) + 1;

		const std::string format = LegacyImageFormatName(static_cast<uint32_t>(fmt));
		const char* name = textureName.c_str();
		bool printed = true;
		// The cases are: a 16-bit image loading 4-bit tiles uses the 4b macros; other 16-bit
		// images use the tile's size; equal sizes use a multi-block with shifted sizes. Anything
		// else prints nothing.
		if (siz == 2 && siz5 == 0)
		{
			if (tmem != 0)
				text += FormatString(
					"gsDPLoadMultiBlock_4b(%s, %i, %i, %s, %i, %i, %i, %i, %i, %i, %i, %i, %i),",
					name, tmem, tile, format.c_str(), width, height, pal, cms, cmt, masks, maskt,
					shifts, shiftt);
			else
				text += FormatString(
					"gsDPLoadTextureBlock_4b(%s, %s, %i, %i, %i, %i, %i, %i, %i, %i, %i),", name,
					format.c_str(), width, height, pal, cms, cmt, masks, maskt, shifts, shiftt);
		}
		else if (siz == 2)
		{
			const std::string size = LegacyImageSizeName(static_cast<uint32_t>(siz5));
			if (tmem != 0)
				text += FormatString(
					"gsDPLoadMultiBlock(%s, %i, %i, %s, %s, %i, %i, %i, %i, %i, %i, %i, %i, %i),",
					name, tmem, tile, format.c_str(), size.c_str(), width, height, pal, cms, cmt,
					masks, maskt, shifts, shiftt);
			else
				text += FormatString(
					"gsDPLoadTextureBlock(%s, %s, %s, %i, %i, %i, %i, %i, %i, %i, %i, %i),", name,
					format.c_str(), size.c_str(), width, height, pal, cms, cmt, masks, maskt,
					shifts, shiftt);
		}
		else if (siz5 == siz)
		{
			const std::string size = LegacyImageSizeName(static_cast<uint32_t>(siz));
			text += FormatString(
				"gsDPLoadMultiBlock(%s, %i, %i, %s, %s, %i, %i, %i, %i, %i, %i, %i, %i, %i),", name,
				tmem, tile, format.c_str(), size.c_str(), widthShifted, heightShifted, pal, cms,
				cmt, masks, maskt, shifts, shiftt);
		}
		else
			printed = false;

		// The texture state is updated and a texture is made even when no macro was printed.
		list.lastTexAddr = offset;
		list.lastTexFmt = fmt;
		list.lastTexWidth = widthShifted;
		list.lastTexHeight = heightShifted;
		list.lastTexSiz = siz;
		list.lastTexLoaded = true;
		list.MakeTextureIfLoaded();
		// Returning -1 makes Print decode the same commands one by one.
		return printed ? static_cast<int>(length) : -1;
	}
};
}  // namespace

std::string ZDisplayList::PrintLegacy(const std::string& prefix)
{
	// The printer is built per call, so no state lingers between calls apart from what it wrote
	// into the list.
	return LegacyPrinter(*this, prefix).Print();
}

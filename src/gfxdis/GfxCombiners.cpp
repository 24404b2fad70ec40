// Combiners: each recognises the exact command expansion of one macro at the
// front of the decoded window and folds it into macros[0]. A group that
// differs from the expansion in any field is left as its single commands.
// Every combiner reads all it needs before it rewrites macros[0].

#include "gfxdis/GfxCombiners.h"

#include <cstdint>

#include "gfxdis/GfxMicrocode.h"

namespace
{
// Argument positions of the single-command records the combiners read, in
// the order their decoders store them.
namespace SetTextureImage
{
// Indices into a DPSetTextureImage record's arguments. Only width and timg differ from the
// tile-setup layout.
constexpr int fmt = 0, siz = 1, width = 2, timg = 3;
}
namespace SetTile
{
// fmt and siz come first, as in the image record, so the two can be compared field by field.
constexpr int fmt = 0, siz = 1, line = 2, tmem = 3, tile = 4, pal = 5;
// The t settings come before the s settings here, whereas PutTileModes writes s before t.
constexpr int cmt = 6, maskt = 7, shiftt = 8, cms = 9, masks = 10, shifts = 11;
}
// DPLoadBlock, DPLoadTile and DPSetTileSize share their first four fields.
namespace TileRect
{
// dxt and lrt share index 4 because DPLoadBlock keeps dxt where DPLoadTile and DPSetTileSize keep
// lrt. Reading lrt from a block load would return dxt.
constexpr int tile = 0, uls = 1, ult = 2, lrs = 3, lrt = 4, dxt = 4;
}
namespace LoadTlutCmd
{
constexpr int tile = 0, count = 1;
}
namespace Light
{
constexpr int address = 0, number = 1;
}
namespace MoveWord
{
constexpr int index = 0, offset = 1, value = 2;
}
namespace MoveMemory
{
constexpr int size = 0, index = 1, offset = 2, dram = 3;
}
namespace LoadUcodeCmd
{
constexpr int start = 0, dataSize = 1;
}
namespace BranchZCmd
{
constexpr int vtx = 0, zval = 1;
}

// Every texture and TLUT load in these groups must go through this tile number. The render tile is
// read separately from the second DPSetTile.
constexpr int loadTile = 7;

// Compares only the record's id; its arguments are not inspected.
bool Is(const GfxMacro& macro, GfxMacroId id)
{
	return macro.id == id;
}

// Argument values are always read as uint32_t, so signed fields reach the combiners as raw bits.
uint32_t Arg(const GfxMacro& macro, int index)
{
	return GfxMacroArgValue(&macro, index);
}

// Where the next argument of a folded macro goes.
struct ArgWriter
{
	// The record being rewritten. It is always the first record of the matched group.
	GfxMacro* macro;
	// Next argument slot. It starts at 0 and grows by one per Put.
	int index;
};

// Setting the id and restarting at slot 0 means each Put overwrites the first record's old
// arguments. Reading m[0] after this point would return the new values.
ArgWriter StartMacro(GfxMacro* macro, GfxMacroId id)
{
	macro->id = id;
	return {macro, 0};
}

// The sequence of Put calls fixes the folded macro's argument order, so optional arguments must be
// skipped rather than written with a placeholder.
void Put(ArgWriter& out, const char* name, uint32_t value, GfxArgType type)
{
	GfxMacroSetArg(out.macro, out.index++, name, value, type);
}

// The wrap, mirror, mask and shift settings that the load tile and the
// render tile of a texture load must share.
struct TileModes
{
	// One copy is read from each tile setup. The two copies must be equal for the group to fold.
	uint32_t cms, cmt, masks, maskt, shifts, shiftt;
};

TileModes ReadTileModes(const GfxMacro& tile)
{
	// Reads the fields by SetTile index, so the struct's field order need not match the record's.
	return {Arg(tile, SetTile::cms), Arg(tile, SetTile::cmt), Arg(tile, SetTile::masks),
	        Arg(tile, SetTile::maskt), Arg(tile, SetTile::shifts), Arg(tile, SetTile::shiftt)};
}

bool SameTileModes(const TileModes& a, const TileModes& b)
{
	// All six fields must match. One differing shift is enough to keep the commands unfolded.
	return a.cms == b.cms && a.cmt == b.cmt && a.masks == b.masks && a.maskt == b.maskt &&
	       a.shifts == b.shifts && a.shiftt == b.shiftt;
}

void PutTileModes(ArgWriter& out, const TileModes& modes)
{
	// Writes in s-then-t order: cms, cmt, masks, maskt, shifts, shiftt.
	Put(out, "cms", modes.cms, GfxArgType::ClampMirror);
	Put(out, "cmt", modes.cmt, GfxArgType::ClampMirror);
	Put(out, "masks", modes.masks, GfxArgType::WrapMask);
	Put(out, "maskt", modes.maskt, GfxArgType::WrapMask);
	Put(out, "shifts", modes.shifts, GfxArgType::LodShift);
	Put(out, "shiftt", modes.shiftt, GfxArgType::LodShift);
}

// Switches that set the texture-load rows apart.
struct LoadRow
{
	// Macro id written into the first record when the row matches.
	GfxMacroId id;
	// When true, the load's dxt must be 0. When false, it must equal the value derived from the
	// line width.
	bool dxtZero;
	// Emits a "tmem" argument. Together with hasRenderTile, this decides what TileAndTmemFit
	// accepts.
	bool hasTmem;
	// Emits an "rtile" argument. Such a row only accepts render tiles other than 0.
	bool hasRenderTile;
	// Requires image format 1 and uses the YUV line-width formula.
	bool yuv;
	// Requires render siz 0, drops the "siz" argument, and for tile loads expects 8-bit load
	// records.
	bool fourBit;
};

// Which render tile and tmem address a row can express: a row without an
// "rtile" argument renders through tile 0, and a row without a "tmem"
// argument loads to address 0.
bool TileAndTmemFit(const LoadRow& row, uint32_t renderTile, uint32_t tmem)
{
	// The three row kinds split the groups between them. An rtile row takes render tile ≠ 0 with
	// any tmem. A tmem-only row takes render tile 0 with tmem ≠ 0. A row with neither takes render
	// tile 0 with tmem 0. For example, render tile 0 with tmem 256 fits only the tmem-only rows.
	if (row.hasRenderTile)
	{
		if (renderTile == 0)
			return false;
	}
	else if (renderTile != 0)
	{
		return false;
	}
	if (row.hasTmem && !row.hasRenderTile)
		return tmem != 0;
	if (!row.hasTmem)
		return tmem == 0;
	return true;
}

// The load-tile setup shared by block and tile loads: DPSetTextureImage,
// DPSetTile of the load tile, DPLoadSync, the load, DPPipeSync, DPSetTile of
// the render tile, DPSetTileSize.
bool IsLoadShape(const GfxMacro* m, GfxMacroId loadId)
{
	// Reads m[0] to m[6], so callers test count ≥ 7 before this. Short-circuit evaluation keeps it
	// from running on shorter windows.
	return Is(m[0], GfxMacroId::DPSetTextureImage) && Is(m[1], GfxMacroId::DPSetTile) &&
	       Is(m[2], GfxMacroId::DPLoadSync) && Is(m[3], loadId) && Is(m[4], GfxMacroId::DPPipeSync) &&
	       Is(m[5], GfxMacroId::DPSetTile) && Is(m[6], GfxMacroId::DPSetTileSize);
}

int CombineTextureBlock(GfxMacro* m, int count, const LoadRow& row)
{
	// Block loads: one DPLoadBlock streams the whole image, and the remaining checks confirm that
	// lrs, dxt and line all follow from the tile size alone.
	if (count < 7 || !IsLoadShape(m, GfxMacroId::DPLoadBlock))
		return -1;

	const GfxMacro& image = m[0];
	uint32_t fmt = Arg(image, SetTextureImage::fmt);
	uint32_t loadSiz = Arg(image, SetTextureImage::siz);
	uint32_t timg = Arg(image, SetTextureImage::timg);
	// A block load's image record always has width 1. Any other width leaves the group unfolded.
	if (Arg(image, SetTextureImage::width) != 1)
		return -1;
	// YUV rows accept only format 1.
	if (row.yuv && fmt != 1)
		return -1;

	const GfxMacro& loadTileSetup = m[1];
	if (Arg(loadTileSetup, SetTile::fmt) != fmt || Arg(loadTileSetup, SetTile::siz) != loadSiz ||
	    Arg(loadTileSetup, SetTile::line) != 0 || Arg(loadTileSetup, SetTile::tile) != loadTile ||
	    Arg(loadTileSetup, SetTile::pal) != 0)
		return -1;
	uint32_t tmem = Arg(loadTileSetup, SetTile::tmem);
	TileModes modes = ReadTileModes(loadTileSetup);

	const GfxMacro& load = m[3];
	// Block loads start at texel 0 of row 0.
	if (Arg(load, TileRect::tile) != loadTile || Arg(load, TileRect::uls) != 0 || Arg(load, TileRect::ult) != 0)
		return -1;
	uint32_t loadLrs = Arg(load, TileRect::lrs);
	uint32_t dxt = Arg(load, TileRect::dxt);

	const GfxMacro& renderTileSetup = m[5];
	// The render tile must use the same format and tmem address and identical wrap, mask and shift
	// settings. Only its siz, line, tile number and palette may differ.
	if (Arg(renderTileSetup, SetTile::fmt) != fmt || Arg(renderTileSetup, SetTile::tmem) != tmem ||
	    !SameTileModes(ReadTileModes(renderTileSetup), modes))
		return -1;
	uint32_t siz = Arg(renderTileSetup, SetTile::siz);
	uint32_t line = Arg(renderTileSetup, SetTile::line);
	uint32_t renderTile = Arg(renderTileSetup, SetTile::tile);
	uint32_t pal = Arg(renderTileSetup, SetTile::pal);
	// Textures below 16 bits per texel are loaded as 16-bit units.
	if (siz > 3 || loadSiz != (siz >= 2 ? siz : 2))
		return -1;
	// 4-bit rows need render size 0. Other rows also accept size 0 here, since they carry siz in
	// their output.
	if (row.fourBit && siz != 0)
		return -1;
	if (!TileAndTmemFit(row, renderTile, tmem))
		return -1;

	const GfxMacro& tileSize = m[6];
	uint32_t lrs = Arg(tileSize, TileRect::lrs);
	uint32_t lrt = Arg(tileSize, TileRect::lrt);
	// Tile-size coordinates are multiples of 4 and start at 0, so the image size can be derived.
	// For example, lrs 124 gives a width of 124 / 4 + 1 = 32.
	if (Arg(tileSize, TileRect::tile) != renderTile || Arg(tileSize, TileRect::uls) != 0 ||
	    Arg(tileSize, TileRect::ult) != 0 || lrs % 4 != 0 || lrt % 4 != 0)
		return -1;
	int64_t width = lrs / 4 + 1;
	int64_t height = lrt / 4 + 1;

	// Bits per texel are 4 << siz: 4, 8, 16 or 32 for siz 0 to 3.
	int64_t texelBits = int64_t{4} << siz;
	// A load unit is at least 16 bits, so sizes 0 and 1 use 16-bit units.
	int64_t unitBits = int64_t{4} << (siz > 2 ? siz : 2);
	int64_t texelCount = width * height;
	// Two roundings are in use for the last load unit: the one below, and
	// the platform's own round-up, which differs when the texture's bits are
	// not a whole number of units. Loads made either way must fold.
	int64_t expectedLrs = ((texelCount + 1) * texelBits - 1) / unitBits - 1;
	// For 5 texels at 4 bits (20 bits, 16-bit units), the first formula gives (6·4 − 1) / 16 − 1 =
	// 0, while this one gives (20 + 15) / 16 − 1 = 1. Either value is accepted.
	int64_t roundedUpLrs = (texelCount * texelBits + unitBits - 1) / unitBits - 1;
	// Both candidates are capped at 2047, so larger textures still match a load whose lrs was
	// clamped to that limit.
	if (expectedLrs > 2047)
		expectedLrs = 2047;
	if (roundedUpLrs > 2047)
		roundedUpLrs = 2047;
	// Only the low 16 bits of the stored lrs are compared.
	int64_t actualLrs = loadLrs & 0xFFFF;
	if (actualLrs != expectedLrs && actualLrs != roundedUpLrs)
		return -1;

	int64_t expectedDxt = 0;
	if (!row.dxtZero)
	{
		int64_t lineBits = width * texelBits;
		// Lines of 64 bits or less give dxt 2048.
		if (lineBits <= 64)
		{
			expectedDxt = 2048;
		}
		else
		{
			int64_t words = lineBits / 64;
			// Otherwise dxt is the rounded-up ceiling of 2048 per 64-bit word. For example, 32
			// texels at 16 bits gives 512 bits, which is 8 words, and (8 + 2047) / 8 = 256.
			expectedDxt = (words + 2047) / words;
		}
	}
	if (dxt != expectedDxt)
		return -1;

	int64_t expectedLine;
	if (row.yuv)
	{
		// YUV lines are counted as one unit per 8 texels, rounded up. Width 20 gives 3.
		expectedLine = (width + 7) / 8;
	}
	else
	{
		// 32-bit texels are split across the two halves of texture memory.
		int64_t lineTexelBits = siz < 2 ? texelBits : 16;
		// For example, width 32 at 8 bits gives (256 + 63) / 64 = 4. Width 32 at 32 bits uses 16
		// bits per texel and gives 8.
		expectedLine = (width * lineTexelBits + 63) / 64;
	}
	if (line != expectedLine)
		return -1;

	// Output order: timg, optional tmem, optional rtile, fmt, siz unless 4-bit, width, height,
	// pal, then the six tile modes.
	ArgWriter out = StartMacro(&m[0], row.id);
	Put(out, "timg", timg, GfxArgType::TextureAddress);
	if (row.hasTmem)
		Put(out, "tmem", tmem, GfxArgType::TmemOffset);
	if (row.hasRenderTile)
		Put(out, "rtile", renderTile, GfxArgType::TileNumber);
	Put(out, "fmt", fmt, GfxArgType::ImageFormat);
	if (!row.fourBit)
		Put(out, "siz", siz, GfxArgType::TexelSize);
	// width and height are at least 1 and at most 16384, since lrs and lrt are uint32_t divided by
	// 4 and the cast only narrows within range.
	Put(out, "width", static_cast<uint32_t>(width), GfxArgType::ImageDimension);
	Put(out, "height", static_cast<uint32_t>(height), GfxArgType::ImageDimension);
	Put(out, "pal", pal, GfxArgType::PaletteIndex);
	PutTileModes(out, modes);
	return 0;
}

int CombineTextureTile(GfxMacro* m, int count, const LoadRow& row)
{
	// Tile loads: the load covers a sub-rectangle of an image whose row width comes from the image
	// record. Here line is taken from the load tile, not fixed at 0.
	if (count < 7 || !IsLoadShape(m, GfxMacroId::DPLoadTile))
		return -1;

	const GfxMacro& image = m[0];
	uint32_t fmt = Arg(image, SetTextureImage::fmt);
	uint32_t loadSiz = Arg(image, SetTextureImage::siz);
	uint32_t imageWidth = Arg(image, SetTextureImage::width);
	uint32_t timg = Arg(image, SetTextureImage::timg);
	// For example, a 4-bit image stored as width 16 at 8 bits is reported as width 32.
	if (row.fourBit)
	{
		// 4-bit images are loaded as 8-bit rows of half the width.
		if (loadSiz != 1)
			return -1;
		imageWidth *= 2;
	}
	if (row.yuv && fmt != 1)
		return -1;

	const GfxMacro& loadTileSetup = m[1];
	// Unlike block loads, the load tile's line is free, but the render tile must repeat it.
	if (Arg(loadTileSetup, SetTile::fmt) != fmt || Arg(loadTileSetup, SetTile::siz) != loadSiz ||
	    Arg(loadTileSetup, SetTile::tile) != loadTile || Arg(loadTileSetup, SetTile::pal) != 0)
		return -1;
	uint32_t line = Arg(loadTileSetup, SetTile::line);
	uint32_t tmem = Arg(loadTileSetup, SetTile::tmem);
	TileModes modes = ReadTileModes(loadTileSetup);

	const GfxMacro& load = m[3];
	uint32_t loadUls = Arg(load, TileRect::uls);
	uint32_t loadUlt = Arg(load, TileRect::ult);
	uint32_t loadLrs = Arg(load, TileRect::lrs);
	uint32_t loadLrt = Arg(load, TileRect::lrt);
	// Load s coordinates must be even and t coordinates multiples of 4, so they can be compared
	// with the scaled tile coordinates below.
	if (Arg(load, TileRect::tile) != loadTile || loadUls % 2 != 0 || loadUlt % 4 != 0 || loadLrs % 2 != 0 ||
	    loadLrt % 4 != 0)
		return -1;

	const GfxMacro& renderTileSetup = m[5];
	// The render tile shares format, line, tmem and tile modes with the load tile.
	if (Arg(renderTileSetup, SetTile::fmt) != fmt || Arg(renderTileSetup, SetTile::line) != line ||
	    Arg(renderTileSetup, SetTile::tmem) != tmem || !SameTileModes(ReadTileModes(renderTileSetup), modes))
		return -1;
	uint32_t siz = Arg(renderTileSetup, SetTile::siz);
	uint32_t renderTile = Arg(renderTileSetup, SetTile::tile);
	uint32_t pal = Arg(renderTileSetup, SetTile::pal);
	if (siz > 3)
		return -1;
	// 4-bit rows pair an 8-bit load with a size-0 render tile. Every other row needs the same size
	// in both tiles.
	if (row.fourBit ? siz != 0 : siz != loadSiz)
		return -1;
	if (!TileAndTmemFit(row, renderTile, tmem))
		return -1;

	const GfxMacro& tileSize = m[6];
	uint32_t uls = Arg(tileSize, TileRect::uls);
	uint32_t ult = Arg(tileSize, TileRect::ult);
	uint32_t lrs = Arg(tileSize, TileRect::lrs);
	uint32_t lrt = Arg(tileSize, TileRect::lrt);
	// All four tile-size coordinates must be multiples of 4, so they divide evenly into whole
	// texels.
	if (Arg(tileSize, TileRect::tile) != renderTile || uls % 4 != 0 || ult % 4 != 0 || lrs % 4 != 0 ||
	    lrt % 4 != 0)
		return -1;
	int64_t x0 = uls / 4;
	int64_t y0 = ult / 4;
	int64_t x1 = lrs / 4;
	int64_t y1 = lrt / 4;
	// dx + 1 is the tile's width in texels. For example, uls 0 and lrs 124 give x0 0, x1 31 and 32
	// texels.
	int64_t dx = x1 - x0;

	int64_t expectedLine;
	if (row.yuv)
		expectedLine = (dx + 8) / 8;
	else if (row.fourBit)
		expectedLine = ((dx + 1) / 2 + 7) / 8;
	else
		expectedLine = ((dx + 1) * (siz < 2 ? int64_t{4} << siz : 16) + 63) / 64;
	if (line != expectedLine)
		return -1;

	// The load covers the tile's texels in load units: bytes of 8-bit rows
	// for 4-bit images, texels otherwise.
	int64_t sScale = row.fourBit ? 2 : 4;
	// For x1 31, a 4-bit row expects loadLrs 62 and other rows expect 124. The masks keep negative
	// or large products within the 16 bits compared.
	if (loadUls != ((sScale * x0) & 0xFFFF) || loadLrs != ((sScale * x1) & 0xFFFF) ||
	    loadUlt != ((4 * y0) & 0xFFFF) || loadLrt != ((4 * y1) & 0xFFFF))
		return -1;

	ArgWriter out = StartMacro(&m[0], row.id);
	Put(out, "timg", timg, GfxArgType::TextureAddress);
	if (row.hasTmem)
		Put(out, "tmem", tmem, GfxArgType::TmemOffset);
	if (row.hasRenderTile)
		Put(out, "rtile", renderTile, GfxArgType::TileNumber);
	Put(out, "fmt", fmt, GfxArgType::ImageFormat);
	if (!row.fourBit)
		Put(out, "siz", siz, GfxArgType::TexelSize);
	Put(out, "width", imageWidth, GfxArgType::ImageDimension);
	// The commands do not hold the image's height.
	Put(out, "height", 0, GfxArgType::ImageDimension);
	// Coordinates are written as whole texels, the tile-size values divided by 4.
	Put(out, "uls", static_cast<uint32_t>(x0), GfxArgType::IntegerCoordinate);
	Put(out, "ult", static_cast<uint32_t>(y0), GfxArgType::IntegerCoordinate);
	Put(out, "lrs", static_cast<uint32_t>(x1), GfxArgType::IntegerCoordinate);
	Put(out, "lrt", static_cast<uint32_t>(y1), GfxArgType::IntegerCoordinate);
	Put(out, "pal", pal, GfxArgType::PaletteIndex);
	PutTileModes(out, modes);
	return 0;
}

// Pal16 and Pal256 match only their fixed tmem layouts. Any matches every TLUT group of the right
// shape.
enum class TlutKind
{
	Pal16,
	Pal256,
	Any,
};

int CombineTlut(GfxMacro* m, int count, TlutKind kind)
{
	// The six commands are: image, DPTileSync, DPSetTile, DPLoadSync, DPLoadTLUTCmd, DPPipeSync.
	if (count < 6)
		return -1;
	if (!Is(m[0], GfxMacroId::DPSetTextureImage) || !Is(m[1], GfxMacroId::DPTileSync) ||
	    !Is(m[2], GfxMacroId::DPSetTile) || !Is(m[3], GfxMacroId::DPLoadSync) ||
	    !Is(m[4], GfxMacroId::DPLoadTLUTCmd) || !Is(m[5], GfxMacroId::DPPipeSync))
		return -1;

	const GfxMacro& image = m[0];
	// The palette source must be an image record with format 0, size 2 and width 1.
	if (Arg(image, SetTextureImage::fmt) != 0 || Arg(image, SetTextureImage::siz) != 2 ||
	    Arg(image, SetTextureImage::width) != 1)
		return -1;
	uint32_t dram = Arg(image, SetTextureImage::timg);

	const GfxMacro& tile = m[2];
	// Every SetTile field except tmem and the tile number must be 0.
	static const int zeroFields[] = {
		SetTile::fmt, SetTile::siz, SetTile::line, SetTile::pal, SetTile::cmt, SetTile::maskt,
		SetTile::shiftt, SetTile::cms, SetTile::masks, SetTile::shifts,
	};
	for (int field : zeroFields)
	{
		if (Arg(tile, field) != 0)
			return -1;
	}
	if (Arg(tile, SetTile::tile) != loadTile)
		return -1;
	uint32_t tmem = Arg(tile, SetTile::tmem);

	const GfxMacro& tlut = m[4];
	if (Arg(tlut, LoadTlutCmd::tile) != loadTile)
		return -1;
	// The count field holds the index of the last entry, one less than the entry count.
	uint32_t last = Arg(tlut, LoadTlutCmd::count);

	switch (kind)
	{
	case TlutKind::Pal16:
	{
		// For example, tmem 320 with last 15 gives pal (320 − 256) / 16 = 4. tmem 300 fails the
		// multiple-of-16 test.
		if (tmem < 256 || tmem % 16 != 0 || last != 15)
			return -1;
		ArgWriter out = StartMacro(&m[0], GfxMacroId::DPLoadTLUT_pal16);
		Put(out, "pal", (tmem - 256) / 16, GfxArgType::PaletteIndex);
		Put(out, "dram", dram, GfxArgType::TlutAddress);
		return 0;
	}
	case TlutKind::Pal256:
	{
		// Only the full 256-entry table at tmem 256 fits this form.
		if (tmem != 256 || last != 255)
			return -1;
		ArgWriter out = StartMacro(&m[0], GfxMacroId::DPLoadTLUT_pal256);
		Put(out, "dram", dram, GfxArgType::TlutAddress);
		return 0;
	}
	case TlutKind::Any:
		break;
	}
	// Any shape that fits Pal16 or Pal256 also fits here, so GfxCombineDPLoadTLUT accepts those
	// groups as well. For example, last 15 gives count 16.
	ArgWriter out = StartMacro(&m[0], GfxMacroId::DPLoadTLUT);
	Put(out, "count", last + 1, GfxArgType::Count);
	Put(out, "tmem", tmem, GfxArgType::TmemOffset);
	Put(out, "dram", dram, GfxArgType::TlutAddress);
	return 0;
}

// SPNumLights n, then SPLight for lights 1 to n, each 16 bytes apart after
// the 8-byte ambient light, then SPLight n + 1 loading the ambient light at
// the block's address.
int CombineLights(GfxMacro* m, int count, int lights, GfxMacroId id)
{
	// Needs lights + 2 records: the count command, lights directional lights and the ambient
	// light.
	if (count < lights + 2)
		return -1;
	if (!Is(m[0], GfxMacroId::SPNumLights) || Arg(m[0], 0) != static_cast<uint32_t>(lights))
		return -1;
	// The ambient light is read first because its address is the block address the other lights
	// are checked against.
	const GfxMacro& ambient = m[lights + 1];
	if (!Is(ambient, GfxMacroId::SPLight) || Arg(ambient, Light::number) != static_cast<uint32_t>(lights + 1))
		return -1;
	uint32_t block = Arg(ambient, Light::address);
	for (int i = 1; i <= lights; i++)
	{
		// For example, with block 0x100 and 2 lights, light 1 must be at 0x108 and light 2 at
		// 0x118.
		uint32_t expected = block + 8 + 16 * static_cast<uint32_t>(i - 1);
		if (!Is(m[i], GfxMacroId::SPLight) || Arg(m[i], Light::number) != static_cast<uint32_t>(i) ||
		    Arg(m[i], Light::address) != expected)
			return -1;
	}
	ArgWriter out = StartMacro(&m[0], id);
	Put(out, "l", block, GfxArgType::LightsBlockAddress);
	return 0;
}

int CombineTextureRectangle(GfxMacro* m, int count, GfxMacroId first, GfxMacroId id)
{
	// No argument is range-checked. Any rectangle command followed by DPHalf1 and DPHalf2 folds.
	if (count < 3 || !Is(m[0], first) || !Is(m[1], GfxMacroId::DPHalf1) || !Is(m[2], GfxMacroId::DPHalf2))
		return -1;
	uint32_t rect[5];
	// All five rectangle arguments are copied before StartMacro overwrites the first record.
	for (int i = 0; i < 5; i++)
		rect[i] = Arg(m[0], i);
	uint32_t start = Arg(m[1], 0);
	uint32_t step = Arg(m[2], 0);

	ArgWriter out = StartMacro(&m[0], id);
	Put(out, "ulx", rect[0], GfxArgType::FixedCoordinate);
	Put(out, "uly", rect[1], GfxArgType::FixedCoordinate);
	Put(out, "lrx", rect[2], GfxArgType::FixedCoordinate);
	Put(out, "lry", rect[3], GfxArgType::FixedCoordinate);
	Put(out, "tile", rect[4], GfxArgType::TileNumber);
	// The DPHalf1 word holds s in its high 16 bits and t in its low 16 bits. Each half is passed
	// through GfxSignExtend with width 16.
	Put(out, "s", static_cast<uint32_t>(GfxSignExtend(static_cast<int32_t>(start >> 16), 16)),
	        GfxArgType::TextureCoordinate);
	Put(out, "t", static_cast<uint32_t>(GfxSignExtend(static_cast<int32_t>(start & 0xFFFF), 16)),
	        GfxArgType::TextureCoordinate);
	// The DPHalf2 word splits the same way, into dsdx (high half) and dtdy (low half).
	Put(out, "dsdx", static_cast<uint32_t>(GfxSignExtend(static_cast<int32_t>(step >> 16), 16)),
	        GfxArgType::TextureCoordinateStep);
	Put(out, "dtdy", static_cast<uint32_t>(GfxSignExtend(static_cast<int32_t>(step & 0xFFFF), 16)),
	        GfxArgType::TextureCoordinateStep);
	return 0;
}

bool IsMoveWord(const GfxMacro& macro, uint32_t index, uint32_t offset)
{
	// True only for a MoveWd whose index and offset both match. The value is left for the caller
	// to check.
	return Is(macro, GfxMacroId::MoveWd) && Arg(macro, MoveWord::index) == index &&
	       Arg(macro, MoveWord::offset) == offset;
}

// Rows of the texture-load combiners: S, tmem, rtile, YUV, 4b.
constexpr LoadRow multiBlockYuvS{GfxMacroId::DPLoadMultiBlockYuvS, true, true, true, true, false};
// Switch order after the id: dxtZero, hasTmem, hasRenderTile, yuv, fourBit.
constexpr LoadRow multiBlockYuv{GfxMacroId::DPLoadMultiBlockYuv, false, true, true, true, false};
constexpr LoadRow multiBlock4bS{GfxMacroId::DPLoadMultiBlock_4bS, true, true, true, false, true};
constexpr LoadRow multiBlock4b{GfxMacroId::DPLoadMultiBlock_4b, false, true, true, false, true};
constexpr LoadRow multiBlockS{GfxMacroId::DPLoadMultiBlockS, true, true, true, false, false};
constexpr LoadRow multiBlock{GfxMacroId::DPLoadMultiBlock, false, true, true, false, false};
constexpr LoadRow tmemBlockYuvS{GfxMacroId::PrefixedDPLoadTextureBlockYuvS, true, true, false, true, false};
constexpr LoadRow tmemBlockYuv{GfxMacroId::PrefixedDPLoadTextureBlockYuv, false, true, false, true, false};
constexpr LoadRow tmemBlock4bS{GfxMacroId::PrefixedDPLoadTextureBlock_4bS, true, true, false, false, true};
constexpr LoadRow tmemBlock4b{GfxMacroId::PrefixedDPLoadTextureBlock_4b, false, true, false, false, true};
constexpr LoadRow tmemBlockS{GfxMacroId::PrefixedDPLoadTextureBlockS, true, true, false, false, false};
constexpr LoadRow tmemBlock{GfxMacroId::PrefixedDPLoadTextureBlock, false, true, false, false, false};
constexpr LoadRow blockYuvS{GfxMacroId::DPLoadTextureBlockYuvS, true, false, false, true, false};
constexpr LoadRow blockYuv{GfxMacroId::DPLoadTextureBlockYuv, false, false, false, true, false};
constexpr LoadRow block4bS{GfxMacroId::DPLoadTextureBlock_4bS, true, false, false, false, true};
constexpr LoadRow block4b{GfxMacroId::DPLoadTextureBlock_4b, false, false, false, false, true};
constexpr LoadRow blockS{GfxMacroId::DPLoadTextureBlockS, true, false, false, false, false};
constexpr LoadRow block{GfxMacroId::DPLoadTextureBlock, false, false, false, false, false};

// Tile loads have no S variants; the first switch is unused.
constexpr LoadRow multiTileYuv{GfxMacroId::DPLoadMultiTileYuv, false, true, true, true, false};
// The first switch stays false because CombineTextureTile never reads dxtZero.
constexpr LoadRow multiTile4b{GfxMacroId::DPLoadMultiTile_4b, false, true, true, false, true};
constexpr LoadRow multiTile{GfxMacroId::DPLoadMultiTile, false, true, true, false, false};
constexpr LoadRow tmemTileYuv{GfxMacroId::PrefixedDPLoadTextureTileYuv, false, true, false, true, false};
constexpr LoadRow tmemTile4b{GfxMacroId::PrefixedDPLoadTextureTile_4b, false, true, false, false, true};
constexpr LoadRow tmemTile{GfxMacroId::PrefixedDPLoadTextureTile, false, true, false, false, false};
constexpr LoadRow tileYuv{GfxMacroId::DPLoadTextureTileYuv, false, false, false, true, false};
constexpr LoadRow tile4b{GfxMacroId::DPLoadTextureTile_4b, false, false, false, false, true};
constexpr LoadRow tileLoad{GfxMacroId::DPLoadTextureTile, false, false, false, false, false};
}  // namespace

// Only one combiner rewrites the group. Which of the overlapping TLUT forms appears depends on the
// one applied.
int GfxCombineDPLoadTLUT_pal16(GfxMacro* macros, int count)
{
	return CombineTlut(macros, count, TlutKind::Pal16);
}

int GfxCombineDPLoadTLUT_pal256(GfxMacro* macros, int count)
{
	return CombineTlut(macros, count, TlutKind::Pal256);
}

// Each block wrapper only selects a row. Every check lives in CombineTextureBlock.
int GfxCombineDPLoadMultiBlockYuvS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, multiBlockYuvS);
}

int GfxCombineDPLoadMultiBlockYuv(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, multiBlockYuv);
}

int GfxCombineDPLoadMultiBlock_4bS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, multiBlock4bS);
}

int GfxCombineDPLoadMultiBlock_4b(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, multiBlock4b);
}

int GfxCombineDPLoadMultiBlockS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, multiBlockS);
}

int GfxCombineDPLoadMultiBlock(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, multiBlock);
}

int GfxCombinePrefixedDPLoadTextureBlockYuvS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, tmemBlockYuvS);
}

int GfxCombinePrefixedDPLoadTextureBlockYuv(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, tmemBlockYuv);
}

int GfxCombinePrefixedDPLoadTextureBlock_4bS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, tmemBlock4bS);
}

int GfxCombinePrefixedDPLoadTextureBlock_4b(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, tmemBlock4b);
}

int GfxCombinePrefixedDPLoadTextureBlockS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, tmemBlockS);
}

int GfxCombinePrefixedDPLoadTextureBlock(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, tmemBlock);
}

int GfxCombineDPLoadTextureBlockYuvS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, blockYuvS);
}

int GfxCombineDPLoadTextureBlockYuv(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, blockYuv);
}

int GfxCombineDPLoadTextureBlock_4bS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, block4bS);
}

int GfxCombineDPLoadTextureBlock_4b(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, block4b);
}

int GfxCombineDPLoadTextureBlockS(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, blockS);
}

int GfxCombineDPLoadTextureBlock(GfxMacro* macros, int count)
{
	return CombineTextureBlock(macros, count, block);
}

// Each tile wrapper only selects a row. Every check lives in CombineTextureTile.
int GfxCombineDPLoadMultiTileYuv(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, multiTileYuv);
}

int GfxCombineDPLoadMultiTile_4b(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, multiTile4b);
}

int GfxCombineDPLoadMultiTile(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, multiTile);
}

int GfxCombinePrefixedDPLoadTextureTileYuv(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, tmemTileYuv);
}

int GfxCombinePrefixedDPLoadTextureTile_4b(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, tmemTile4b);
}

int GfxCombinePrefixedDPLoadTextureTile(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, tmemTile);
}

int GfxCombineDPLoadTextureTileYuv(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, tileYuv);
}

int GfxCombineDPLoadTextureTile_4b(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, tile4b);
}

int GfxCombineDPLoadTextureTile(GfxMacro* macros, int count)
{
	return CombineTextureTile(macros, count, tileLoad);
}

int GfxCombineDPLoadTLUT(GfxMacro* macros, int count)
{
	return CombineTlut(macros, count, TlutKind::Any);
}

int GfxCombineSPBranchLessZraw(GfxMacro* macros, int count)
{
	// Neither vtx nor zval is checked. The DPHalf1 word is taken as the display-list address.
	if (count < 2 || !Is(macros[0], GfxMacroId::DPHalf1) || !Is(macros[1], GfxMacroId::BranchZ))
		return -1;
	uint32_t dl = Arg(macros[0], 0);
	uint32_t vtx = Arg(macros[1], BranchZCmd::vtx);
	uint32_t zval = Arg(macros[1], BranchZCmd::zval);
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::SPBranchLessZraw);
	Put(out, "dl", dl, GfxArgType::DisplayListAddress);
	Put(out, "vtx", vtx, GfxArgType::VertexIndex);
	Put(out, "zval", zval, GfxArgType::DepthCompareValue);
	return 0;
}

int GfxCombineSPLoadUcode(GfxMacro* macros, int count)
{
	// Only a data size of exactly 2048 folds here. GfxCombineSPLoadUcodeEx accepts the same pair
	// with any size.
	if (count < 2 || !Is(macros[0], GfxMacroId::DPHalf1) || !Is(macros[1], GfxMacroId::LoadUcode) ||
	    Arg(macros[1], LoadUcodeCmd::dataSize) != 2048)
		return -1;
	uint32_t dataStart = Arg(macros[0], 0);
	uint32_t textStart = Arg(macros[1], LoadUcodeCmd::start);
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::SPLoadUcode);
	Put(out, "uc_start", textStart, GfxArgType::UcodeTextAddress);
	Put(out, "uc_dstart", dataStart, GfxArgType::UcodeDataAddress);
	return 0;
}

int GfxCombineDPWord(GfxMacro* macros, int count)
{
	// Any DPHalf1 followed by DPHalf2 folds, with no field checked.
	if (count < 2 || !Is(macros[0], GfxMacroId::DPHalf1) || !Is(macros[1], GfxMacroId::DPHalf2))
		return -1;
	uint32_t high = Arg(macros[0], 0);
	uint32_t low = Arg(macros[1], 0);
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::DPWord);
	Put(out, "wordhi", high, GfxArgType::RawWord);
	Put(out, "wordlo", low, GfxArgType::RawWord);
	return 0;
}

int GfxCombineSPLoadUcodeEx(GfxMacro* macros, int count)
{
	// Accepts every data size, including 2048, and keeps it as "uc_dsize".
	if (count < 2 || !Is(macros[0], GfxMacroId::DPHalf1) || !Is(macros[1], GfxMacroId::LoadUcode))
		return -1;
	uint32_t dataStart = Arg(macros[0], 0);
	uint32_t textStart = Arg(macros[1], LoadUcodeCmd::start);
	uint32_t dataSize = Arg(macros[1], LoadUcodeCmd::dataSize);
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::SPLoadUcodeEx);
	Put(out, "uc_start", textStart, GfxArgType::UcodeTextAddress);
	Put(out, "uc_dstart", dataStart, GfxArgType::UcodeDataAddress);
	Put(out, "uc_dsize", dataSize, GfxArgType::ByteSize);
	return 0;
}

int GfxCombineSPClipRatio(GfxMacro* macros, int count)
{
	constexpr uint32_t clipIndex = 4;
	// Four MoveWd records with index 4 at offsets 4, 12, 20 and 28, in that order.
	if (count < 4 || !IsMoveWord(macros[0], clipIndex, 4) || !IsMoveWord(macros[1], clipIndex, 12) ||
	    !IsMoveWord(macros[2], clipIndex, 20) || !IsMoveWord(macros[3], clipIndex, 28))
		return -1;
	// The negative planes hold the ratio, the positive ones its 16-bit
	// negation: a ratio of 1 is stored as 1, 1, 0xFFFF, 0xFFFF.
	uint32_t ratio = Arg(macros[0], MoveWord::value);
	// For example, ratio 2 expects 0xFFFE in the last two words.
	uint32_t negated = 0x10000u - ratio;
	if (Arg(macros[1], MoveWord::value) != ratio || Arg(macros[2], MoveWord::value) != negated ||
	    Arg(macros[3], MoveWord::value) != negated)
		return -1;
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::SPClipRatio);
	Put(out, "r", ratio, GfxArgType::ClipRatio);
	return 0;
}

int GfxCombineSPSetLights1(GfxMacro* macros, int count)
{
	return CombineLights(macros, count, 1, GfxMacroId::SPSetLights1);
}

int GfxCombineSPSetLights2(GfxMacro* macros, int count)
{
	return CombineLights(macros, count, 2, GfxMacroId::SPSetLights2);
}

int GfxCombineSPSetLights3(GfxMacro* macros, int count)
{
	return CombineLights(macros, count, 3, GfxMacroId::SPSetLights3);
}

int GfxCombineSPSetLights4(GfxMacro* macros, int count)
{
	return CombineLights(macros, count, 4, GfxMacroId::SPSetLights4);
}

int GfxCombineSPSetLights5(GfxMacro* macros, int count)
{
	return CombineLights(macros, count, 5, GfxMacroId::SPSetLights5);
}

int GfxCombineSPSetLights6(GfxMacro* macros, int count)
{
	return CombineLights(macros, count, 6, GfxMacroId::SPSetLights6);
}

int GfxCombineSPSetLights7(GfxMacro* macros, int count)
{
	return CombineLights(macros, count, 7, GfxMacroId::SPSetLights7);
}

int GfxCombineSPLightColor(GfxMacro* macros, int count)
{
	constexpr uint32_t lightColorIndex = 10;
	if (count < 2 || !Is(macros[0], GfxMacroId::MoveWd) || Arg(macros[0], MoveWord::index) != lightColorIndex)
		return -1;
	uint32_t offset = Arg(macros[0], MoveWord::offset);
	uint32_t color = Arg(macros[0], MoveWord::value);
	// The offset must be a multiple of 24 from 0 to 168, giving slots n = 1 to 8. For example,
	// offset 48 gives n 3.
	if (offset % 24 != 0 || offset > 168)
		return -1;
	// The second word must sit 4 bytes later and repeat the same color value.
	if (!IsMoveWord(macros[1], lightColorIndex, offset + 4) || Arg(macros[1], MoveWord::value) != color)
		return -1;
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::SPLightColor);
	Put(out, "n", offset / 24 + 1, GfxArgType::LightSlot);
	Put(out, "c", color, GfxArgType::PackedColor);
	return 0;
}

int GfxCombineSPForceMatrix(GfxMacro* macros, int count)
{
	// Only a 64-byte MoveMem with index 14 and offset 0 qualifies.
	if (count < 2 || !Is(macros[0], GfxMacroId::MoveMem) || Arg(macros[0], MoveMemory::size) != 64 ||
	    Arg(macros[0], MoveMemory::index) != 14 || Arg(macros[0], MoveMemory::offset) != 0)
		return -1;
	// The following MoveWd must have index 12, offset 0 and value 0x10000.
	if (!IsMoveWord(macros[1], 12, 0) || Arg(macros[1], MoveWord::value) != 0x10000)
		return -1;
	uint32_t matrix = Arg(macros[0], MoveMemory::dram);
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::SPForceMatrix);
	Put(out, "mptr", matrix, GfxArgType::MatrixAddress);
	return 0;
}

int GfxCombineSPLookAt(GfxMacro* macros, int count)
{
	if (count < 2 || !Is(macros[0], GfxMacroId::SPLookAtX) || !Is(macros[1], GfxMacroId::SPLookAtY))
		return -1;
	uint32_t address = Arg(macros[0], 0);
	// The Y record must point exactly 16 bytes past the X record. The sum wraps as uint32_t.
	if (Arg(macros[1], 0) != address + 16)
		return -1;
	ArgWriter out = StartMacro(&macros[0], GfxMacroId::SPLookAt);
	Put(out, "l", address, GfxArgType::LookAtAddress);
	return 0;
}

int GfxCombineSPTextureRectangle(GfxMacro* macros, int count)
{
	return CombineTextureRectangle(macros, count, GfxMacroId::TexRect, GfxMacroId::SPTextureRectangle);
}

int GfxCombineSPTextureRectangleFlip(GfxMacro* macros, int count)
{
	return CombineTextureRectangle(macros, count, GfxMacroId::TexRectFlip, GfxMacroId::SPTextureRectangleFlip);
}

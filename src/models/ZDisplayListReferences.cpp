/*
 * Turns a display list's 64-bit commands into C source by running the disassembler with callbacks,
 * and collects what the commands point at. Each callback finds its list through the disassembler's
 * user data, so the handlers only work during the GfxDisasmRun call in DisassembleCommands. Vertex
 * loads fill the offset-keyed vertex map. Texture and palette loads create or retag textures in
 * this or another registered segment file, and triangle macros pair a color-indexed texture with
 * the last palette. DeclareReferences then merges the vertex lists and declares them on the parent
 * file, first inline and then as include-file arrays.
 */
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/LineWrapper.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"
#include "models/ZDisplayList.h"
#include "resources/ZTexture.h"

// The disassembler reads the commands as host-order 64-bit values and is told
// to reverse each one back into the stored byte order.
static_assert(std::endian::native == std::endian::little,
              "display lists hand host-order commands to the disassembler");

namespace
{
// Valid only during a disassembly run, since the pointer comes from the GfxDisasmSetUserData call
// made just before GfxDisasmRun.
ZDisplayList& CurrentList()
{
	return *static_cast<ZDisplayList*>(GfxDisasmGetUserData());
}

// Moves the vertices of `next` that lie past `current`'s end onto `current`.
void AppendTail(std::vector<ZVtx>& current, uint64_t currentEnd, uint32_t nextOffset,
                const std::vector<ZVtx>& next)
{
	// Index of the first vertex of `next` not yet covered. For example, current at 0x100 with 4
	// vertices ends at 0x140, and next at 0x120 with 6 vertices gives (0x140-0x120)/16 = 2, so
	// next[2..5] are appended and current ends at 0x180. If next lies wholly inside current,
	// `from` reaches next.size() and nothing is appended.
	const uint64_t from = (currentEnd - nextOffset) / 16;
	for (uint64_t i = from; i < next.size(); i++)
		current.push_back(next[i]);
}

// Joins each entry with the ones after it that it reaches; `touching` also
// joins entries that merely meet.
void MergeVertexMap(std::map<uint32_t, std::vector<ZVtx>>& vertices, bool touching)
{
	auto current = vertices.begin();
	while (current != vertices.end())
	{
		auto next = std::next(current);
		if (next == vertices.end())
			break;
		const uint64_t end = current->first + 16 * static_cast<uint64_t>(current->second.size());
		// After a merge the iterator stays put, so the grown entry is compared with the following
		// one. With `touching`, an entry ending at 0x140 also takes in all vertices of one
		// starting at 0x140.
		if (end > next->first || (touching && end == next->first))
		{
			AppendTail(current->second, end, next->first, next->second);
			vertices.erase(next);
		}
		else
			current = next;
	}
}
}  // namespace

// Combinations not listed fall back to Rgba16; for example, fmt 3 with siz 2 gives Ia16, but fmt 3
// with siz 3 gives Rgba16.
TextureType ZDisplayList::TextureTypeFromFormat(int32_t fmt, int32_t siz)
{
	switch (fmt)
	{
	case 0:  // RGBA
		return siz == 3 ? TextureType::Rgba32 : TextureType::Rgba16;
	case 2:  // CI
		// In legacy mode every color-indexed load is treated as 8-bit whatever its siz.
		if (Globals::singleton->legacyDListMode)
			return TextureType::Ci8;
		if (siz == 0)
			return TextureType::Ci4;
		return siz == 1 ? TextureType::Ci8 : TextureType::Rgba16;
	case 3:  // IA
		if (siz == 0)
			return TextureType::Ia4;
		if (siz == 1)
			return TextureType::Ia8;
		return siz == 2 ? TextureType::Ia16 : TextureType::Rgba16;
	case 4:  // I
		if (siz == 0)
			return TextureType::I4;
		return siz == 1 || siz == 2 ? TextureType::I8 : TextureType::Rgba16;
	default:
		return TextureType::Rgba16;
	}
}

// Order matters. Disassembly fills `vertices` and `references`, overlapping lists are merged
// before being declared inline, and the list's own declaration then takes the references. Only
// after that are the arrays redeclared as includes named under prefix.
void ZDisplayList::DeclareReferences(const std::string& prefix)
{
	const std::string text = Globals::singleton->legacyDListMode ? PrintLegacy(prefix)
	                                                             : DisassembleCommands(prefix);

	MergeOverlappingVertexLists();
	DeclareVertexArrays();

	DeclarationRecord* record = AddOwnDeclaration("", text);
	if (record != nullptr)
		record->references = references;

	MergeOverlappingVertexLists();
	if (parent != nullptr)
		NameVertexArrays(prefix);
}

// One Vtx array per non-empty list at its offset, 16 bytes per vertex, one tab-indented vertex per
// line; alignment and default name come from the first vertex.
void ZDisplayList::DeclareVertexArrays()
{
	if (parent == nullptr)
		return;
	for (auto& [offset, list] : vertices)
	{
		if (list.empty())
			continue;
		std::string body;
		for (ZVtx& vtx : list)
		{
			body += '\t';
			body += vtx.RenderBody();
			body += ",\n";
		}
		DeclarationRecord* record = parent->AddArrayDeclaration(
			offset, list.front().DeclAlignment(), 16 * list.size(), "Vtx",
			list.front().MakeDefaultName(name), list.size(), body);
		if (record != nullptr)
			record->writeIncludeFile = true;
	}
}

// Uses the name of a resource already at the offset, or else prefix plus the six-digit hex offset:
// prefix gFoo at 0x1230 gives gFooVtx_001230, included from outputPath/gFooVtx_001230.vtx.inc.
// Called only when parent is set.
void ZDisplayList::NameVertexArrays(const std::string& prefix)
{
	for (const auto& [offset, list] : vertices)
	{
		ZResource* found = parent->FindResource(offset);
		// A nameless resource at the offset cannot name the array.
		std::string arrayName = found != nullptr && !found->GetName().empty()
		                            ? found->GetName()
		                            : FormatString("%sVtx_%06X", prefix.c_str(), offset);
		std::string includePath = FormatString(
			"%s.%s.inc", (Globals::singleton->outputPath / arrayName).string().c_str(), "vtx");
		DeclarationRecord* record = parent->AddIncludeArrayDeclaration(
			offset, includePath, 16 * list.size(), "Vtx", arrayName, list.size());
		if (record != nullptr)
			record->writeIncludeFile = true;
	}
}

std::string ZDisplayList::DisassembleCommands([[maybe_unused]] const std::string& prefix)
{
	LineWrapper wrapper(4, 4, 120);

	// Lists are measured within their file's data, so this never clips a real one.
	const uint64_t byteCount = static_cast<uint64_t>(instructions.size()) * 8;
	GfxDisasmReadFromBuffer(instructions.data(),
	                        static_cast<int>(std::min<uint64_t>(byteCount, INT_MAX & ~7)));
	GfxDisasmSetByteOrder(GfxByteOrder::Little, 8);
	// Handlers must be set before the run; each one writes its operand text through
	// GfxDisasmEmitText into the wrapper's output.
	GfxDisasmSetMacroHandler(OnMacro);
	GfxDisasmSetVertexHandler(OnVertex);
	GfxDisasmSetTextureImageHandler(OnTextureImage);
	GfxDisasmSetPaletteHandler(OnPalette);
	GfxDisasmSetDisplayListHandler(OnDisplayList);
	GfxDisasmSetMatrixHandler(OnMatrix);
	GfxDisasmSetOutputFn(wrapper.InstallAsThreadSink());
	GfxDisasmEnableOption(GfxDisasmOption::DecimalColors);
	// F3DEX lists go through the same description.
	GfxDisasmSetMicrocode(&F3dex2Microcode);
	GfxDisasmSetUserData(this);

	GfxDisasmRun();

	std::string text = wrapper.FinishText();
	// Joins vertex loads that meet end to end; DeclareReferences later merges only overlapping
	// ones.
	MergeVertexLists();
	return text;
}

// Prints each macro tab-indented and comma-terminated. On triangle macros it also pairs a
// color-indexed texture that still lacks a palette with the last palette loaded; if no palette was
// loaded, the texture stays unpaired.
int ZDisplayList::OnMacro()
{
	ZDisplayList& self = CurrentList();
	GfxDisasmEmitText("\t");
	GfxDisasmDefaultMacroHandler();
	GfxDisasmEmitText(",");

	const GfxMacroId id = GfxDisasmCurrentMacroId();
	if ((id == GfxMacroId::SP1Triangle || id == GfxMacroId::SP2Triangles) &&
	    self.lastTexture != nullptr && self.lastTexture->IsColorIndexed() &&
	    !self.lastTexture->HasPaletteAttached())
	{
		if (Globals::singleton->verboseLevel >= 2)
		{
			if (self.lastTlut != nullptr)
				std::printf("CI texture '%s' (0x%X), TLUT: '%s' (0x%X)\n",
				            self.lastTexture->GetName().c_str(),
				            self.lastTexture->GetRawDataIndex(), self.lastTlut->GetName().c_str(),
				            self.lastTlut->GetRawDataIndex());
			else
				std::printf("CI texture '%s' (0x%X), TLUT: null\n",
				            self.lastTexture->GetName().c_str(),
				            self.lastTexture->GetRawDataIndex());
		}
		if (self.lastTlut != nullptr)
			self.lastTexture->AttachPalette(self.lastTlut);
	}

	// Branch and end macros close the list, so no newline follows them.
	if (id != GfxMacroId::SPBranchList && id != GfxMacroId::SPEndDisplayList)
		GfxDisasmEmitText("\n");
	return 0;
}

// If the pointer doesn't resolve to a known name, an address in this file's segment gets a
// sub-list made in this file, and any other segment only raises a warning.
int ZDisplayList::OnDisplayList(uint32_t address)
{
	ZDisplayList& self = CurrentList();
	ZFile* file = self.parent;
	std::string name;
	if (!Globals::singleton->NamePointer(address, file, "Gfx", name, file->workerId, false))
	{
		if (GetSegmentNumber(address) == file->segment)
		{
			// A second call to the same target (or a second run) names the list made first.
			const uint32_t offset = Seg2Filespace(address, file->baseAddress);
			name = self.MakeSubList(offset, file->GetInputFileName())->GetName();
		}
		else
			Globals::singleton->WarnHardcodedPointer(address, file, &self, self.rawDataIndex);
	}
	GfxDisasmEmitText(name.c_str());
	return 1;
}

// A new ZMtx is extracted, declared and kept in `matrices` only when nothing is declared at the
// offset yet. Its name is emitted with a leading & so the command gets an address.
int ZDisplayList::OnMatrix(uint32_t address)
{
	ZDisplayList& self = CurrentList();
	ZFile* file = self.parent;
	std::string name;
	if (!Globals::singleton->NamePointer(address, file, "Mtx", name, file->workerId, false))
	{
		if (GetSegmentNumber(address) == file->segment)
		{
			const uint32_t offset = Seg2Filespace(address, file->baseAddress);
			if (file->FindDeclaration(offset) == nullptr)
			{
				ZMtx mtx(file);
				mtx.ExtractAtOffset(offset);
				mtx.SetName(mtx.MakeDefaultName(self.name));
				mtx.AddOwnDeclaration(self.name, "");
				mtx.EmitSource(self.name);
				name = "&" + mtx.GetName();
				self.matrices.push_back(std::move(mtx));
			}
		}
		else
			Globals::singleton->WarnHardcodedPointer(address, file, &self, self.rawDataIndex);
	}
	GfxDisasmEmitText(name.c_str());
	return 1;
}

int ZDisplayList::OnPalette(uint32_t address, [[maybe_unused]] int paletteIndex, int colorCount)
{
	ZDisplayList& self = CurrentList();
	ZFile* file = self.parent;
	// Palettes are registered as square images: 256 colors give 16x16 and 16 colors give 4x4. Fmt
	// 0 with siz 2 maps to Rgba16 in TextureTypeFromFormat.
	const int32_t side = colorCount > 0 ? static_cast<int32_t>(std::sqrt(colorCount)) : 0;
	self.lastTexWidth = side;
	self.lastTexHeight = side;
	self.lastTexAddr = Seg2Filespace(address, file->baseAddress);
	self.lastTexSegAddr = address;
	self.lastTexSiz = 2;
	self.lastTexFmt = 0;
	self.lastTexLoaded = true;
	self.lastTexIsPalette = true;
	self.MakeTextureIfLoaded();

	GfxDisasmEmitText(Globals::singleton->NamePointerText(address, file, "").c_str());
	return 1;
}

int ZDisplayList::OnTextureImage(uint32_t address, int fmt, int siz, int width, int height,
                                 [[maybe_unused]] int paletteIndex)
{
	ZDisplayList& self = CurrentList();
	ZFile* file = self.parent;
	self.lastTexWidth = width;
	self.lastTexHeight = height;
	self.lastTexAddr = Seg2Filespace(address, file->baseAddress);
	self.lastTexSegAddr = address;
	self.lastTexFmt = fmt;
	self.lastTexSiz = siz;
	self.lastTexLoaded = true;
	self.lastTexIsPalette = false;
	self.MakeTextureIfLoaded();

	GfxDisasmEmitText(Globals::singleton->NamePointerText(address, file, "").c_str());
	return 1;
}

// Vertices are read only for addresses in this file's segment, but every address, whatever its
// segment, is added to `references`.
int ZDisplayList::OnVertex(uint32_t address, int count)
{
	ZDisplayList& self = CurrentList();
	ZFile* file = self.parent;
	const uint32_t offset = Seg2Filespace(address, file->baseAddress);

	if (GetSegmentNumber(address) == file->segment)
	{
		int64_t vertexCount = count > 0 ? count : 0;
		// Stop where the next declared thing starts; never read inside one.
		const uint64_t after = offset + 16 * static_cast<uint64_t>(vertexCount);
		// For example, offset 0x200 with count 8 gives after = 0x280. If a declaration starting at
		// 0x260 contains 0x280, the count shrinks to (0x260-0x200)/16 = 6.
		const DeclarationRecord* next =
			after <= UINT32_MAX ? file->FindDeclarationContaining(static_cast<uint32_t>(after))
			                    : nullptr;
		if (next != nullptr)
		{
			const int64_t distance = static_cast<int64_t>(next->address) - offset;
			vertexCount = distance > 0 ? distance / 16 : 0;
		}
		if (file->FindDeclarationContaining(offset) != nullptr)
			vertexCount = 0;

		if (vertexCount > 0)
		{
			RequireDataRange(file->GetFileBytes(), offset, 16 * static_cast<uint64_t>(vertexCount));
			std::vector<ZVtx> list;
			list.reserve(static_cast<size_t>(vertexCount));
			for (int64_t i = 0; i < vertexCount; i++)
				list.emplace_back(file).ExtractAtOffset(offset + static_cast<uint32_t>(i) * 16);
			// This list's sun texture coordinates are stored at twice their size.
			if (self.name == "gSunDL")
			{
				for (ZVtx& vtx : list)
				{
					// For example, texT 320 gives (10 - 1) / 2 = 4 under integer division, stored
					// back as 128.
					const int32_t t = ((vtx.texT >> 5) - 1) / 2;
					vtx.texT = static_cast<int16_t>(t * 32);
				}
			}
			auto existing = self.vertices.find(offset);
			// When the same offset is loaded again, the longer of the two lists is kept.
			if (existing == self.vertices.end() || existing->second.size() < list.size())
				self.vertices[offset] = std::move(list);
		}
	}

	self.references.push_back(address);
	return 1;
}

// On success the load state is cleared, so the same image is not registered again until another
// load sets lastTexLoaded.
void ZDisplayList::MakeTextureIfLoaded()
{
	if (MakeTexture(lastTexWidth, lastTexHeight, lastTexAddr, lastTexSegAddr, lastTexFmt,
	                lastTexSiz, lastTexLoaded, lastTexIsPalette))
	{
		lastTexAddr = 0;
		lastTexLoaded = false;
		lastTexIsPalette = false;
	}
}

// Returns true once a texture is registered at the offset in the file that owns the segment. The
// matching lastTexture or lastTlut is cleared first, so any failure leaves it null and later
// triangle macros attach nothing.
bool ZDisplayList::MakeTexture(int32_t width, int32_t height, uint32_t offset,
                               uint32_t segmentedAddress, int32_t fmt, int32_t siz, bool loaded,
                               bool palette)
{
	const int32_t segment = static_cast<int32_t>(GetSegmentNumber(segmentedAddress));
	if (palette)
		lastTlut = nullptr;
	else
		lastTexture = nullptr;

	if (Globals::singleton->verboseLevel >= 2)
		std::printf("TextureGenCheck seg=%i width=%i height=%i ispal=%i addr=0x%06X\n", segment,
		            width, height, palette ? 1 : 0, offset);

	// Rejects loads with no parent, a zero address, a non-positive size, nothing loaded, or a
	// segment not registered for this worker.
	if (parent == nullptr || (segmentedAddress == 0 && offset == 0) || width <= 0 || height <= 0 ||
	    !loaded || !Globals::singleton->IsSegmentRegistered(segment, parent->workerId))
		return false;

	ZFile* target = nullptr;
	if (static_cast<int32_t>(parent->segment) == segment)
		target = parent;
	else
	{
		auto fileMap = Globals::singleton->CopySegmentFileMap(parent->workerId);
		// Among another segment's files, the last one that is not external wins.
		for (ZFile* file : fileMap[segment])
		{
			if (!file->isExternalFile)
				target = file;
		}
	}
	if (target == nullptr || !target->ContainsOffset(offset))
		return false;

	ZTexture* texture = target->FindTexture(offset);
	if (texture != nullptr)
		texture->isPalette = palette;
	else
	{
		// Another kind of resource already lies there: leave it alone.
		if (target->FindResource(offset) != nullptr)
			return false;
		auto made = std::make_unique<ZTexture>(target);
		made->InitFromFileData(offset, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
		                       TextureTypeFromFormat(fmt, siz), palette);
		texture = made.get();
		target->AddTexture(offset, std::move(made));
	}

	if (palette)
		lastTlut = texture;
	else
		lastTexture = texture;

	// The texture is declared under this list's name only if nothing is declared at the offset
	// yet.
	if (target->FindDeclaration(offset) == nullptr)
		texture->AddOwnDeclaration(name, "");
	return true;
}

void ZDisplayList::MergeVertexLists()
{
	MergeVertexMap(vertices, true);
}

void ZDisplayList::MergeOverlappingVertexLists()
{
	MergeVertexMap(vertices, false);
}

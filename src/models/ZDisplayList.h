#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ZResource.h"
#include "models/DListCallTargets.h"
#include "resources/TextureType.h"
#include "resources/ZMtx.h"
#include "resources/ZVtx.h"

class ZTexture;

// The microcode whose command set a list is written in.
enum class DListType
{
	F3DEX2 = 0,
	F3DEX = 1,
};

// One display list: a run of 8-byte graphics commands in a file's data, up to
// and including its end (or branch) command.
//
// Made from an XML "DList" element (ExtractWithXML), or by a resource that
// finds a list address in its own data:
//
//     auto list = std::make_unique<ZDisplayList>(file);
//     uint32_t length = ZDisplayList::GetDListLength(file->GetFileBytes(), offset,
//                                                    ZDisplayList::TypeForCurrentTitle());
//     list->ExtractWithLength(offset, length);
//     list->SetName(...);                       // optional; a default name is set
//     file->AddResource(std::move(list));        // the file owns it from here
//
// Its DeclareReferences renders the commands, declares the vertex arrays,
// textures, palettes and matrices they use, makes sub-lists for undeclared
// call targets, and then declares the list itself with that text.
class ZDisplayList : public ZResource
{
public:
	// Each command read big-endian as one value: the high half is its first word.
	// A view: a list made for a call shares the commands of the list that made it.
	std::span<const uint64_t> instructions;

	// The most recent texture or palette load (the legacy printer feeds these too).
	int32_t lastTexWidth = 0;
	int32_t lastTexHeight = 0;
	uint32_t lastTexAddr = 0;  // file offset; 0 again once a texture was made
	uint32_t lastTexSegAddr = 0;
	int32_t lastTexFmt = 0;
	int32_t lastTexSiz = 2;
	int32_t lastTexSizTest = 2;
	int32_t lastCISiz = 0;
	bool lastTexLoaded = false;
	bool lastTexIsPalette = false;

	DListType dListType = DListType::F3DEX2;

	// Vertex lists loaded from the list's own segment, by file offset.
	std::map<uint32_t, std::vector<ZVtx>> vertices;
	// Lists made for undeclared call targets; owned here, never by the file.
	std::vector<std::unique_ptr<ZDisplayList>> subLists;
	// Not owned: they belong to the file they were found or made in.
	ZTexture* lastTexture = nullptr;
	ZTexture* lastTlut = nullptr;
	// Segmented address of every vertex load, in command order.
	std::vector<uint32_t> references;
	// Copies of the matrices made for undeclared matrix addresses.
	std::vector<ZMtx> matrices;
	size_t instructionCount = 0;

	explicit ZDisplayList(ZFile* nParent);
	~ZDisplayList() override;
	ZDisplayList(const ZDisplayList&) = delete;
	ZDisplayList& operator=(const ZDisplayList&) = delete;

	void ExtractWithXML(tinyxml2::XMLElement* reader, uint32_t nRawDataIndex) override;
	void ParseRawData() override;
	void DeclareReferences(const std::string& prefix) override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	std::string ExternalFileSuffix() const override;
	size_t RawSize() const override;
	DeclAlign DeclAlignment() const override;

	// Byte length of the list starting at the offset, its ending command
	// included. Running off the data's end ends the run.
	static uint32_t GetDListLength(const std::vector<uint8_t>& rawData, uint32_t rawDataIndex,
	                               DListType dListType);
	// F3DEX for the early edition of title A, else F3DEX2, read now.
	static DListType TypeForCurrentTitle();

	// Scans for the end of the list that starts at the offset as
	// GetDListLength does, but stops early at `stopAt`, a position known to
	// lie inside a measured list in step with it. Returns the position of the
	// ending command, or `stopAt`.
	static uint64_t ScanToListEnd(const std::vector<uint8_t>& rawData, uint32_t rawDataIndex,
	                              DListType dListType, uint64_t stopAt);

	// For lists no XML element names: sets the offset and the default name
	// (file name, "DL_", offset) and reads `length` bytes of commands. No
	// declaration and no hash.
	void ExtractWithLength(uint32_t nRawDataIndex, uint32_t length);

	// Commands given as they are, not read from the file.
	void SetInstructions(std::vector<uint64_t> commands);

	// The list for a call to an undeclared target of the list's own file,
	// made once per target offset and named `namePrefix`, "DL_" and the
	// offset. It is measured with this list's microcode, shares the commands
	// already read, and is held here, not by the file.
	ZDisplayList* MakeSubList(uint32_t offset, const std::string& namePrefix);

	// The list's text from the display-list disassembler; collects what the
	// commands point at along the way.
	std::string DisassembleCommands(const std::string& prefix);
	// The list's text from the legacy printer ("-ulzdl 1").
	std::string PrintLegacy(const std::string& prefix);

	// Makes (or finds) the texture or palette of the last load when enough is
	// known about it; also used by the legacy printer.
	void MakeTextureIfLoaded();
	bool MakeTexture(int32_t width, int32_t height, uint32_t offset, uint32_t segmentedAddress,
	                 int32_t fmt, int32_t siz, bool loaded, bool palette);
	// Joins vertex lists that overlap or touch into the first of them.
	void MergeVertexLists();

	// The texture format of a load's G_IM_FMT and G_IM_SIZ values.
	static TextureType TextureTypeFromFormat(int32_t fmt, int32_t siz);

	// Disassembler callbacks; they find their list through the thread's user data.
	static int OnMacro();
	static int OnDisplayList(uint32_t address);
	static int OnMatrix(uint32_t address);
	static int OnPalette(uint32_t address, int paletteIndex, int colorCount);
	static int OnTextureImage(uint32_t address, int fmt, int siz, int width, int height,
	                          int paletteIndex);
	static int OnVertex(uint32_t address, int count);

private:
	// Holds the commands `instructions` views.
	std::shared_ptr<const DListCommandBuffer> commandBuffer;
	// The commands came from the file at the list's offset (not set by hand).
	bool commandsFromFile = false;
	// Where the called lists start and end; shared with the sub-lists that use
	// the same microcode, so that their own calls reuse what is known.
	std::shared_ptr<DListCallTargets> callTargets;
	std::unordered_map<uint32_t, ZDisplayList*> subListsByOffset;

	// A sub-list's commands, measured and read through its caller's targets.
	void ExtractCallTarget(uint32_t offset, const std::shared_ptr<DListCallTargets>& targets);

	// Joins only lists that strictly overlap (the legacy printer's only merge).
	void MergeOverlappingVertexLists();
	void DeclareVertexArrays();
	void NameVertexArrays(const std::string& prefix);
};

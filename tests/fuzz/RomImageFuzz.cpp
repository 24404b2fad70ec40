// The ROM image reader over any image: byte order, version word, file table
// and the Yaz0-compressed files and multi-block archives it names, read with
// the file names of the seed images (tests/fuzz/make_corpus.py) under every
// version's list file.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/RomImage.h"

namespace
{
constexpr int kListedFiles = 24;
const char* const kListFiles[] = {"ntsc_kav.txt", "ntsc_12_kav.txt", "pal_kav.txt", "gamecube.txt",
                                  "gamecube_pal.txt", "dbg.txt", "ique.txt", "vq.txt", "vq_gc.txt",
                                  "vq_gc_jp.txt"};

const std::filesystem::path& ListFolder()
{
	static const std::filesystem::path folder = [] {
		std::string names;
		for (int i = 0; i < kListedFiles; i++)
			names += "file" + std::to_string(i) + "\n";
		const std::filesystem::path lists = fuzz::ScratchFolder() / "lists";
		for (const char* list : kListFiles)
			fuzz::WriteFile(lists / list, {reinterpret_cast<const uint8_t*>(names.data()), names.size()});
		return lists;
	}();
	return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::filesystem::path image = fuzz::ScratchFolder() / "image";
	fuzz::WriteFile(image, {data, size});
	// Title B decodes the uncompressed multi-block archives, title A keeps them.
	for (bool multiBlock : {true, false})
		fuzz::EndsLikeARun([&] { RomImage rom(image, ListFolder(), multiBlock); });
	return 0;
}

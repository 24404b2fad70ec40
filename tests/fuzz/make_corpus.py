"""Writes the seed corpus of every fuzz target into tests/fuzz/corpus/TARGET/,
from the end-to-end generators of tests/e2e, so that each target starts
from valid data laid out as its fixed XML description expects.

    python3 tests/fuzz/make_corpus.py

An input that stands for several ROM files joins them with SEPARATOR (the
targets cut it there, fuzz::kFileSeparator). The folders are written anew;
the seeds are deterministic. Standard library only."""

import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import animgen  # noqa: E402
import audiogen  # noqa: E402
import collisiongen  # noqa: E402
import cutscenegen  # noqa: E402
import pathgen  # noqa: E402
import samplegen  # noqa: E402
import skelgen  # noqa: E402
import test_legacy_dlist  # noqa: E402
import test_textures  # noqa: E402
import texanimgen  # noqa: E402
import textgen  # noqa: E402

SEPARATOR = b"%%next-file%%"


def files(*parts):
    return SEPARATOR.join(parts)


def words(pairs):
    return b"".join(struct.pack(">II", hi, lo) for hi, lo in pairs)


def yaz0_archive(blocks):
    """Separately compressed blocks behind a table: the table's length, then
    each further block's offset from the table's end."""
    encoded = [samplegen.yaz0_encode(b) for b in blocks]
    table_length = 4 * len(encoded)
    offsets, at = [], 0
    for e in encoded:
        offsets.append(at)
        at += len(e) + (-len(e) % 4)
    table = struct.pack(">I", table_length) + b"".join(struct.pack(">I", o) for o in offsets[1:])
    return table + b"".join(e + bytes(-len(e) % 4) for e in encoded)


def yaz0_seeds():
    return {
        "stream": samplegen.yaz0_encode(samplegen.pattern_bytes(5, 0x300)),
        "repeats": samplegen.yaz0_encode(b"abc" * 200 + bytes(300)),
        "archive": yaz0_archive([samplegen.pattern_bytes(6, 0x100), bytes(0x80)]),
    }


# The files RomImageFuzz lists under every version's list file.
ROM_FILES = [f"file{i}" for i in range(24)]
ARCHIVE_POSITION = 15


def rom_seed(version, order, multi_block_archive=False):
    sample = samplegen.Sample(version)
    for i, name in enumerate(ROM_FILES):
        data = samplegen.pattern_bytes(i, 0x20 + 8 * i)
        sample.add_file(name, data, compressed=i % 3 == 0, present=i != 5)
    if not multi_block_archive:
        return sample.rom_image(order)
    # An archive of blocks stored uncompressed at a multi-block position.
    sample.files[ARCHIVE_POSITION].data = yaz0_archive([samplegen.pattern_bytes(9, 0x40), bytes(0x20)])
    kept = samplegen.MULTI_BLOCK_POSITIONS
    samplegen.MULTI_BLOCK_POSITIONS = kept - {ARCHIVE_POSITION}
    try:
        return sample.rom_image(order)
    finally:
        samplegen.MULTI_BLOCK_POSITIONS = kept


def rom_image_seeds():
    return {
        "ntsc-z64": rom_seed(0xEC7011B7, "z64"),
        "ntsc-v64-archive": rom_seed(0xEC7011B7, "v64", multi_block_archive=True),
        "pal-n64": rom_seed(0x1D4136F3, "n64"),
    }


def every_opcode():
    """One command of each opcode, its low word a segmented address."""
    return [((op << 24) | (op * 0x10101 & 0xFFFFFF), 0x06000040 + 8 * op) for op in range(256)]


def gfxdis_seeds():
    # First byte: settings (0x60 word size 8, big-endian; see GfxDisFuzz.cpp).
    return {
        "sample-lists": bytes([0x61]) + words(samplegen.DLIST_MAIN + samplegen.DLIST_SUB),
        "ci-load-claimed": bytes([0xE0]) + words(test_legacy_dlist.CI_LIST),
        "every-opcode": bytes([0x66]) + words(every_opcode()),
    }


# DisplayListFuzz: lists at 0xC0 (called) and 0xD0 of object_dlist.
def rich_dlist_file():
    """The sample's vertices and texture, a called list at 0xC0 and a list
    at 0xD0 that loads a palette and a colour-indexed texture, a matrix, and
    branches, ends with the matrix behind it."""
    data = bytearray(samplegen.dlist_file_bytes()[:0xD0])
    data[0xC0:0xD0] = words([(0xE7000000, 0), (0xDF000000, 0)])
    main = test_legacy_dlist.CI_LIST[:-1] + [
        (0xFD100000, 0x06000040), (0xE8000000, 0), (0xF0000000, 0x0703C000),  # palette load
        (0xDA380003, 0x06000000 + 0xD0 + 8 * 24),  # the matrix behind the list
        (0x01004008, 0x06000000), (0x05000204, 0), (0x07000204, 0x00000406),
        (0xE4400040, 0x00100010), (0xE1000000, 0x00010001), (0xF1000000, 0x00080008),
        (0xD9FFFFFF, 0x00200000), (0xE3001001, 0x00008000), (0xE2001E01, 0), (0xFC127E03, 0xFFFFF9FC),
        (0xDE000000, 0x060000C0), (0xDE010000, 0x060000C0), (0xDF000000, 0),
    ]
    data += words(main)
    data += struct.pack(">16i", 65536, 0, 0, 0, 0, 65536, 0, 0, 0, 0, 65536, 0, 1, 2, 3, 65536)
    return bytes(data)


def dlist_seeds():
    return {"sample": samplegen.dlist_file_bytes(), "rich": rich_dlist_file()}


def skeleton_seeds():
    return {"sample": files(skelgen.file_bytes(), animgen.AnimFile().data, animgen.KeyFrameFile().data)}


def image_room(single):
    """SceneFuzz's spot01_room_2: an image shape with one background entry
    (single) or a list of two, its display-list entry naming a list that
    only ends, and the JPEG behind them."""
    data = bytearray(0x80)
    data[0:16] = samplegen.room_command(0x0A, 0, 0x03000010) + samplegen.room_command(0x14, 0, 0)
    jpeg = 0x80
    if single:
        struct.pack_into(">BBxxI", data, 0x10, 1, 1, 0x03000030)
        struct.pack_into(">IIIHHBBHH", data, 0x18, 0x03000000 | jpeg, 0, 0, 320, 240, 0, 0, 0, 0)
    else:
        struct.pack_into(">BBxxIBxxxI", data, 0x10, 1, 2, 0x03000030, 2, 0x03000048)
        for e in range(2):
            struct.pack_into(">HBxIIIHHBBHH2x", data, 0x48 + 28 * e, 0x82, e, 0x03000000 | jpeg, 0, 0, 320, 240,
                             0, 0, 0, 0)
    struct.pack_into(">II", data, 0x30, 0x03000038, 0)
    data[0x38:0x40] = words([(0xDF000000, 0)])
    return bytes(data[:jpeg] + samplegen.jpeg_bytes(0x40))


def scene_seeds():
    scene, room0, room1 = samplegen.scene_file_bytes(), samplegen.room_file_bytes(), samplegen.room1_file_bytes()
    return {"single-image": files(scene, room0, room1, image_room(True)),
            "image-list": files(scene, room0, room1, image_room(False))}


def collision_seeds():
    return {"sample": collisiongen.object_file_bytes()}


def cutscene_seed(commands, title_a):
    raw, _ = cutscenegen.cutscene(commands, 0x4B0, title_a=title_a)
    return bytes(0x10) + raw


def path_seeds():
    return {"sample": files(pathgen.kav_file_bytes(), pathgen.vq_file_bytes())}


def audio_seeds():
    audio = audiogen.build_audio()
    return {"sample": files(*(audio.files[name] for name in ("code", "Audiobank", "Audioseq", "Audiotable")))}


# TextFuzz: each table's entries at 0x100 x its position in "code".
def text_seeds():
    tables = textgen.all_tables()
    code = bytearray(0x100 * len(tables))
    for i, table in enumerate(tables):
        chunk = table.code_chunk()
        code[0x100 * i:0x100 * i + len(chunk)] = chunk
    return {"sample": files(bytes(code), *(t.data for t in tables))}


def png_seeds():
    png = test_textures.png
    return {
        "rgba": png(4, 4, 6, list(range(64))),
        "rgb": png(3, 2, 2, list(range(18))),
        "grey": png(8, 2, 0, list(range(0, 256, 16))),
        "grey-alpha-16bit": png(2, 2, 4, [0, 0xFFFF, 0x1234, 0x8000, 7, 9, 0xFFFF, 0], bit_depth=16),
        "palette": png(4, 4, 3, [i % 4 for i in range(16)], palette=list(range(12)) + [0] * 756),
    }


def jpeg_seeds():
    wrong_version = bytearray(samplegen.jpeg_bytes(0x60))
    wrong_version[12] = 2
    return {"layout": samplegen.jpeg_bytes(0x80), "wrong-version": bytes(wrong_version)}


TARGETS = {
    "Yaz0": yaz0_seeds,
    "RomImage": rom_image_seeds,
    "GfxDis": gfxdis_seeds,
    "DisplayList": dlist_seeds,
    "Skeleton": skeleton_seeds,
    "Scene": scene_seeds,
    "Collision": collision_seeds,
    "Cutscene": lambda: {"title-a": cutscene_seed(cutscenegen.sample_kav(), True),
                         "title-b": cutscene_seed(cutscenegen.sample_vq(), False)},
    "Path": path_seeds,
    "TextureAnimation": lambda: {"sample": texanimgen.file_bytes()},
    "Audio": audio_seeds,
    "Text": text_seeds,
    "Texture": lambda: {"sample": samplegen.pattern_bytes(11, 0x600)},
    "Png": png_seeds,
    "Jpeg": jpeg_seeds,
}


def main():
    for target, seeds in TARGETS.items():
        folder = os.path.join(HERE, "corpus", target)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, data in seeds().items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())

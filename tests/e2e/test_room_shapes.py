"""Room shapes through `vorpex ed`: the display lists a shape points at and
the backgrounds of image shapes become archive files of their own, named
after the room (lists) and the file (backgrounds), in both builds; damaged
shapes end the run."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, scratch_dir

ROOM_FILE = "spot01_room_1"
ROOM = "gShapeRoom"
HEADER = f"scenes/overworld/spot01/{ROOM_FILE}.h"
SCREEN = 320 * 240 * 2
END_LIST = [(0xDF000000, 0)]
TWO_COMMAND_LIST = [(0xE7000000, 0), (0xDF000000, 0)]


def path(build, name):
    return f"scenes/{'nonyk' if build == 'vq' else 'shared'}/spot01/{name}"


def cmd(cid, word):
    return samplegen.room_command(cid, 0, word)


def put_lists(data, lists):
    for offset, words in lists.items():
        data[offset:offset + 8 * len(words)] = b"".join(struct.pack(">II", *w) for w in words)


def jpeg_at(data, offset, length=0x40):
    data[offset:offset + length] = samplegen.jpeg_bytes(length)


def shape_sample(data, game="VQ"):
    """One room at 0 of a file in segment 3 over the given bytes."""
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    sample.add_file(ROOM_FILE, bytes(data))
    sample.add_xml("scenes/overworld/spot01.xml", samplegen.file_element(
        ROOM_FILE, game, 3, [f'<Room Name="{ROOM}" Offset="0x0"/>']))
    return sample


def background_body(data, offset):
    """A QBGI body: the screen-buffer size, then the file from the image on,
    padded with zeros to that size."""
    rest = bytes(data[offset:])
    return struct.pack("<I", SCREEN) + rest + bytes(SCREEN - len(rest))


class RoomShapesTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=None):
        sample.write(self.dir)
        return subprocess.run([exe or VORPEX, *ED_ARGS], capture_output=True, text=True,
                              cwd=self.dir, timeout=120)

    def read_entries(self, archive, paths):
        with zipfile.ZipFile(os.path.join(self.dir, archive)) as bzx:
            names = set(bzx.namelist())
            for p in paths:
                self.assertIn(p, names)
            return {p: bzx.read(p) for p in paths}

    def assertResource(self, blob, code, body, what):
        self.assertEqual(blob[4:8], code[::-1], what)
        self.assertEqual(blob[64:], body, what)

    def test_cullable_and_normal_shapes_export_their_lists_in_both_builds(self):
        # Type 2: 16-byte entries with a sphere; type 0: 8-byte entries. The
        # entry range's segment is dropped; one entry names no first list.
        for shape_type, entry in ((2, ">4hII"), (0, ">II")):
            data = bytearray(0xA0)
            data[0:16] = cmd(0x0A, 0x03000010) + cmd(0x14, 0)
            size = struct.calcsize(entry)
            struct.pack_into(">BBxxII", data, 0x10, shape_type, 2, 0x07000020, 0x07000020 + 2 * size)
            sphere = (-100, 200, -300, 400) if shape_type == 2 else ()
            struct.pack_into(entry, data, 0x20, *sphere, 0x03000060, 0x03000070)
            struct.pack_into(entry, data, 0x20 + size, *sphere, 0, 0x03000060)
            put_lists(data, {0x60: TWO_COMMAND_LIST, 0x70: END_LIST})
            sample = shape_sample(data)
            for exe, archive, build in ((VORPEX, "vq.bzx", "vq"), (VORPEX_KAV, "kav.bzx", "kav")):
                with self.subTest(shape_type=shape_type, build=build):
                    result = self.run_ed(sample, exe)
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertNotIn("not-implemented", result.stderr)
                    lists = {f"{ROOM}DL_000060": TWO_COMMAND_LIST, f"{ROOM}DL_000070": END_LIST}
                    blobs = self.read_entries(archive, [path(build, n) for n in lists])
                    for name, words in lists.items():
                        # A list's body hashes its own path in the build's archive.
                        body = samplegen.dlist_body(path(build, name), *words)
                        self.assertResource(blobs[path(build, name)], b"QDLT", body, name)
            with open(os.path.join(self.dir, HEADER)) as f:
                text = f.read()
            self.assertIn(f'#define d{ROOM}DL_000060 "__BRX__{path("vq", f"{ROOM}DL_000060")}"\n', text)

    def test_image_shapes_export_their_backgrounds(self):
        # Format 1: one image entry behind the header; format 2: a list of
        # 28-byte entries. Backgrounds are named after the file.
        single = bytearray(0x180)
        single[0:16] = cmd(0x0A, 0x03000010) + cmd(0x14, 0)
        struct.pack_into(">BBxxI", single, 0x10, 1, 1, 0x03000040)
        struct.pack_into(">IIIHHBBH", single, 0x18, 0x03000100, 1, 2, 320, 240, 2, 3, 0)
        struct.pack_into(">II", single, 0x40, 0x03000060, 0)
        put_lists(single, {0x60: END_LIST})
        jpeg_at(single, 0x100)

        def multi_shape(sources):
            data = bytearray(0x200)
            data[0:16] = cmd(0x0A, 0x03000010) + cmd(0x14, 0)
            struct.pack_into(">BBxxIBxxxI", data, 0x10, 1, 2, 0x03000040, len(sources), 0x03000080)
            struct.pack_into(">II", data, 0x40, 0x03000060, 0x03000068)
            put_lists(data, {0x60: END_LIST, 0x68: END_LIST})
            for i, source in enumerate(sources):
                struct.pack_into(">HBxIIIHHBBHH", data, 0x80 + 28 * i, i, i, 0x03000000 | source,
                                 0, 0, 320, 240, 2, 3, 0, 0)
                jpeg_at(data, source)
            return data

        multi = multi_shape([0x100, 0x140, 0x180])
        # Entries showing one picture, with another between them: one file each.
        shared = multi_shape([0x100, 0x140, 0x100, 0x100])

        for label, data, images in (("single", single, [0x100]), ("multi", multi, [0x100, 0x140, 0x180]),
                                    ("shared", shared, [0x100, 0x140])):
            with self.subTest(shape=label):
                remove_archives(self.dir)
                result = self.run_ed(shape_sample(data))
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                names = {f"{ROOM_FILE}Background_{o:06X}": o for o in images}
                blobs = self.read_entries("vq.bzx", [path("vq", n) for n in names])
                for name, offset in names.items():
                    self.assertResource(blobs[path("vq", name)], b"QBGI", background_body(data, offset), name)
                with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
                    found = sorted(n for n in bzx.namelist() if "Background_" in n)
                self.assertEqual(found, sorted(path("vq", n) for n in names))
                self.assertIn(path("vq", f"{ROOM}DL_000060"),
                              zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")).namelist())

    def test_damaged_shapes_end_the_run(self):
        bad_format = bytearray(0x80)
        bad_format[0:16] = cmd(0x0A, 0x03000010) + cmd(0x14, 0)
        struct.pack_into(">BBxxI", bad_format, 0x10, 1, 3, 0)
        past_end = bytearray(0x30)
        past_end[0:16] = cmd(0x0A, 0x03000010) + cmd(0x14, 0)
        struct.pack_into(">BBxxII", past_end, 0x10, 2, 2, 0x03000020, 0x03000040)
        list_past_end = bytearray(0x40)
        list_past_end[0:16] = cmd(0x0A, 0x03000010) + cmd(0x14, 0)
        struct.pack_into(">BBxxII", list_past_end, 0x10, 0, 1, 0x03000020, 0x03000028)
        struct.pack_into(">II", list_past_end, 0x20, 0x03000038, 0)
        list_past_end[0x38] = 0xE7  # no end command before the data ends
        bad_type = bytearray(0x20)
        bad_type[0:16] = cmd(0x0A, 0x03000010) + cmd(0x14, 0)
        bad_type[0x10] = 3
        # The list measurement reports the data's size instead of the file.
        cases = [
            (bad_type, "unknown meshHeaderType: 3", ROOM_FILE),
            (bad_format, "unknown format: 3", ROOM_FILE),
            (past_end, "invalid-extracted-data", ROOM_FILE),
            (list_past_end, "the DisplayList starting at offset 0x38", "Raw data size: 0x40"),
        ]
        for data, message, context in cases:
            with self.subTest(message=message, size=len(data)):
                result = self.run_ed(shape_sample(data))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stderr)
                self.assertIn(context, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))


if __name__ == "__main__":
    unittest.main()

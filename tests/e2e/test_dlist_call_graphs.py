"""Display lists that call each other in long chains or in cycles, reached
from a room shape through `vorpex ed`: every list is written once, and the run
ends in both the disassembler and the legacy printer modes."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import ED_ARGS, VORPEX, scratch_dir

ROOM_FILE = "spot01_room_1"
ROOM = "gShapeRoom"
FIRST_LIST = 0x60


def list_path(offset):
    # The shape's own list is named after the room, the lists it calls after the file.
    owner = ROOM if offset == FIRST_LIST else ROOM_FILE
    return f"scenes/nonyk/spot01/{owner}DL_{offset:06X}"


def room_with_lists(size):
    """A room whose one shape entry draws the list at 0x60 of segment 3."""
    data = bytearray(size)
    data[0:16] = samplegen.room_command(0x0A, 0, 0x03000010) + samplegen.room_command(0x14, 0, 0)
    struct.pack_into(">BBxxII", data, 0x10, 0, 1, 0x03000020, 0x03000028)
    struct.pack_into(">II", data, 0x20, 0x03000000 | FIRST_LIST, 0)
    return data


def call_list(data, offset, target):
    struct.pack_into(">IIII", data, offset, 0xDE000000, 0x03000000 | target, 0xDF000000, 0)


class ListCallGraphTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self, both_builds=False)

    def run_ed(self, data, *extra):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        sample.add_file(ROOM_FILE, bytes(data))
        sample.add_xml("scenes/overworld/spot01.xml", samplegen.file_element(
            ROOM_FILE, "VQ", 3, [f'<Room Name="{ROOM}" Offset="0x0"/>']))
        sample.write(self.dir)
        result = subprocess.run([VORPEX, *ED_ARGS, *extra], capture_output=True, text=True,
                                cwd=self.dir, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout[-2000:] + result.stderr[-2000:])

    def test_a_long_chain_of_calls_writes_every_list(self):
        # Each list calls the next; one stack frame per link would overflow.
        count = 10000
        data = room_with_lists(FIRST_LIST + 16 * count + 8)
        offsets = [FIRST_LIST + 16 * i for i in range(count + 1)]
        for offset, target in zip(offsets, offsets[1:]):
            call_list(data, offset, target)
        struct.pack_into(">II", data, offsets[-1], 0xDF000000, 0)
        self.run_ed(data)
        with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
            names = set(bzx.namelist())
            for offset, target in zip(offsets, offsets[1:]):
                self.assertIn(list_path(offset), names)
                body = samplegen.dlist_body(list_path(offset), (0x31000000, 0),
                                            samplegen.hash_words(list_path(target)), (0xDF000000, 0))
                self.assertEqual(bzx.read(list_path(offset))[64:], body, hex(offset))
            last = offsets[-1]
            self.assertEqual(bzx.read(list_path(last))[64:],
                             samplegen.dlist_body(list_path(last), (0xDF000000, 0)))

    def test_two_lists_calling_each_other_end_the_run_in_both_modes(self):
        data = room_with_lists(0x80)
        call_list(data, 0x60, 0x70)
        call_list(data, 0x70, 0x60)
        for mode in ([], ["-ulzdl", "1"]):
            with self.subTest(mode=mode):
                self.run_ed(data, *mode)
                with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
                    names = set(bzx.namelist())
                    for offset in (0x60, 0x70):
                        self.assertIn(list_path(offset), names)


if __name__ == "__main__":
    unittest.main()

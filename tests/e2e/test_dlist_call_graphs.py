"""Display lists that call each other in long chains, in cycles or into one
run of commands, reached from a room shape through `vorpex ed`: every list is
written once, from its own start to its own end, and the run ends in both the
disassembler and the legacy printer modes."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import ED_ARGS, VORPEX, remove_archives, scratch_dir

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


def list_commands(data, offset):
    """The (hi, lo) commands of the list at the offset, through the first end
    command (0xDF, or 0xDE with second byte 1) in step with it."""
    commands = []
    while True:
        hi, lo = struct.unpack_from(">II", data, offset)
        commands.append((hi, lo))
        if hi >> 24 == 0xDF or (hi >> 24 == 0xDE and (hi >> 16) & 0xFF == 1):
            return commands
        offset += 8


def rewritten(commands, path_of):
    """The QDLT words of the few commands these lists use: calls into segment
    3 become the hash of the called list's path; the colours keep their
    fields."""
    out = []
    for hi, lo in commands:
        op = hi >> 24
        if op == 0xDE:
            out += [(0x31000000, 0), samplegen.hash_words(path_of(lo & 0xFFFFFF))]
        elif op == 0xFA:
            out.append((0xFA000000 | (hi & 0xFFFF), lo))
        elif op == 0xFB:
            out.append((0xFB000000, lo))
        elif op == 0xDF:
            out.append((0xDF000000, 0))
        else:
            raise ValueError(hex(hi))
    return out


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
                # The printers name the called list apart: find each by its offset.
                remove_archives(self.dir)
                self.run_ed(data, *mode)
                with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
                    lists = sorted(n for n in bzx.namelist() if "DL_" in n)
                    self.assertEqual([n[-6:] for n in lists], ["000060", "000070"], lists)

    def test_calls_into_one_run_each_see_their_own_commands(self):
        # The shape's list calls ten places of one run from its end back to its
        # start, a later command of its own, and the run again four bytes out
        # of step; each called list runs from its own start to the end in step.
        run = 0x100
        count = 10
        data = room_with_lists(run + 8 * count + 8)
        calls = [run + 8 * k for k in reversed(range(count))] + [FIRST_LIST + 8 * 12, run + 4]
        own = [(0xDE000000, 0x03000000 | t) for t in calls] + [(0xFB000000, 0xFA0000EE), (0xDF000000, 0)]
        for i, (hi, lo) in enumerate(own):
            struct.pack_into(">II", data, FIRST_LIST + 8 * i, hi, lo)
        for k in range(count - 1):
            struct.pack_into(">II", data, run + 8 * k, 0xFB000000, 0xFA000000 | k)
        # Its low word ends the out-of-step list too.
        struct.pack_into(">II", data, run + 8 * (count - 1), 0xDF000000, 0xDF000000)
        self.assertEqual(len(list_commands(data, run + 4)), count)

        for mode in ([], ["-ulzdl", "1"]):
            with self.subTest(mode=mode):
                # The printers name the called lists apart.
                remove_archives(self.dir)
                self.run_ed(data, *mode)
                with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
                    lists = [n for n in bzx.namelist() if "DL_" in n]
                    path_of = lambda offset: next(n for n in lists if n.endswith(f"DL_{offset:06X}"))
                    self.assertEqual(len(lists), 1 + len(calls))
                    for offset in [FIRST_LIST] + calls:
                        body = samplegen.dlist_body(path_of(offset), *rewritten(list_commands(data, offset), path_of))
                        self.assertEqual(bzx.read(path_of(offset))[64:], body, hex(offset))

    def test_files_left_below_extract_do_not_keep_entries_out(self):
        # The shape's list loads four vertices and calls an undeclared list;
        # both become files of the list's exporter only.
        data = room_with_lists(0x140)
        struct.pack_into(">IIIIII", data, FIRST_LIST, 0x01004008, 0x03000100, 0xDE000000, 0x03000080,
                         0xDF000000, 0)
        struct.pack_into(">IIII", data, 0x80, 0xE7000000, 0, 0xDF000000, 0)
        data[0x100:0x140] = samplegen.pattern_bytes(5, 0x40)
        self.run_ed(data)
        with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
            clean = {n: bzx.read(n) for n in bzx.namelist()}
        self.assertTrue(any("Vtx_000100" in n for n in clean), sorted(clean))
        self.assertIn(list_path(0x80), clean)

        # An earlier run in another mode left a file at every entry's path.
        for name in clean:
            stale = os.path.join(self.dir, "Extract", name)
            os.makedirs(os.path.dirname(stale), exist_ok=True)
            with open(stale, "wb") as out:
                out.write(b"stale")
        remove_archives(self.dir)
        self.run_ed(data)
        with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
            self.assertEqual({n: bzx.read(n) for n in bzx.namelist()}, clean)


if __name__ == "__main__":
    unittest.main()

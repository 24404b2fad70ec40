"""Path lists and actor lists through `vorpex ed`: QPTH files of both titles
hold the bytes pathgen worked out from the format tables, in both builds; the
title-B fields follow the title current when the file is written; the room
commands make actor lists of their own; damaged lists end the run."""

import os
import struct
import subprocess
import unittest
import zipfile

import pathgen
import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, resource_header, scratch_dir


class PathsActorsTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX):
        sample.write(self.dir)
        remove_archives(self.dir)
        return subprocess.run([exe, *ED_ARGS], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def entries(self, archive="vq.bzx"):
        with zipfile.ZipFile(os.path.join(self.dir, archive)) as zf:
            return {name: zf.read(name) for name in zf.namelist()}

    def one_file(self, name, game, data, elements):
        sample = samplegen.Sample()
        sample.add_file(name, data)
        sample.add_xml(f"objects/{name}.xml", samplegen.file_element(name, game, pathgen.SEGMENT, elements))
        return sample

    def test_sample_paths_in_both_builds(self):
        sample = samplegen.Sample()
        samplegen.add_paths(sample)
        for exe, archive in ((VORPEX, "vq.bzx"), (VORPEX_KAV, "kav.bzx")):
            with self.subTest(archive=archive):
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                entries = self.entries(archive)
                kav = entries["objects/object_paths/gKavPaths"]
                vq = entries["objects/object_paths_vq/gVqPaths"]
                self.assertEqual(kav[:64], resource_header(b"QPTH"))
                # Two kept entries: three points, then none; the third entry has no pointer.
                self.assertEqual(struct.unpack_from("<II", kav, 64), (2, 3))
                self.assertEqual(kav[64:], pathgen.kav_body())
                self.assertEqual(len(kav), 64 + 4 + (4 + 3 * 6) + 4)
                # Title B: count, byte1, value2, then the points.
                self.assertEqual(struct.unpack_from("<IIBH3h3h", vq, 64), (1, 2, 0xFE, 0x1234, 5, 6, 7, -8, 9, -10))
                self.assertEqual(vq[64:], pathgen.vq_body())
                # Actor lists have no exporter: a named list is an empty entry.
                self.assertEqual(entries["objects/object_paths/gKavActors"], b"")
                # Neither kind has an archive path define.
                with open(os.path.join(self.dir, pathgen.header(pathgen.KAV_FILE))) as header:
                    text = header.read()
                self.assertNotIn("gKavPaths", text)
                self.assertNotIn("gKavActors", text)

    def test_title_b_fields_follow_the_title_at_export(self):
        """A title-A file followed by a title-B file in one description: the
        first file's path list is written once both are parsed, in title B's
        form, three bytes longer per entry."""
        sample = samplegen.Sample()
        sample.add_file(pathgen.KAV_FILE, pathgen.kav_file_bytes())
        sample.add_file(pathgen.VQ_FILE, pathgen.vq_file_bytes())
        sample.add_xml("objects/both.xml",
                       '<Root>\n'
                       f'    <File Name="{pathgen.KAV_FILE}" Game="KAV" Segment="6">\n'
                       f'        {pathgen.KAV_ELEMENTS[0]}\n'
                       '    </File>\n'
                       f'    <File Name="{pathgen.VQ_FILE}" Game="VQ" Segment="6">\n'
                       f'        {pathgen.VQ_ELEMENTS[0]}\n'
                       '    </File>\n'
                       '</Root>\n')
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        kav = self.entries()["objects/object_paths/gKavPaths"]
        self.assertEqual(kav[64:], pathgen.kav_body(title_b=True))
        self.assertEqual(len(kav[64:]), len(pathgen.kav_body()) + 2 * 3)

    def test_room_actor_list_is_filed_under_its_default_name(self):
        """A title-A room's actor-list command makes a list of the room's
        file, named after the file and the list's offset; two commands that
        point at one list share it."""
        data = bytearray(0x80)
        data[0:24] = (struct.pack(">BBxxI", 0x01, 2, 0x06000040) + struct.pack(">BBxxI", 0x01, 2, 0x06000040)
                      + struct.pack(">BBxxI", 0x14, 0, 0))
        data[0x40:0x60] = (pathgen.actor_entry(1, 10, 20, 30, 0, 0, 0, 0)
                           + pathgen.actor_entry(2, -1, -2, -3, 0x8000, 0, 0, 0xFFFF))
        sample = self.one_file("object_room", "KAV", data, ['<Room Name="gActorRoom" Offset="0x0"/>'])
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        lists = [n for n in self.entries() if n.endswith("/object_roomActorEntry_000040")]
        self.assertEqual(len(lists), 1, sorted(self.entries()))
        self.assertEqual(self.entries()[lists[0]], b"")

    def test_damaged_lists_end_the_run(self):
        cases = [
            # Points that run past the file's data.
            ("points", pathgen.path_entry(4, 0, 0, 0x06000010) + bytes(8),
             ['<Path Name="gPast" Offset="0x0"/>'], "invalid-extracted-data"),
            # A list whose entries run past the data before a null pointer.
            ("entries", pathgen.path_entry(0, 0, 0, 0x06000000) * 2,
             ['<Path Name="gLong" Offset="0x0" NumPaths="5"/>'], "invalid-extracted-data"),
            ("numpaths", bytes(16), ['<Path Name="gZero" Offset="0x0" NumPaths="0"/>'],
             "invalid value '0' found for 'NumPaths' attribute"),
            ("count", bytes(16), ['<ActorList Name="gZero" Offset="0x0" Count="0"/>'], "Should be at least '1'"),
            ("actors", bytes(40), ['<ActorList Name="gShort" Offset="0x0" Count="3"/>'], "invalid-extracted-data"),
        ]
        for label, data, elements, message in cases:
            with self.subTest(label):
                result = self.run_ed(self.one_file("object_bad", "KAV", data, elements))
                self.assertNotEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()

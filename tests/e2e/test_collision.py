"""Collision headers through `vorpex ed`: the sample's header (every list,
camera data walked to its end) becomes a QCOL file holding the bytes
collisiongen worked out from the format tables, in both builds, with its
archive path define; the records standing alone are held as empty entries;
a scene's collision command makes and exports the header it names; the
early title-A water boxes; damaged headers end the run."""

import os
import struct
import subprocess
import unittest
import zipfile

import collisiongen as col
import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, resource_header, scratch_dir


def one_file(name, data, element, game="VQ", folder="objects"):
    sample = samplegen.Sample()
    sample.add_file(name, data)
    sample.add_xml(f"{folder}/{name}.xml", samplegen.file_element(name, game, col.SEGMENT, [element]))
    return sample


class CollisionTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX):
        sample.write(self.dir)
        remove_archives(self.dir)
        return subprocess.run([exe, *ED_ARGS], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def entry(self, path, archive="vq.bzx"):
        with zipfile.ZipFile(os.path.join(self.dir, archive)) as zf:
            return zf.read(path)

    def test_sample_header_and_records_in_both_builds(self):
        sample = samplegen.Sample()
        samplegen.add_collision(sample)
        self.assertEqual(len(sample.resources), 4)
        for exe, archive in ((VORPEX, "vq.bzx"), (VORPEX_KAV, "kav.bzx")):
            with self.subTest(archive=archive):
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(self.entry("objects/object_col/gColHeader", archive), resource_header(b"QCOL") + col.object_body())
                for name in ("gColPoly", "gColSurface", "gColWaterBox"):
                    self.assertEqual(self.entry(f"objects/object_col/{name}", archive), b"", name)
        with open(os.path.join(self.dir, "objects/object_col/object_col.h")) as header:
            text = header.read()
        self.assertIn('#define dgColHeader "__BRX__objects/object_col/gColHeader"\n', text)
        self.assertNotIn("gColPoly", text)

    def test_scene_command_makes_and_exports_the_header_it_names(self):
        # A header without polygons and camera data: one surface type is read,
        # no camera entries or positions are written.
        data = (samplegen.room_command(0x03, 0, col.seg(0x10)) + samplegen.room_command(0x14, 0, 0)
                + col.header_bytes((1, -2, 3, -4, 5, -6), surfaces=col.seg(0x40)))
        data += bytes(0x40 - len(data)) + struct.pack(">II", 0x0000000A, 0x8000000B)
        sample = one_file("test_scene", data, '<Scene Name="gTestScene" Offset="0x0"/>', folder="scenes")
        body = col.qcol_body((1, -2, 3, -4, 5, -6), [], [], [(0x0000000A, 0x8000000B)], [], [], [])
        # The body by hand: bounds, no vertices or polygons, one surface type
        # with its words swapped, then three empty lists.
        self.assertEqual(body, struct.pack("<6H", 1, 0xFFFE, 3, 0xFFFC, 5, 0xFFFA)
                         + struct.pack("<3I2I3I", 0, 0, 1, 0x8000000B, 0x0000000A, 0, 0, 0))
        for exe, archive, folder in ((VORPEX_KAV, "kav.bzx", "shared"), (VORPEX, "vq.bzx", "nonyk")):
            with self.subTest(archive=archive):
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertNotIn("SCmdColHeader not extracted", result.stderr)
                path = f"scenes/{folder}/test_scene/test_sceneCollisionHeader_000010"
                self.assertEqual(self.entry(path, archive), resource_header(b"QCOL") + body)
        with open(os.path.join(self.dir, "scenes/test_scene/test_scene.h")) as header:
            self.assertIn('#define dtest_sceneCollisionHeader_000010 "__BRX__scenes/nonyk/test_scene/'
                          'test_sceneCollisionHeader_000010"\n', header.read())

    def test_early_title_a_packs_water_boxes_and_sign_extends_their_properties(self):
        data = col.header_bytes((0,) * 6, surfaces=col.seg(0x30), num_water=2, water=col.seg(0x38))
        data += bytes(0x30 - len(data)) + bytes(8)
        data += struct.pack(">6h", 1, 2, 3, 4, 5, -0x7FFF) + struct.pack(">6h", -6, 7, 8, 9, 10, 0x7FFF)
        sample = one_file("object_sw97", data, '<Collision Name="gSw97Col" Offset="0x0"/>', game="SW97")
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        body = self.entry("objects/object_sw97/gSw97Col")[64:]
        # Properties 0x8001 comes out with its upper half set.
        self.assertEqual(body[-32:], struct.pack("<I5HI5HI", 2, 1, 2, 3, 4, 5, 0xFFFF8001, 0xFFFA, 7, 8, 9, 10,
                                                 0x00007FFF))

    def test_damaged_headers_end_the_run(self):
        cases = [
            ("vertices", col.header_bytes((0,) * 6, num_vertices=0x1000, vertices=col.seg(0x30)),
             "collision vertices lie outside the file's data"),
            ("water boxes", col.header_bytes((0,) * 6, num_water=3, water=col.seg(0x20)),
             "collision water boxes lie outside the file's data"),
            # A list bounded by arrays 80000 bytes on holds 10000 entries.
            ("camera data", col.header_bytes((0,) * 6, polygons=col.seg(0x30 + 80000), camera=col.seg(0x30)),
             "collision camera data holds too many entries"),
        ]
        for what, header, message in cases:
            with self.subTest(what):
                sample = one_file("object_bad", header + bytes(0x30 - len(header)) + bytes(16),
                                  '<Collision Name="gBadCol" Offset="0x0"/>')
                result = self.run_ed(sample)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stderr)
                self.assertIn("invalid-extracted-data", result.stderr)
                self.assertIn("gBadCol", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))


if __name__ == "__main__":
    unittest.main()

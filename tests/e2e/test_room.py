"""Scenes and rooms through `vorpex ed`: the bundled scene and room extract in
both builds, their resources (and the alternate header the scene lists) are
written as room files, their headers carry no archive path define, and
damaged command lists end the run."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, scratch_dir


def room_sample():
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    samplegen.add_rooms(sample)
    return sample


def one_scene(data, game="VQ", attributes=""):
    """A sample whose only description is one scene over the given bytes."""
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    sample.add_file("test_scene", data)
    sample.add_xml("scenes/test.xml", samplegen.file_element(
        "test_scene", game, 2, [f'<Scene Name="gTestScene" Offset="0x0"{attributes}/>']))
    return sample


class RoomTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=None, extra=()):
        sample.write(self.dir)
        return subprocess.run([exe or VORPEX, *ED_ARGS, *extra], capture_output=True, text=True,
                              cwd=self.dir, timeout=120)

    def test_scene_and_room_extract_in_both_builds(self):
        sample = room_sample()
        for exe, archive, build in ((VORPEX, "vq.bzx", "vq"), (VORPEX_KAV, "kav.bzx", "kav")):
            with self.subTest(build=build):
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                # Every command of the sample has a class of its own but the
                # one without: nothing is reported as not extracted.
                self.assertNotIn("not-implemented", result.stderr)
                with zipfile.ZipFile(os.path.join(self.dir, archive)) as bzx:
                    expected = sorted((r.paths[build] for r in sample.resources), key=str.encode)
                    self.assertEqual(bzx.namelist(), ["version", "portVersion"] + expected)
                    for res in sample.resources:
                        self.assertEqual(bzx.read(res.paths[build])[4:8], res.type_code[::-1], res.name)

    def test_headers_hold_no_archive_path_define_for_rooms(self):
        sample = room_sample()
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stderr)
        # Display lists a room shape makes keep their defines; the rooms have none.
        for res in sample.resources:
            with open(os.path.join(self.dir, res.header)) as f:
                text = f.read()
            self.assertIn('#include "align_asset_macro.h"\n', text, res.header)
            if res.type_code in (None, b"QROM"):
                self.assertNotIn(f"#define d{res.name} ", text, res.header)

    def test_damaged_command_lists_end_the_run(self):
        no_end = samplegen.room_command(0x15, 0, 0) + samplegen.room_command(0x16, 0, 7)
        mesh = samplegen.room_command(0x0A, 0, 0x02000010) + samplegen.room_command(0x14, 0, 0) + b"\x05"
        end = samplegen.room_command(0x14, 0, 0)
        cases = [
            (no_end, "", "invalid-extracted-data", "gTestScene"),
            (mesh, "", "unknown meshHeaderType: 5", "unknown meshHeaderType"),
            (end, ' HackMode="other"', "invalid value found for 'HackMode' attribute: 'other'", "gTestScene"),
        ]
        for data, attributes, message, context in cases:
            with self.subTest(message=message):
                result = self.run_ed(one_scene(data, attributes=attributes))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stderr)
                self.assertIn(context, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))

    def test_actor_list_command_reads_its_list_and_extraction_goes_on(self):
        data = samplegen.room_command(0x01, 2, 0x02000018) + samplegen.room_command(0x14, 0, 0) + bytes(40)
        result = self.run_ed(one_scene(data, game="KAV"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("not extracted", result.stderr)
        with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
            self.assertEqual(bzx.read("scenes/nonyk/test_scene/gTestScene")[4:8], b"MORQ")

        result = self.run_ed(one_scene(data, game="KAV"), extra=["-Wno-not-implemented"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("not extracted", result.stderr)

    def test_script_entry_cutscene_of_the_scene_file_is_exported(self):
        # One script entry pointing at an empty cutscene of the same file, one
        # pointing into another segment (named, never read).
        data = (samplegen.room_command(0x17, 2, 0x02000010) + samplegen.room_command(0x14, 0, 0)
                + struct.pack(">IHBB", 0x02000020, 0x1234, 5, 1) + struct.pack(">IHBB", 0x03000000, 0, 0, 0)
                + struct.pack(">iiI", 0, 10, 0xFFFFFFFF))
        result = self.run_ed(one_scene(data))
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
            self.assertEqual(bzx.read("scenes/nonyk/test_scene/gTestScene")[4:8], b"MORQ")
            cutscene = bzx.read("scenes/nonyk/test_scene/test_sceneCutsceneData_000020")
            self.assertEqual(cutscene[4:8], b"TVCQ")
            self.assertEqual([n for n in bzx.namelist() if "CutsceneData" in n],
                             ["scenes/nonyk/test_scene/test_sceneCutsceneData_000020"])

    def test_slots_pointing_into_a_header_make_one_header(self):
        # Slot i points at command i of one header: only the first makes a header.
        count = 50
        header_at = (0x10 + 4 * count + 15) & ~15
        data = samplegen.room_command(0x18, 0, 0x02000010) + samplegen.room_command(0x14, 0, 0)
        data += b"".join(struct.pack(">I", 0x02000000 + header_at + 8 * i) for i in range(count))
        data += bytes(header_at - len(data))
        data += samplegen.room_command(0x10, 0, 0) * (count - 1) + samplegen.room_command(0x14, 0, 0)
        result = self.run_ed(one_scene(data))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.count("starts inside 'test_sceneSet_%06X'" % header_at), count - 1)
        with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as bzx:
            headers = [n for n in bzx.namelist() if "Set_" in n]
            self.assertEqual(headers, ["scenes/nonyk/test_scene/test_sceneSet_%06X" % header_at])
            self.assertEqual(bzx.read(headers[0])[4:8], b"MORQ")


if __name__ == "__main__":
    unittest.main()

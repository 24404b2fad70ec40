"""Room files (QROM) through `vorpex ed` and `vorpex-kav ed`: the bundled
scene, room and alternate header decoded against bodies worked out from the
format tables (roomexpgen), and small synthetic scenes for the bodies that
depend on the game title, on the build, or write archive files of their own."""

import os
import struct
import subprocess
import unittest
import zipfile

import roomexpgen
import samplegen
from roomexpgen import room_body, string, u8s, u16s, u32
from samplegen import room_command
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, resource_header, scratch_dir

END = room_command(0x14, 0, 0)


def one_scene(data, game, name="gTestScene", file_name="test_scene"):
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    sample.add_file(file_name, data)
    sample.add_xml("scenes/test.xml", samplegen.file_element(
        file_name, game, 2, [f'<Scene Name="{name}" Offset="0x0"/>']))
    return sample


def unimplemented_lines(stdout):
    return [line for line in stdout.splitlines() if line.startswith("UNIMPLEMENTED COMMAND")]


class RoomExportTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=None, symbols=None):
        sample.symbols = symbols or {}
        sample.write(self.dir)
        remove_archives(self.dir)
        result = subprocess.run([exe or VORPEX, *ED_ARGS], capture_output=True, text=True, cwd=self.dir,
                                timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        archive = "kav.bzx" if exe == VORPEX_KAV else "vq.bzx"
        with zipfile.ZipFile(os.path.join(self.dir, archive)) as bzx:
            entries = {n: bzx.read(n) for n in bzx.namelist()}
        return result, entries

    def room_file(self, entries, name):
        """The room's entry: its path, and its body checked for the QROM header."""
        [path] = [p for p in entries if p.endswith("/" + name)]
        data = entries[path]
        self.assertEqual(data[:64], resource_header(b"QROM"), path)
        return path, data[64:]

    def test_sample_scene_rooms_and_alternate_header_in_both_builds(self):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        samplegen.add_rooms(sample)
        roomexpgen.expect_room_files(sample)
        rooms = [r for r in sample.resources if r.name in roomexpgen.COMMANDS]
        self.assertGreaterEqual(len(rooms), 3)
        for exe, build in ((VORPEX, "vq"), (VORPEX_KAV, "kav")):
            with self.subTest(build=build):
                result, entries = self.run_ed(sample, exe)
                for res in rooms:
                    self.assertEqual(res.type_code, b"QROM")
                    self.assertEqual(entries[res.paths[build]], resource_header(b"QROM") + res.body_for(build),
                                     res.name)
                # One line per command without a body, in the order of export.
                expected = [f"UNIMPLEMENTED COMMAND: 0x{cid:02X}"
                            for res in rooms for cid in roomexpgen.UNIMPLEMENTED.get(res.name, [])]
                self.assertEqual(sorted(unimplemented_lines(result.stdout)), sorted(expected))

    def test_bodies_that_depend_on_the_title(self):
        cutscene = struct.pack(">iiI", 0, 10, 0xFFFFFFFF)  # no commands, end frame 10, end marker
        cases = [
            # (what, game, commands, extra data at 0x40, body after the count of commands, printed ids)
            ("end marker only", "VQ", [END], b"", u32(0x14), []),
            ("command without a class", "KAV", [room_command(0x25, 3, 0x12345678), END], b"",
             u32(0x25) + u32(0x14), [0x25]),
            ("0x19 in title B", "VQ", [room_command(0x19, 0, 0), END], b"", u32(0x19) + u32(0x14), []),
            ("0x19 in title A", "KAV", [room_command(0x19, 0x42, 0x01020304), END], b"",
             u32(0x19) + u8s(0x42) + u32(0x01020304) + u32(0x14), []),
            ("room behaviour in title A", "KAV", [room_command(0x08, 5, 0x00001D07), END], b"",
             u32(0x08) + u8s(5) + u32(0x1D07) + u32(0x14), []),
            ("camera record without points", "VQ", [room_command(0x02, 1, 0x02000040), END],
             struct.pack(">hhI", 7, 0, 0), u32(0x02) + u32(1) + u16s(7, 0) + u32(0x14), []),
        ]
        for what, game, commands, extra, body, printed in cases:
            with self.subTest(what):
                data = b"".join(commands).ljust(0x40, b"\0") + extra
                result, entries = self.run_ed(one_scene(data, game))
                _, got = self.room_file(entries, "gTestScene")
                self.assertEqual(got, u32(len(commands)) + body)
                self.assertEqual(unimplemented_lines(result.stdout),
                                 [f"UNIMPLEMENTED COMMAND: 0x{cid:02X}" for cid in printed])

    def test_room_list_names_follow_the_title(self):
        data = (room_command(0x04, 3, 0x02000010) + END
                + struct.pack(">6I", 0x100, 0x200, 0x300, 0x400, 0x500, 0x600))
        for game, names in (("KAV", ["ydan_room_0", "ydan_room_1", "ydan_room_2"]),
                            ("VQ", ["ydan_room_00", "ydan_room_01", "ydan_room_02"])):
            with self.subTest(game=game):
                _, entries = self.run_ed(one_scene(data, game, name="ydan_scene", file_name="ydan_scene"))
                path, got = self.room_file(entries, "ydan_scene")
                folder = path.rsplit("/", 1)[0]
                rooms = b"".join(string(f"{folder}/{n}") + u32(0x100 + 0x200 * i) + u32(0x200 + 0x200 * i)
                                 for i, n in enumerate(names))
                self.assertEqual(got, u32(2) + u32(0x04) + u32(3) + rooms + u32(0x14))

    def test_cutscene_lists_write_their_cutscenes_as_files(self):
        cutscene = struct.pack(">iiI", 0, 10, 0xFFFFFFFF)
        cases = [
            # Title B: a list of script entries, the id written as 0x1F.
            ("VQ", room_command(0x17, 1, 0x02000010) + END + struct.pack(">IHBB", 0x02000018, 0x1234, 5, 6),
             lambda path: u32(0x1F) + u8s(1) + string(path) + u16s(0x1234) + u8s(5, 6)),
            # Other titles: one cutscene.
            ("KAV", room_command(0x17, 0, 0x02000018) + END + bytes(8),
             lambda path: u32(0x17) + string(path)),
        ]
        for game, head, body in cases:
            with self.subTest(game=game):
                _, entries = self.run_ed(one_scene(head + cutscene, game))
                _, got = self.room_file(entries, "gTestScene")
                [path] = [p for p, d in entries.items() if d[4:8] == b"TVCQ"]
                self.assertTrue(path.endswith("_000018"), path)
                self.assertEqual(got, u32(2) + body(path) + u32(0x14))

    def test_pointer_names_lose_their_address_sign_and_other_files_cutscenes_stay_there(self):
        # The alternate-header slot names the collision header, a plain
        # declaration ("&" in C); the cutscene pointer lies in segment 9, which
        # only the symbol map names ("&gOtherCs"). Its offset 0x100 of this
        # file holds bytes that read as a cutscene, which must not be taken.
        other_cs = 0x09000100
        decoy = struct.pack(">iiI", 0, 10, 0xFFFFFFFF)
        collision = bytes(0x2C)  # every count and address 0
        scenes = {
            # Title B: slots at 0x30 up to the script list at 0x38 (two slots),
            # one script entry, the collision header at 0x40.
            "VQ": (room_command(0x03, 0, 0x02000040) + room_command(0x18, 0, 0x02000030)
                   + room_command(0x17, 1, 0x02000038) + END + bytes(0x10)
                   + struct.pack(">II", 0x02000040, 0) + struct.pack(">IHBB", other_cs, 0x1234, 5, 6)),
            # Title A: one cutscene pointer; the slots run up to the header.
            "KAV": (room_command(0x03, 0, 0x02000040) + room_command(0x18, 0, 0x02000030)
                    + room_command(0x17, 0, other_cs) + END + bytes(0x10)
                    + struct.pack(">4I", 0x02000040, 0, 0, 0)),
        }
        for exe, build in ((VORPEX, "vq"), (VORPEX_KAV, "kav")):
            for game, head in scenes.items():
                with self.subTest(build=build, game=game):
                    data = (head + collision).ljust(0x100, b"\0") + decoy
                    _, entries = self.run_ed(one_scene(data, game, file_name="field_scene"), exe,
                                             symbols={other_cs: "gOtherCs"})
                    path, got = self.room_file(entries, "gTestScene")
                    folder = path.rsplit("/", 1)[0]
                    collision_path = f"{folder}/field_sceneCollisionHeader_000040"
                    self.assertEqual(entries[collision_path][:64], resource_header(b"QCOL"))
                    slots = 2 if game == "VQ" else 4
                    alternate = u32(0x18) + u32(slots) + string(collision_path) + u32(0) * (slots - 1)
                    cutscenes = (u32(0x1F) + u8s(1) + string(f"{folder}/gOtherCs") + u16s(0x1234) + u8s(5, 6)
                                 if game == "VQ" else u32(0x17) + string(f"{folder}/gOtherCs"))
                    self.assertEqual(got, u32(4) + u32(0x03) + string(collision_path) + alternate + cutscenes
                                     + u32(0x14))
                    self.assertFalse([p for p in entries if "&" in p], sorted(entries))
                    self.assertFalse([p for p, d in entries.items() if d[4:8] == b"TVCQ"], sorted(entries))

    def test_cutscene_pointers_past_a_placed_file_make_no_cutscene(self):
        # A file placed by "BaseAddress" (no segment): 0x80800100 is its
        # cutscene at 0x100; 0x80A00000 converts to 0x200000, past its data.
        base, outside = 0x80800000, 0x80A00000
        cutscene = struct.pack(">iiI", 0, 10, 0xFFFFFFFF)
        scenes = {
            "VQ": (room_command(0x17, 2, base + 0x10) + END
                   + struct.pack(">IHBB", base + 0x100, 1, 2, 3) + struct.pack(">IHBB", outside, 4, 5, 6)),
            "KAV": room_command(0x17, 0, outside) + END,
        }
        for exe, build in ((VORPEX, "vq"), (VORPEX_KAV, "kav")):
            for game, head in scenes.items():
                with self.subTest(build=build, game=game):
                    sample = samplegen.Sample()
                    samplegen.add_common(sample)
                    sample.add_file("field_scene", head.ljust(0x100, b"\0") + cutscene)
                    sample.add_xml("scenes/test.xml",
                                   f'<Root>\n    <File Name="field_scene" Game="{game}" BaseAddress="0x{base:X}">\n'
                                   '        <Scene Name="gTestScene" Offset="0x0"/>\n    </File>\n</Root>\n')
                    _, entries = self.run_ed(sample, exe)
                    path, got = self.room_file(entries, "gTestScene")
                    folder = path.rsplit("/", 1)[0]
                    outside_path = f"{folder}/0x{outside:08X}"
                    cutscene_files = sorted(p for p, d in entries.items() if d[4:8] == b"TVCQ")
                    if game == "VQ":
                        inside_path = f"{folder}/field_sceneCutsceneData_000100"
                        self.assertEqual(got, u32(2) + u32(0x1F) + u8s(2) + string(inside_path) + u16s(1) + u8s(2, 3)
                                         + string(outside_path) + u16s(4) + u8s(5, 6) + u32(0x14))
                        self.assertEqual(cutscene_files, [inside_path])
                        self.assertEqual(entries[inside_path][64:],
                                         u32(4) + u32(0) + u32(10) + u32(0xFFFFFFFF) + u32(0))
                    else:
                        self.assertEqual(got, u32(2) + u32(0x17) + string(outside_path) + u32(0x14))
                        self.assertEqual(cutscene_files, [])

    def test_path_list_writes_one_file_per_pathway_with_the_whole_list(self):
        # Title B reads entries up to the next declaration (the first points)
        # and stops at the entry without points: two pathways of one and two
        # points.
        data = (room_command(0x0D, 0, 0x02000010) + END
                + struct.pack(">BBhI", 1, 5, -3, 0x02000030) + struct.pack(">BBhI", 2, 0, 7, 0x02000038)
                + bytes(16)
                + struct.pack(">3h", 1, 2, 3) + bytes(2) + struct.pack(">6h", 4, 5, 6, -7, -8, -9))
        _, entries = self.run_ed(one_scene(data, "VQ"))
        path, got = self.room_file(entries, "gTestScene")
        files = {p: d for p, d in entries.items() if d[4:8] == b"HTPQ"}
        self.assertEqual(len(files), 2, sorted(entries))
        first, second = sorted(files)
        self.assertTrue(first.endswith("_000030") and second.endswith("_000038"), files)
        self.assertEqual(got, u32(2) + u32(0x0D) + u32(2) + string(first) + string(second) + u32(0x14))
        whole = (resource_header(b"QPTH") + u32(2) + u32(1) + u8s(5) + u16s(-3) + u16s(1, 2, 3)
                 + u32(2) + u8s(0) + u16s(7) + u16s(4, 5, 6, -7, -8, -9))
        self.assertEqual(files[first], whole)
        self.assertEqual(files[second], whole)

    def test_animated_materials_only_in_the_title_b_build(self):
        # One terminating entry (value0 -1, type 6, no parameters).
        data = room_command(0x1A, 0, 0x02000010) + END + struct.pack(">bxhI", -1, 6, 0)
        sample = one_scene(data, "VQ")

        result, entries = self.run_ed(sample, VORPEX)
        _, got = self.room_file(entries, "gTestScene")
        [path] = [p for p, d in entries.items() if d[4:8] == b"NATQ"]
        self.assertEqual(entries[path], resource_header(b"QTAN") + u32(1) + u8s(0xFF) + u16s(6) + u32(0))
        self.assertEqual(got, u32(2) + u32(0x1A) + string(path) + u32(0x14))
        self.assertEqual(unimplemented_lines(result.stdout), [])

        result, entries = self.run_ed(sample, VORPEX_KAV)
        _, got = self.room_file(entries, "gTestScene")
        self.assertEqual(got, u32(2) + u32(0x1A) + u32(0x14))
        self.assertFalse([p for p, d in entries.items() if d[4:8] == b"NATQ"])
        self.assertEqual(unimplemented_lines(result.stdout), ["UNIMPLEMENTED COMMAND: 0x1A"])

    def test_null_animated_material_list_is_named_but_not_stored(self):
        data = room_command(0x1A, 0, 0) + END + bytes(8)
        _, entries = self.run_ed(one_scene(data, "VQ"))
        path, got = self.room_file(entries, "gTestScene")
        folder = path.rsplit("/", 1)[0]
        self.assertEqual(got, u32(2) + u32(0x1A) + string(f"{folder}/NULL") + u32(0x14))
        self.assertFalse([p for p, d in entries.items() if d[4:8] == b"NATQ"])


if __name__ == "__main__":
    unittest.main()

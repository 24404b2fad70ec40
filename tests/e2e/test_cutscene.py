"""Cutscenes through `vorpex ed`: the QCVT files of both titles hold the
words cutscenegen worked out from the format tables, in both builds; the
form follows the title current when the file is written; ids without a
class or a form are reported; damaged cutscenes end the run."""

import os
import struct
import subprocess
import unittest
import zipfile

import cutscenegen as cs
import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, resource_header, scratch_dir

# Names the text of spline camera points cannot do without.
ENUMS = """<Root>
    <Enum Key="csSplineInterpType"><Item Index="1" ID="CS_CAM_INTERP_SET"/></Enum>
    <Enum Key="csSplineRelTo"><Item Index="0" ID="CS_CAM_REL_0"/><Item Index="2" ID="CS_CAM_REL_2"/></Enum>
</Root>
"""


class CutsceneTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX, extra=(), enums=False):
        sample.write(self.dir)
        if enums:
            with open(os.path.join(self.dir, "enums.xml"), "w") as out:
                out.write(ENUMS)
            config = sample.config_xml().replace("<Root>\n", '<Root>\n    <EnumData File="enums.xml"/>\n')
            with open(os.path.join(self.dir, "cfg.xml"), "w") as out:
                out.write(config)
        remove_archives(self.dir)
        return subprocess.run([exe, *ED_ARGS, *extra], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def entry(self, path, archive="vq.bzx"):
        with zipfile.ZipFile(os.path.join(self.dir, archive)) as zf:
            return zf.read(path)

    def one_cutscene(self, commands, title_a, count=None, name="gCs"):
        """A sample holding one cutscene at 0x20 of object_cs; returns it and
        the expected QCVT body."""
        sample = samplegen.Sample()
        raw, body = cs.cutscene(commands, 100, count=count, title_a=title_a)
        sample.add_file("object_cs", bytes(0x20) + raw)
        sample.add_xml("objects/object_cs.xml", samplegen.file_element(
            "object_cs", "KAV" if title_a else "VQ", 6, [f'<Cutscene Name="{name}" Offset="0x20"/>']))
        return sample, body

    def test_both_titles_write_every_form_in_both_builds(self):
        sample = samplegen.Sample()
        samplegen.add_cutscenes(sample)
        self.assertEqual(len(sample.resources), 2)
        for exe, archive in ((VORPEX, "vq.bzx"), (VORPEX_KAV, "kav.bzx")):
            with self.subTest(archive=archive):
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                # The generic id without a form is named and left out.
                self.assertEqual(result.stdout.count("Undefined CS Opcode: 000C\n"), 1, result.stdout)
                for res in sample.resources:
                    data = self.entry(res.paths["vq"], archive)
                    self.assertEqual(data[:64], resource_header(b"QCVT"))
                    self.assertEqual(data[64:], res.body, res.name)
                    # The first word counts the words after it.
                    self.assertEqual(struct.unpack_from("<I", data, 64)[0], (len(data) - 68) // 4)
                with open(os.path.join(self.dir, "objects/object_cs_kav/object_cs_kav.h")) as header:
                    self.assertIn('#define dgKavCutscene "__BRX__objects/object_cs_kav/gKavCutscene"', header.read())

    def test_worked_example_of_a_title_a_camera_and_transition(self):
        # Bytes by hand, independent of cutscenegen: a camera command with
        # one point (7 words) and a transition (4 words, end value twice).
        raw = bytes.fromhex(
            "00000002" "0000002C"  # two commands, end frame 44
            "00000005" "0000" "0003" "0009" "0000"  # camera (5): word1 3, word2 9
            "FF80FFFE" "3F800000" "0001" "0002" "0003" "8000"  # the marked point
            "0000002D" "00000001" "0004" "0005" "0006" "0000"  # transition: 4, 5, end 6
            "FFFFFFFF" "00000000")
        sample = samplegen.Sample()
        sample.add_file("object_cs", raw)
        sample.add_xml("objects/object_cs.xml", samplegen.file_element(
            "object_cs", "KAV", 6, ['<Cutscene Name="gCs" Offset="0x0"/>']))
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stderr)
        words = struct.unpack("<16I", self.entry("objects/object_cs/gCs")[64:])
        self.assertEqual(words, (15, 2, 44,
                                 5, 0x00030001, 9, 0xFFFE80FF, 0x3F800000, 0x00020001, 0x80000003,
                                 45, 1, 0x00050004, 0x00060006,
                                 0xFFFFFFFF, 0))

    def test_spline_points_and_placeholders(self):
        spline = cs.vq_spline(9, [((1, 0, 30, 0), [(1, 0x10, 1, 2, 3, 4, 0), (1, 0x20, 5, 6, 7, 8, 2)],
                                   [(1, 2, 3, 4)])])
        sample, body = self.one_cutscene([spline, cs.vq_generic(254, [])], title_a=False)
        result = self.run_ed(sample, enums=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(self.entry("objects/object_cs/gCs")[64:], body)

        # Without the names the points' text cannot be written.
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 1)
        self.assertIn("csSplineInterpType", result.stderr)

        # Title-A ids 7 and 8 have no class: a warning, nothing written, the
        # count kept; -Werror ends the run there.
        commands = [cs.kav_unimplemented(7, [(1, 2, 3, 4)]), cs.kav_unimplemented(8, []), cs.time(140, [(1, 2, 3, 4, 5)])]
        sample, body = self.one_cutscene(commands, title_a=True)
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Cutscene command not implemented", result.stderr)
        self.assertIn("Command ID: 0x8\n", result.stderr.replace(" " * 16, ""))
        self.assertEqual(self.entry("objects/object_cs/gCs")[64:], body)
        self.assertEqual(struct.unpack_from("<I", body, 4)[0], 3)
        result = self.run_ed(sample, extra=["-Werror"])
        self.assertEqual(result.returncode, 1)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))

    def test_form_follows_the_title_of_the_last_file_element(self):
        # A title-A file's cutscene is written after the title-B file after
        # it in the same description was read: it takes title B's forms.
        sample = samplegen.Sample()
        raw, _ = cs.cutscene([cs.kav_generic(254, [[0x00010002, 0x00030004] + [0xEE] * 10])], 7)
        sample.add_file("object_cs", raw)
        sample.add_file("object_other", bytes(16))
        sample.add_xml("objects/object_cs.xml",
                       '<Root>\n'
                       '    <File Name="object_cs" Game="KAV" Segment="6">\n'
                       '        <Cutscene Name="gCs" Offset="0x0"/>\n'
                       '    </File>\n'
                       '    <File Name="object_other" Game="VQ" Segment="7">\n'
                       '        <Blob Name="gOther" Offset="0x0" Size="4"/>\n'
                       '    </File>\n'
                       '</Root>\n')
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("Undefined CS Opcode", result.stdout)
        words = struct.unpack("<9I", self.entry("objects/object_cs/gCs")[64:])
        self.assertEqual(words, (8, 1, 7, 254, 1, 0x00020001, 0x00040003, 0xFFFFFFFF, 0))

    def two_titles(self, first_title, commands):
        """A cutscene in a file of first_title, followed by a file of the
        other title, which becomes current before the cutscene is written."""
        second_title = "VQ" if first_title == "KAV" else "KAV"
        sample = samplegen.Sample()
        raw, body = cs.cutscene(commands, 7, title_a=first_title == "KAV")
        sample.add_file("object_cs", raw)
        sample.add_file("object_other", bytes(16))
        sample.add_xml("objects/object_cs.xml",
                       '<Root>\n'
                       f'    <File Name="object_cs" Game="{first_title}" Segment="6">\n'
                       '        <Cutscene Name="gCs" Offset="0x0"/>\n'
                       '    </File>\n'
                       f'    <File Name="object_other" Game="{second_title}" Segment="7">\n'
                       '        <Blob Name="gOther" Offset="0x0" Size="4"/>\n'
                       '    </File>\n'
                       '</Root>\n')
        return sample, body

    def test_actor_cues_cross_titles(self):
        # An id that is an actor-cue list in both titles keeps its twelve
        # words whichever title read it and whichever writes it.
        cue = (1, 2, 3, 0xFFFF, 5, 6, 7, -8, 9, 10, 11, 12, 1.0, -2.5, 3.0)
        expected = struct.pack("<II6H6i3f", 110, 1, *cue)
        for first_title, exe, archive in (("KAV", VORPEX, "vq.bzx"), ("VQ", VORPEX_KAV, "kav.bzx")):
            with self.subTest(first_title=first_title):
                sample, _ = self.two_titles(first_title, [cs.actor_cue(110, [cue])])
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stderr)
                words = self.entry("objects/object_cs/gCs", archive)[64:]
                self.assertEqual(words, struct.pack("<3I", 2 + 14 + 2, 1, 7) + expected
                                 + struct.pack("<II", 0xFFFFFFFF, 0))

        # Title A's player cues (id 10) are title B's texts: no form to write
        # them in. The error names the file, the cutscene and the command's
        # offset (after the header and the 56-byte list before it).
        sample, _ = self.two_titles("KAV", [cs.actor_cue(110, [cue]), cs.actor_cue(10, [cue])])
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("cutscene command 0xA cannot be written in this title's form", result.stderr)
        self.assertIn("in input binary file object_cs, resource 'gCs' at offset 0x000040:", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))

    def test_damaged_cutscenes_end_the_run(self):
        cases = [
            # An entry count far beyond the data.
            (cs.Command(struct.pack(">II", 10, 0x10000000), b""), False, "invalid-extracted-data"),
            # A spline footer of 0xFFFF, 0x0005.
            (cs.vq_spline(0, [], footer=(0xFFFF, 5)), False,
             "Invalid Spline footer. Was expecting 0xFFFF, 0x0004. Got 0xFFFF, 0x0005"),
            # A camera list whose points never end: the data does.
            (cs.Command(struct.pack(">I4H", 2, 0, 0, 0, 0) + bytes(48), b""), True, "invalid-extracted-data"),
        ]
        for command, title_a, expected in cases:
            with self.subTest(expected=expected, title_a=title_a):
                sample, _ = self.one_cutscene([command], title_a=title_a)
                # Cut the data right after the command: no end marker.
                f = sample.files[-1]
                f.data = f.data[:0x28 + len(command.raw)]
                result = self.run_ed(sample)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))
        # A count of commands far beyond the data ends with the data.
        sample, _ = self.one_cutscene([cs.vq_generic(254, [])], title_a=False, count=0x7FFFFFFF)
        f = sample.files[-1]
        f.data = f.data[:-4]
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 1)
        self.assertIn("invalid-extracted-data", result.stderr)
        self.assertIn("gCs", result.stderr)


if __name__ == "__main__":
    unittest.main()

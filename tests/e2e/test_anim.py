"""Animations, player animation data and title-B keyframe skeletons and
animations through `vorpex ed` and `vorpex-kav ed`: archive files rebuilt from
the values the sample placed, a few bodies worked out by hand, the empty
entries of the title-A build, the header defines, and the errors of damaged
data and bad descriptions."""

import os
import struct
import subprocess
import unittest
import zipfile

import animgen
import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, resource_header, scratch_dir

KEYFRAME_CODES = {b"QKFS", b"QKFA"}


def anim_sample():
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    samplegen.add_animations(sample)
    samplegen.add_keyframes(sample)
    return sample


def one_file_sample(name, data, elements, game="VQ"):
    """A sample of one object file and the given elements."""
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    sample.add_file(name, data)
    sample.add_xml(f"objects/{name}.xml", samplegen.file_element(name, game, animgen.SEGMENT, elements))
    return sample


class AnimationArchiveTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX):
        sample.write(self.dir)
        return subprocess.run([exe, *ED_ARGS], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def archive(self, sample, exe=VORPEX, name="vq.bzx"):
        result = self.run_ed(sample, exe)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with zipfile.ZipFile(os.path.join(self.dir, name)) as archive:
            entries = {n: archive.read(n) for n in archive.namelist()}
        os.remove(os.path.join(self.dir, name))
        return entries

    def test_both_builds_write_the_animations_and_only_title_b_the_keyframes(self):
        sample = anim_sample()
        for exe, name, build in ((VORPEX, "vq.bzx", "vq"), (VORPEX_KAV, "kav.bzx", "kav")):
            with self.subTest(build=build):
                entries = self.archive(sample, exe, name)
                expected = {r.paths[build]: r for r in sample.resources}
                self.assertEqual(sorted(entries), sorted(["version", "portVersion", *expected]))
                for path, res in expected.items():
                    if res.type_code is None or (build == "kav" and res.type_code in KEYFRAME_CODES):
                        want = b""
                    else:
                        want = resource_header(res.type_code) + res.body
                    self.assertEqual(entries[path], want, path)

    def test_bodies_worked_out_by_hand(self):
        entries = self.archive(anim_sample())
        body = lambda name: entries[f"objects/{name}"][64:]
        # A legacy animation writes its kind word alone.
        self.assertEqual(body("object_anim/gAnimLegacy"), bytes([3, 0, 0, 0]))
        # Kind 1, 2 frames, then the frame data's fixed folder.
        path = b"__BRX__misc/link_animetion/gAnimPlayerData"
        self.assertEqual(body("object_anim/gAnimPlayer"), bytes([1, 0, 0, 0, 2, 0, len(path), 0, 0, 0]) + path)
        # 2 frames of 67 values: N = 134, then 268 bytes.
        self.assertEqual(body("object_anim/gAnimPlayerData")[:4], bytes([134, 0, 0, 0]))
        self.assertEqual(len(body("object_anim/gAnimPlayerData")), 4 + 268)
        # Normal skeleton of two limbs: 4 bytes, then per limb a string, two
        # bytes and three 16-bit values; x = -1 is FF FF.
        skel = body("object_kf/gKfNormalSkel")
        limb_path = b"objects/object_kf/gKfLimbBlob"
        self.assertEqual(skel[:4], bytes([2, 7, 0, 2]))
        self.assertEqual(skel[4:8 + len(limb_path)], bytes([len(limb_path), 0, 0, 0]) + limb_path)
        self.assertEqual(skel[8 + len(limb_path):], bytes([1, 2, 0xFF, 0xFF, 2, 0, 3, 0])
                         + bytes([0, 0, 0, 0, 3, 4, 10, 0, 0xEC, 0xFF, 30, 0]))
        # Flex: one byte after the two limb bytes, no 16-bit values.
        self.assertEqual(body("object_kf/gKfFlexSkel"), bytes([1, 0, 1, 1, 0, 0, 0, 0, 5, 6, 7]))
        # Flex animation: limb kind 1, one 16-bit flag word, 2 keyframes,
        # one count, eight constant values.
        anim = body("object_kf/gKfFlexAnim")
        self.assertEqual(anim[:11], bytes([1, 1, 0, 0, 0, 0x01, 0xFE, 2, 0, 0, 0]))
        self.assertEqual(len(anim), 1 + 6 + 4 + 12 + 4 + 2 + 4 + 16 + 4)
        self.assertEqual(anim[-4:], bytes([1, 0, 0x34, 0x12]))

    def test_header_holds_defines_of_animations_and_keyframe_resources(self):
        sample = anim_sample()
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stderr)
        for res in sample.resources:
            with open(os.path.join(self.dir, res.header)) as header:
                text = header.read()
            define = f'#define d{res.name} "__BRX__{res.paths["vq"]}"\n'
            if res.type_code in (b"QANM", b"QKFS", b"QKFA", b"QBLB"):
                self.assertIn(define, text, res.name)
            else:
                self.assertNotIn(f"d{res.name} ", text, res.name)

    def test_edge_values(self):
        data = bytearray(0x200)
        # A normal animation whose values and indices both start at 0x20:
        # no values, (0x38 - 0x20) / 6 = 4 joint indices.
        struct.pack_into(">12H", data, 0x20, *range(1, 13))
        struct.pack_into(">h2xIIh2x", data, 0x38, -1, animgen.seg(0x20), animgen.seg(0x20), -2)
        # A player header whose frame data nobody declared; an empty keyframe skeleton
        # and its animation.
        struct.pack_into(">h2xI", data, 0x50, 7, animgen.seg(0x100))
        struct.pack_into(">BB2xI", data, 0x60, 0, 9, animgen.seg(0x70))
        struct.pack_into(">IIIIHh", data, 0x80, animgen.seg(0x70), animgen.seg(0x70), animgen.seg(0x70),
                         animgen.seg(0x70), 0, 0)
        sample = one_file_sample("object_edge", data, [
            '<Animation Name="gEdgeAnim" Offset="0x38"/>',
            '<PlayerAnimation Name="gEdgePlayer" Offset="0x50"/>',
            # "0x10" is decimal text: no frames.
            '<PlayerAnimationData Name="gEdgeData" Offset="0x100" FrameCount="0x10"/>',
            '<KeyFrameSkel Name="gEdgeSkel" Offset="0x60" LimbType="Normal"/>',
            '<KeyFrameAnimation Name="gEdgeKfAnim" Offset="0x80" Skel="60"/>',
        ])
        entries = self.archive(sample)
        body = lambda name: entries[f"objects/object_edge/{name}"][64:]
        self.assertEqual(body("gEdgeAnim"), struct.pack("<IHII12HH", 0, 0xFFFF, 0, 4, *range(1, 13), 0xFFFE))
        # The frame data is declared (an empty array) at 0x100, so the name resolves.
        self.assertEqual(body("gEdgePlayer"), struct.pack("<IHI", 1, 7, 27 + 9) + b"__BRX__misc/link_animetion/gEdgeData")
        self.assertEqual(body("gEdgeData"), bytes(4))
        self.assertEqual(body("gEdgeSkel"), bytes([0, 9, 0, 0]))
        # No limbs: 1 + 4 x 4 + 2 + 2 = 21 bytes.
        self.assertEqual(body("gEdgeKfAnim"), bytes(21))

    def test_limb_names_the_display_list_declared_at_its_address(self):
        data = bytearray(0x40)
        data[0x30:0x38] = bytes.fromhex("DF00000000000000")  # a list of one end command
        struct.pack_into(">IBBB", data, 0x10, animgen.seg(0x30), 1, 2, 3)  # Flex limbs
        struct.pack_into(">IBB", data, 0x18, 0x0C00_0000, 0, 0)  # the same list by a null offset
        struct.pack_into(">BB2xI", data, 0x20, 2, 0, animgen.seg(0x10))
        entries = self.archive(one_file_sample("object_dl", data, [
            '<DList Name="gLimbDL" Offset="0x30"/>',
            '<KeyFrameSkel Name="gDlSkel" Offset="0x20" LimbType="Flex"/>',
        ]))
        # The path is below the skeleton's own folder; a segment with a zero
        # offset means no list.
        path = b"objects/object_dl/gLimbDL"
        self.assertEqual(entries["objects/object_dl/gDlSkel"][64:],
                         bytes([2, 0, 1, 2, len(path), 0, 0, 0]) + path + bytes([1, 2, 3]) + bytes(4 + 3))

    def test_unresolved_frame_data_writes_the_empty_path(self):
        data = bytearray(0x20)
        struct.pack_into(">h2xI", data, 0, 3, 0x0600_0010)
        entries = self.archive(one_file_sample("object_lone", data, ['<PlayerAnimation Name="gLone" Offset="0x0"/>']))
        self.assertEqual(entries["objects/object_lone/gLone"][64:], bytes([1, 0, 0, 0, 3, 0, 0, 0, 0, 0]))

    def test_bad_descriptions_and_damaged_data_end_the_run(self):
        data = bytearray(0x60)
        # Normal animation at 0x10 whose indices start after it.
        struct.pack_into(">h2xIIh2x", data, 0x10, 1, animgen.seg(0x00), animgen.seg(0x30), 0)
        # Keyframe skeleton of 5 Normal limbs at 0x50: they run past the data.
        struct.pack_into(">BB2xI", data, 0x20, 5, 0, animgen.seg(0x50))
        # Keyframe skeleton of 1 Normal limb, flags 0x01 and a keyframe count of -1.
        struct.pack_into(">BB2xI", data, 0x28, 1, 0, animgen.seg(0x50))
        data[0x40] = 0x01
        struct.pack_into(">h", data, 0x42, -1)
        struct.pack_into(">IIIIHh", data, 0x44, animgen.seg(0x40), 0, animgen.seg(0x42), 0, 0, 0)
        cases = [
            ('<CurveAnimation Name="gC" Offset="0x0"/>',
             ["missing 'SkelOffset' attribute in <ZCurveAnimation>",
              "You need to provide the offset of the curve skeleton."]),
            ('<KeyFrameSkel Name="gS" Offset="0x28" LimbType="flex"/>',
             ["Invalid limb type", "Was expecting 'Flex' or 'Normal'. Got flex."]),
            ('<KeyFrameLimbList Name="gL" Offset="0x50" LimbType="Flexible" LimbCount="1"/>',
             ["Invalid limb type", "Got Flexible."]),
            ('<KeyFrameAnimation Name="gA" Offset="0x44"/>', ["missing required attribute 'Skel'"]),
            ('<KeyFrameAnimation Name="gA" Offset="0x44" Skel="10"/>',
             ["invalid value found for 'Skel' attribute", "0x000010"]),
            ('<PlayerAnimationData Name="gD" Offset="0x0" FrameCount="40000"/>',
             ["invalid value found for 'FrameCount' attribute"]),
            ('<PlayerAnimationData Name="gD" Offset="0x0" FrameCount="1"/>', ["invalid-extracted-data", "gD"]),
            ('<Animation Name="gN" Offset="0x10"/>', ["invalid-extracted-data", "gN", "joint indices"]),
            ('<KeyFrameSkel Name="gS" Offset="0x20" LimbType="Normal"/>', ["invalid-extracted-data", "gS"]),
        ]
        for element, texts in cases:
            with self.subTest(element=element):
                elements = [element]
                if "gA" in element:
                    elements.insert(0, '<Blob Name="gB" Offset="0x10" Size="4"/>')
                result = self.run_ed(one_file_sample("object_bad", data, elements))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                for text in texts:
                    self.assertIn(text, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))

        # A negative keyframe total is refused, not read as a huge count.
        result = self.run_ed(one_file_sample("object_bad", data, [
            '<KeyFrameSkel Name="gS" Offset="0x28" LimbType="Normal"/>',
            '<KeyFrameAnimation Name="gA" Offset="0x44" Skel="28"/>',
        ]))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("negative number of keyframes", result.stderr)


if __name__ == "__main__":
    unittest.main()

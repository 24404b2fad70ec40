"""Skeletons and limbs through `vorpex ed`: the QSKL and QSLB files decoded
field by field against values worked out from the format tables, in both
builds; the limb enum and the skeleton's define in the header; display lists
that limbs point at, named after their limbs; and damaged data or bad
attributes that end the run."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
import skelgen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, scratch_dir

HEADER_SIZE = 64


class Reader:
    """Little-endian fields of a body, read in order."""

    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def string(self):
        length = self.take("I")
        text = self.data[self.pos:self.pos + length].decode()
        self.pos += length
        return text

    def done(self):
        return self.pos == len(self.data)


def decode_skeleton(body):
    r = Reader(body)
    skel = dict(zip(("type", "limb_type", "limb_count", "dlist_count", "table_limb_type", "entries"),
                    r.take("BBIIBI")))
    skel["limbs"] = [r.string() for _ in range(skel["entries"])]
    assert r.done()
    return skel


def decode_limb(body):
    r = Reader(body)
    limb = {"type": r.take("B"), "skin_type": r.take("B"), "skin_list": r.string(),
            "total_vtx": r.take("H"), "modifs": []}
    for _ in range(r.take("I")):
        value4 = r.take("H")
        vertices = [r.take("HHHBBBB") for _ in range(r.take("I"))]
        transforms = [r.take("BHHHB") for _ in range(r.take("I"))]
        limb["modifs"].append((value4, vertices, transforms))
    limb["skin_dlist"] = r.string()
    limb["leg"] = r.take("3f")
    limb["rot"] = r.take("3H")
    for key in ("child", "sibling", "dlist", "dlist2"):
        limb[key] = r.string()
    limb["trans"] = r.take("3H")
    limb["child_index"], limb["sibling_index"] = r.take("BB")
    assert r.done()
    return limb


def skeleton_sample():
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    samplegen.add_skeletons(sample)
    return sample


def replace_file(sample, name, data):
    next(f for f in sample.files if f.name == name).data = data


class SkeletonTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX):
        sample.write(self.dir)
        return subprocess.run([exe, *ED_ARGS], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def archive_entries(self, sample, exe, archive_name):
        result = self.run_ed(sample, exe)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with zipfile.ZipFile(os.path.join(self.dir, archive_name)) as archive:
            return {name: archive.read(name) for name in archive.namelist()}

    def test_skeleton_and_limb_files_in_both_builds(self):
        sample = skeleton_sample()
        p = skelgen.path
        for exe, archive_name in ((VORPEX, "vq.bzx"), (VORPEX_KAV, "kav.bzx")):
            with self.subTest(archive=archive_name):
                entries = self.archive_entries(sample, exe, archive_name)
                expected = {p(name): value for name, value in skelgen.expected_entries().items()}
                self.assertEqual(sorted(entries), sorted(["version", "portVersion"] + list(expected)))
                for path, (code, body) in expected.items():
                    data = entries[path]
                    if code is None:
                        self.assertEqual(data, b"", path)
                        continue
                    self.assertEqual(data[4:8], code[::-1], path)
                    self.assertEqual(data[8:12], bytes(4), path)  # version 0
                    self.assertEqual(data[HEADER_SIZE:], body, path)

                skel = decode_skeleton(entries[p("gSkelSkel")][HEADER_SIZE:])
                self.assertEqual(skel, {"type": 0, "limb_type": 1, "limb_count": 2, "dlist_count": 0,
                                        "table_limb_type": 1, "entries": 2,
                                        "limbs": ["objects/object_skel/gSkelRootLimb",
                                                  "objects/object_skel/gSkelArmLimb"]})

                root = decode_limb(entries[p("gSkelRootLimb")][HEADER_SIZE:])
                self.assertEqual((root["type"], root["trans"], root["child_index"], root["sibling_index"]),
                                 (1, (0xFFFB, 10, 300), 1, 0xFF))
                self.assertEqual((root["dlist"], root["dlist2"], root["child"], root["modifs"]), ("", "", "", []))

                legacy = decode_limb(entries[p("gSkelLegacyLimb")][HEADER_SIZE:])
                self.assertEqual((legacy["leg"], legacy["rot"]), ((1.5, -2.0, 0.25), (0x10, 0x20, 0x8000)))
                self.assertEqual(legacy["child"], "objects/object_skel/gSkelLegacyLimbLimb_000060")
                child = decode_limb(entries[p("gSkelLegacyLimbLimb_000060")][HEADER_SIZE:])
                # Its sibling's name is "&gSkelLegacyLimb": the sign is not part of the path.
                self.assertEqual((child["child"], child["sibling"]), ("", "objects/object_skel/gSkelLegacyLimb"))

                skin = decode_limb(entries[p("gSkelSkinLimb")][HEADER_SIZE:])
                self.assertEqual((skin["type"], skin["skin_type"], skin["total_vtx"], skin["skin_dlist"]), (3, 4, 3, ""))
                self.assertEqual(skin["modifs"], [(0x0102,
                                                   [(5, 0xFFFA, 7, 0xFF, 2, 0x7F, 0xAB), (0xFFFF, 0, 1, 0, 0, 0x80, 0)],
                                                   [(3, 0xFED4, 400, 0xFE0C, 0x40)])])

    def test_header_holds_the_limb_enum_and_the_skeleton_define_only(self):
        result = self.run_ed(skeleton_sample())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(os.path.join(self.dir, skelgen.HEADER)) as f:
            text = f.read()
        self.assertIn("\n" + skelgen.ENUM_TEXT, text)
        self.assertIn('#define dgSkelSkel "__BRX__objects/object_skel/gSkelSkel"\n', text)
        for name in ("gSkelRootLimb", "gSkelSkelLimbs", "gSkelSkinLimb"):
            self.assertNotIn(f"#define d{name} ", text)

    def test_display_lists_the_limbs_point_at(self):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        data = bytearray(0xC0)
        seg = skelgen.seg
        struct.pack_into(">3h2BI", data, 0x00, 0, 0, 0, 0xFF, 0xFF, seg(0x80))  # standard
        struct.pack_into(">3h2BII", data, 0x10, 0, 0, 0, 0xFF, 0xFF, seg(0x90), seg(0xA0))  # LOD: near, far
        struct.pack_into(">3h2BiI", data, 0x20, 0, 0, 0, 0xFF, 0xFF, 11, seg(0xB0))  # skin, a list
        for offset in (0x80, 0x90, 0xA0, 0xB0):
            struct.pack_into(">II", data, offset, 0xDF000000, 0)
        sample.add_file("object_dl_limbs", bytes(data))
        sample.add_xml("objects/object_dl_limbs.xml", samplegen.file_element("object_dl_limbs", "VQ", 6, [
            '<Limb Name="gStdLimb" LimbType="Standard" Offset="0x0"/>',
            '<Limb Name="gLodLimb" LimbType="LOD" Offset="0x10"/>',
            '<Limb Name="gListSkinLimb" LimbType="Skin" Offset="0x20"/>',
        ]))
        entries = self.archive_entries(sample, VORPEX, "vq.bzx")
        folder = "objects/object_dl_limbs/"
        for name in ("gStdLimbDL_000080", "gLodLimbDL_000090", "gLodLimbFarDL_0000A0", "gListSkinLimbDL_0000B0"):
            self.assertEqual(entries[folder + name][4:8], b"TLDQ", name)
        std = decode_limb(entries[folder + "gStdLimb"][HEADER_SIZE:])
        self.assertEqual((std["dlist"], std["dlist2"]), (folder + "gStdLimbDL_000080", ""))
        lod = decode_limb(entries[folder + "gLodLimb"][HEADER_SIZE:])
        self.assertEqual((lod["dlist"], lod["dlist2"]), (folder + "gLodLimbDL_000090", folder + "gLodLimbFarDL_0000A0"))
        skin = decode_limb(entries[folder + "gListSkinLimb"][HEADER_SIZE:])
        self.assertEqual((skin["skin_type"], skin["skin_list"], skin["dlist"]), (11, folder + "gListSkinLimbDL_0000B0", ""))

    def test_a_list_in_a_segment_whose_first_file_is_empty_is_placed_in_that_file(self):
        # The first file of segment 6 holds no resource: its own folder names
        # the list, as display lists name what they call.
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        data = bytearray(0x90)
        struct.pack_into(">3h2BI", data, 0x00, 0, 0, 0, 0xFF, 0xFF, skelgen.seg(0x80))
        struct.pack_into(">II", data, 0x80, 0xDF000000, 0)
        sample.add_file("object_empty", bytes(0x10))
        sample.add_file("object_dl_limbs", bytes(data))
        limbs = samplegen.file_element("object_dl_limbs", "VQ", 6, [
            '<Limb Name="gStdLimb" LimbType="Standard" Offset="0x0"/>'])
        empty = samplegen.file_element("object_empty", "VQ", 6, [])
        sample.add_xml("objects/object_dl_limbs.xml",
                       empty.replace("</Root>\n", "") + limbs.replace("<Root>\n", ""))
        entries = self.archive_entries(sample, VORPEX, "vq.bzx")
        std = decode_limb(entries["objects/object_dl_limbs/gStdLimb"][HEADER_SIZE:])
        self.assertEqual(std["dlist"], "objects/object_empty/gStdLimbDL_000080")

    def test_damaged_data_and_bad_attributes_end_the_run(self):
        data = skelgen.file_bytes()
        huge_modif_count = data[:0x102] + struct.pack(">H", 0xFFFF) + data[0x104:]
        cases = [
            ("skin modification count past the data", huge_modif_count, None, "invalid-extracted-data"),
            ("table count past the data", data,
             ('LimbMax="SKEL_LIMB_MAX"/>',
              'LimbMax="SKEL_LIMB_MAX"/>\n        <LimbTable Name="gBigTable" LimbType="Standard" Count="4000" Offset="0x10"/>'),
             "invalid-extracted-data"),
            ("unknown skeleton type", data, ('Type="Normal"', 'Type="Wobbly"'),
             "invalid value found for 'Type' attribute"),
            ("lower-case limb kind", data, ('LimbType="Legacy"', 'LimbType="legacy"'),
             "invalid value found for 'LimbType' attribute"),
            ("limb without its enum name", data, (' EnumName="SKEL_LIMB_ARM"', ''),
             "at least one limb is missing its 'EnumName' attribute"),
        ]
        for label, rom_data, xml_change, message in cases:
            with self.subTest(label):
                sample = skeleton_sample()
                replace_file(sample, skelgen.NAME, rom_data)
                if xml_change:
                    key = f"objects/{skelgen.NAME}.xml"
                    self.assertIn(xml_change[0], sample.xml[key])
                    sample.xml[key] = sample.xml[key].replace(xml_change[0], xml_change[1], 1)
                result = self.run_ed(sample)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()

"""Display lists through `vorpex ed`: the QDLT files with their rewritten
commands and path hashes, the vertex-array (QARR) and matrix (QMTX) files the
list exporter writes beside them, decoded here from the ROM words the tests
place; and the errors of lists that cannot be measured."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, resource_header, scratch_dir

FOLDER = "objects/object_dlrw"


def big(*pairs):
    return b"".join(struct.pack(">II", hi, lo) for hi, lo in pairs)


def words(body):
    """The (hi, lo) pairs of a QDLT body after its 24-byte preamble."""
    return [struct.unpack_from("<II", body, i) for i in range(24, len(body), 8)]


def path(name):
    return f"{FOLDER}/{name}"


def h(name):
    return samplegen.hash_words(path(name))


class RewriteSample:
    """One object file of small lists, each showing some rows of the rewrite
    table, laid out by hand."""

    def __init__(self):
        data = bytearray(0x400)
        # Eight vertices at 0; the fourth has texT 1024 and the fifth texT 0.
        self.vertices = [(i, -i, 100 * i, 0x1111, 32 * i, 16 * i, i, 2 * i, 3 * i, 255 - i) for i in range(8)]
        self.vertices[3] = (3, 3, 3, 0, 7, 1024, 1, 1, 1, 1)
        self.vertices[4] = (4, 4, 4, 0, 8, 0, 2, 2, 2, 2)
        for i, v in enumerate(self.vertices):
            struct.pack_into(">3hH2h4B", data, 16 * i, *v)
        # A matrix at 0x1A0 that no element declares.
        self.matrix = [65536, 0, 0, 0, 0, 65536, 0, 0, 0, 0, 65536, 0, -5, 7, 9, 65536]
        struct.pack_into(">16i", data, 0x1A0, *self.matrix)
        self.lists = {}
        self.xml = []
        self.offset = 0x200
        self.data = data

    def add(self, name, pairs, extra=""):
        offset = self.offset
        self.data[offset:offset + 8 * len(pairs)] = big(*pairs)
        self.offset += 8 * len(pairs)
        self.lists[name] = offset
        self.xml.append(f'<DList Name="{name}" Offset="0x{offset:X}"{extra}/>')
        return offset

    def raw(self, pairs):
        offset = self.offset
        self.data[offset:offset + 8 * len(pairs)] = big(*pairs)
        self.offset += 8 * len(pairs)
        return offset

    def sample(self):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        sample.add_file("object_dlrw", bytes(self.data))
        sample.add_xml("objects/object_dlrw.xml", samplegen.file_element("object_dlrw", "VQ", 6, self.xml))
        return sample


class DisplayListTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX):
        sample.write(self.dir)
        return subprocess.run([exe, *ED_ARGS], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def archive(self, name="vq.bzx"):
        archive = zipfile.ZipFile(os.path.join(self.dir, name))
        self.addCleanup(archive.close)
        return archive

    def test_sample_object_in_both_builds(self):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        samplegen.add_dlist(sample)
        for exe, name, build in ((VORPEX, "vq.bzx", "vq"), (VORPEX_KAV, "kav.bzx", "kav")):
            with self.subTest(build=build):
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                archive = self.archive(name)
                expected = {r.paths[build]: r for r in sample.resources}
                self.assertEqual(archive.namelist(), ["version", "portVersion"] + sorted(expected, key=str.encode))
                for entry, res in expected.items():
                    self.assertEqual(archive.read(entry), resource_header(res.type_code) + res.body, entry)

        # The first bytes worked out by hand from the format table.
        body = archive.read("objects/object_dlist/gDlMainDL")[64:]
        self.assertEqual(body[:16], bytes([4] + [0xFF] * 7) + bytes.fromhex("00000033EFBEEFBE"))
        self.assertEqual(body[24:32], bytes.fromhex("00001020") + bytes(4))
        vtx = archive.read("objects/object_dlist/object_dlistVtx_000000")[64:]
        self.assertEqual(vtx[:8], bytes([25, 0, 0, 0, 4, 0, 0, 0]))
        # -10, 20, -30, flags dropped, s 0, t 256, colour 255 0 16 255.
        self.assertEqual(vtx[8:24], bytes.fromhex("F6FF 1400 E2FF 0000 0000 0001 FF00 10FF"))

    def test_rewrite_rows(self):
        rw = RewriteSample()
        vtx_dl = rw.add("gRwVtxDL", [(0x01008010, 0x06000000), (0x01002004, 0x06000030), (0xDF000000, 0)])
        rw.add("gRwOtherSegmentsDL", [
            (0xDE000000, 0x07000000),  # call to the start of segment 7
            (0xDE000000, 0x08000040),  # call into unregistered segment 8
            (0xDA380003, 0x0D000000),  # matrix in unregistered segment 13
            (0xE3001001, 0x00008000),  # texture LUT mode rgba16
            (0xFD100000, 0x08000000),  # texture image in segment 8
            (0xDE010000, 0x06000000 | vtx_dl),  # branch to a declared list
        ])
        rw.add("sShadowMaterialDL", [(0xFD100000, 0x06000000), (0xDF000000, 0)])
        rw.add("gRwMtxDL", [(0xDA380003, 0x060001A0), (0xDF000000, 0)])
        rw.add("gRwF3dexDL", [(0xB8000000, 0)], ' Ucode="f3dex"')
        undeclared = rw.raw([(0xE7000000, 0), (0xDF000000, 0)])
        rw.add("gRwCallsUndeclaredDL", [(0xDE000000, 0x06000000 | undeclared), (0xDF000000, 0)])
        result = self.run_ed(rw.sample())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        archive = self.archive()
        body = lambda name: archive.read(path(name))[64:]

        vtx_name = "object_dlrwVtx_000000"
        self.assertEqual(words(body("gRwVtxDL")), [
            (0x32008010, 0), h(vtx_name),
            (0x32002004, 0x30), h(vtx_name),  # into the middle of the same array
            (0xDF000000, 0)])
        self.assertEqual(words(body("gRwOtherSegmentsDL")), [
            (0xDE000000, 0x07000001),
            (0x3D000000, 0x08000008),
            (0xDA380003, 0x0D000001),
            (0xE3001001, 2),
            (0xFD100000, 0x08000001), (0xFD100000, 0x08000001),
            (0x31000000, 0), h("gRwVtxDL"),
            (0xDF000000, 0)])
        self.assertEqual(words(body("sShadowMaterialDL")),
                         [(0xFD100000, 0x0C000001), (0xFD100000, 0x0C000001), (0xDF000000, 0)])
        self.assertEqual(words(body("gRwMtxDL")),
                         [(0x36380003, 0x060001A0), h("gRwMtxDLMtx_0001A0"), (0xDF000000, 0)])
        self.assertEqual(words(body("gRwF3dexDL")), [(0xB8000000, 0), (0xDF000000, 0)])
        self.assertIn("Undefined opcode: B8\n", result.stdout)
        # The called list has no declaration: no hash, and no file of its own.
        self.assertEqual(words(body("gRwCallsUndeclaredDL")), [(0x31000000, 0), (0, 0), (0xDF000000, 0)])
        self.assertIn(f"dListDecl == nullptr! Addr = {undeclared:08X}", result.stdout + result.stderr)
        self.assertNotIn(path(f"object_dlrwDL_{undeclared:06X}"), archive.namelist())

        # The array both loads use, written once from its declaration; the
        # matrix the list made, in its own file.
        vtx = archive.read(path(vtx_name))
        records = b"".join(struct.pack("<3hH2h4B", *v[:3], 0, *v[4:]) for v in rw.vertices)
        self.assertEqual(vtx, resource_header(b"QARR") + struct.pack("<II", 25, 8) + records)
        self.assertEqual(archive.read(path("gRwMtxDLMtx_0001A0")), resource_header(b"QMTX") + struct.pack("<16i", *rw.matrix))

    def test_references_named_by_the_symbol_map_hash_paths_without_the_address_sign(self):
        # The symbol map names a list and a texture of the shared file in
        # segment 4, which declares neither: the names come with a leading "&".
        rw = RewriteSample()
        rw.add("gRwSymbolsDL", [(0xDE000000, 0x04000080), (0xFD100000, 0x04000090), (0xDF000000, 0)])
        sample = rw.sample()
        sample.symbols = {0x04000080: "gKeepSymDL", 0x04000090: "gKeepSymTex"}
        for exe, name in ((VORPEX, "vq.bzx"), (VORPEX_KAV, "kav.bzx")):
            with self.subTest(archive=name):
                remove_archives(self.dir)
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                keep = lambda symbol: samplegen.hash_words(f"gameplay_keep/{symbol}")
                self.assertEqual(words(self.archive(name).read(path("gRwSymbolsDL"))[64:]), [
                    (0x31000000, 0), keep("gKeepSymDL"),
                    (0x20100000, 0), keep("gKeepSymTex"),
                    (0xDF000000, 0)])

    def test_sun_list_halves_its_texture_loads(self):
        rw = RewriteSample()
        rw.add("gSunDL", [
            (0x01002004, 0x06000030),  # vertices 3 and 4: texT 1024 and 0
            (0xF3000000, 0x0703F400),  # load block, lrs 0x3F
            (0xF3000000, 0x00000400),  # load block, lrs 0: becomes -1, written as 0xFFF
            (0xF5100400, 0x00000000),  # set tile on tile 0: size dropped to 4b
            (0xF5100400, 0x07000000),  # set tile on the load tile: size kept
            (0xDF000000, 0)])
        result = self.run_ed(rw.sample())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        archive = self.archive()
        self.assertEqual(words(archive.read(path("gSunDL"))[64:]), [
            (0x32002004, 0), h("object_dlrwVtx_000030"),
            (0xF3000000, 0x0701F400),
            (0xF3000000, 0x00FFF400),
            (0xF5000400, 0),
            (0xF5100400, 0x07000000),
            (0xDF000000, 0)])
        vtx = archive.read(path("object_dlrwVtx_000030"))[64:]
        self.assertEqual(struct.unpack_from("<2I", vtx), (25, 2))
        # texT 1024 -> ((32 - 1) / 2) << 5 = 480; texT 0 -> ((-1) / 2) << 5 = 0.
        self.assertEqual(struct.unpack_from("<h", vtx, 8 + 10)[0], 480)
        self.assertEqual(struct.unpack_from("<h", vtx, 8 + 16 + 10)[0], 0)

    def test_call_in_a_file_of_virtual_addresses_makes_its_list_in_both_printers(self):
        # Without "Segment" the file's addresses are its "BaseAddress" plus
        # the offset: the call goes to the list at 0x180.
        data = bytearray(0x200)
        data[0x60:0x70] = big((0xDE000000, 0x80800180), (0xDF000000, 0))
        data[0x180:0x190] = big((0xE7000000, 0), (0xDF000000, 0))
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        sample.add_file("object_va", bytes(data))
        sample.add_xml("objects/object_va.xml",
                       '<Root>\n    <File Name="object_va" Game="VQ" BaseAddress="0x80800000">\n'
                       '        <DList Name="gCallerDL" Offset="0x60"/>\n    </File>\n</Root>\n')
        sample.write(self.dir)
        for mode in ([], ["-ulzdl", "1"]):
            with self.subTest(mode=mode):
                remove_archives(self.dir)
                result = subprocess.run([VORPEX, *ED_ARGS, *mode], capture_output=True, text=True,
                                        cwd=self.dir, timeout=120)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                # The called list exists and, declared by nothing, is named by the walk.
                self.assertIn("dListDecl2 == nullptr! Addr = 00800180", result.stdout + result.stderr)
                body = self.archive().read("objects/object_va/gCallerDL")[64:]
                self.assertEqual(words(body), [(0x31000000, 0), (0, 0), (0xDF000000, 0)])

    def test_lists_that_cannot_be_measured_or_read(self):
        cases = [
            # (description, list words, extra attribute, expected text)
            ("empty ucode", [(0xDF000000, 0)], ' Ucode=""', "Invalid ucode type in node: DList"),
            ("unknown ucode", [(0xDF000000, 0)], ' Ucode="f3dzex"', "Invalid ucode type in node: DList"),
            ("no end", [(0xE7000000, 0)],
             "", "reached end of file when trying to find the end of the DisplayList starting at offset 0x3F8"),
        ]
        for description, pairs, extra, text in cases:
            with self.subTest(description):
                rw = RewriteSample()
                rw.offset = 0x400 - 8 * len(pairs)
                rw.add("gBadDL", pairs, extra)
                result = self.run_ed(rw.sample())
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(text, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))


if __name__ == "__main__":
    unittest.main()

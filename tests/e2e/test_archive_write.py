"""The archive write, end to end: every archive (the main one, the
custom-assets one, the one "gbrx" packs) opens with Python's zipfile, every
entry's CRC checked, and passes `unzip -t`; an entry is deflated when that
makes it smaller and stored otherwise, at any size. SIGINT or SIGTERM while
the archive is written ends the run with status 128 + the signal and leaves
no temporary file beside the archive."""

import glob
import os
import random
import signal
import subprocess
import unittest
import zipfile
import zlib

import samplegen
from vorpextest import ED_ARGS, VORPEX, scratch_dir

TOOLS = os.environ.get("VORPEX_TOOLS", "")
PRELOAD = os.path.join(TOOLS, "libraise_signal_at.so")


def noise(length, seed):
    rng = random.Random(seed)
    return bytes(rng.getrandbits(8) for _ in range(length))


def shrinks(data):
    """Whether a level-9 deflate stream of the bytes is shorter than they are."""
    deflater = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return len(deflater.compress(data) + deflater.flush()) < len(data)


class ArchiveWriteTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self, both_builds=False)

    def run_tool(self, args, env=None):
        return subprocess.run([VORPEX, *args], capture_output=True, text=True, cwd=self.dir, timeout=120, env=env)

    def check_archive(self, name):
        """Opens the archive with zipfile and unzip; returns its entries' methods by name."""
        path = os.path.join(self.dir, name)
        with zipfile.ZipFile(path) as archive:
            self.assertIsNone(archive.testzip(), name)
            methods = {}
            for info in archive.infolist():
                data = archive.read(info)
                expected = zipfile.ZIP_DEFLATED if shrinks(data) else zipfile.ZIP_STORED
                self.assertEqual(info.compress_type, expected, f"{name}: {info.filename}, {len(data)} bytes")
                methods[info.filename] = info.compress_type
        result = subprocess.run(["unzip", "-tq", path], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return methods

    def test_main_archive_deflates_what_shrinks_and_stores_the_rest(self):
        sample = samplegen.make_sample()
        sample.add_file("object_noise", noise(0x200, 1) + bytes(0x40))
        sample.add_xml("objects/object_noise.xml", samplegen.file_element("object_noise", "VQ", 6, [
            '<Blob Name="gNoiseBlob" Offset="0x0" Size="200"/>',
            '<Blob Name="gZeroBlob" Offset="0x200" Size="40"/>',
        ]))
        sample.write(self.dir)
        result = self.run_tool(ED_ARGS)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        methods = self.check_archive("vq.bzx")
        # The version entry is too short to shrink, and so is an empty entry
        # (a named limb table has no exporter); most resource files shrink.
        self.assertEqual([methods[n] for n in ("version", "objects/object_skel/gSkelSkelLimbs")],
                         [zipfile.ZIP_STORED] * 2)
        self.assertEqual(methods["objects/object_noise/gZeroBlob"], zipfile.ZIP_DEFLATED)
        self.assertGreater(list(methods.values()).count(zipfile.ZIP_DEFLATED), len(methods) // 2)

    def test_packed_archives_go_the_same_way(self):
        files = {"objects/a/zeros": bytes(3000), "objects/a/noise": noise(9000, 2), "objects/a/empty": b"",
                 "objects/a/tiny": b"\x00" * 12}
        for rel, data in files.items():
            for folder in ("Extract", "assets"):
                path = os.path.join(self.dir, folder, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as out:
                    out.write(data)
        result = self.run_tool(["gbrx", "-se", "BRX", "--customBrxFile", "custom.bzx", "--customAssetsPath", "assets"])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for name in ("vq.bzx", "custom.bzx"):
            with self.subTest(archive=name):
                methods = self.check_archive(name)
                self.assertEqual(methods["objects/a/noise"], zipfile.ZIP_STORED)
                self.assertEqual(methods["objects/a/empty"], zipfile.ZIP_STORED)
                self.assertEqual(methods["objects/a/zeros"], zipfile.ZIP_DEFLATED)

    def test_signal_while_the_archive_is_written_leaves_no_temporary_file(self):
        if not os.path.exists(PRELOAD):
            self.skipTest("the preload library is not built")
        samplegen.make_sample().write(self.dir)
        archive = os.path.join(self.dir, "vq.bzx")
        # (library call the signal lands in, signal, whether the new archive is complete by then)
        cases = [
            ("crc32", signal.SIGINT, False),  # while libzip writes the entries
            ("crc32", signal.SIGTERM, False),
            ("fdopen", signal.SIGINT, True),  # as libzip opens its temporary file to write the whole archive
        ]
        for at, number, written in cases:
            with self.subTest(at=at, signal=number.name):
                with zipfile.ZipFile(archive, "w") as earlier:
                    earlier.writestr("earlier", b"earlier bytes")
                with open(archive, "rb") as f:
                    before = f.read()
                env = dict(os.environ, LD_PRELOAD=PRELOAD, VORPEX_TEST_SIGNAL_AT=at,
                           VORPEX_TEST_SIGNAL=str(int(number)),
                           ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
                result = self.run_tool(ED_ARGS, env=env)
                self.assertEqual(result.returncode, 128 + number, result.stdout + result.stderr)
                self.assertEqual(glob.glob(archive + ".*"), [])
                if written:
                    with zipfile.ZipFile(archive) as done:
                        self.assertIsNone(done.testzip())
                        self.assertIn("version", done.namelist())
                        self.assertEqual(done.read("earlier"), b"earlier bytes")
                else:
                    self.assertIn("Failed to close ZIP (BZX) file. Error: Operation cancelled", result.stdout)
                    with open(archive, "rb") as f:
                        self.assertEqual(f.read(), before)


if __name__ == "__main__":
    unittest.main()

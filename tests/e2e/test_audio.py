"""Audio tables through `vorpex ed`: the audio resource's own file and one
file per sample, soundfont and sequence, decoded here and compared with the
values the generator placed; the XML documents of "-oxml" read back with
xml.etree beside their raw data files; and damaged audio data that must end
the run with an error instead of a crash."""

import os
import struct
import subprocess
import unittest
import xml.etree.ElementTree as ET
import zipfile

import audiogen
import samplegen
from vorpextest import VORPEX, VORPEX_KAV, scratch_dir

ED_ARGS = ["ed", "-i", "xml", "-b", "rom", "-fl", "lists", "-rconf", "cfg.xml", "-se", "BRX", "-o", "out"]

CODECS = ["ADPCM", "S8", "S16MEM", "ADPCMSMALL", "REVERB", "S16", "UNK6", "UNK7"]
MEDIUMS = ["Ram", "Unk", "Cart", "Disk", "ERROR", "RamUnloaded"]
CACHE_POLICIES = ["Temporary", "Persistent", "Either", "Permanent"]


def word(table, value):
    return table[value] if value < len(table) else "ERROR"


def f32(value):
    """The value as a 32-bit float holds it."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def header_of(entry):
    """Type code (as its letters) and version of a 64-byte resource header."""
    return entry[4:8][::-1], struct.unpack_from("<I", entry, 8)[0], struct.unpack_from("<I", entry, 20)[0]


def tuned(sound):
    return None if sound is None else (sound[0].reference, f32(sound[1]))


class AudioTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, audio, exe=VORPEX, extra=()):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        samplegen.add_audio(sample, audio)
        sample.write(self.dir)
        return subprocess.run([exe, *ED_ARGS, *extra], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def archive_entries(self, name):
        with zipfile.ZipFile(os.path.join(self.dir, name)) as archive:
            return {n: archive.read(n) for n in archive.namelist() if n.startswith("audio/")}

    def test_binary_files_hold_the_values_placed(self):
        audio = audiogen.build_audio(labelled=False)
        for exe, archive in ((VORPEX, "vq.bzx"), (VORPEX_KAV, "kav.bzx")):
            with self.subTest(build=archive):
                result = self.run_ed(audio, exe)
                self.assertEqual(result.returncode, 0, result.stderr)
                # The unlabelled soundfont and sequence get numbered names, with a warning each.
                self.assertIn("font 1 has no label", result.stderr)
                self.assertIn("sequence 3 has no label", result.stderr)
                entries = self.archive_entries(archive)
                expected = (["audio/gAudio"] + [f"audio/samples/{s.name}_META" for s in audio.samples.values()]
                            + [f"audio/fonts/{f.name}" for f in audio.fonts]
                            + [f"audio/sequences/{q.name}" for q in audio.sequences])
                self.assertEqual(sorted(entries), sorted(expected))
                self.assertIn("audio/fonts/font_1", entries)
                self.assertIn("audio/samples/sample_2_00000080_META", entries)
                self.assertEqual(len(entries["audio/gAudio"]), 64)
                codes = {"gAudio": b"QAUD", "samples": b"QSMP", "fonts": b"QSFT", "sequences": b"QSEQ"}
                for path, entry in entries.items():
                    self.assertEqual(header_of(entry), (codes[path.split("/")[1]], 2, 0), path)
                self.check_samples(audio, entries)
                self.check_fonts(audio, entries)
                self.check_sequences(audio, entries)

    def check_samples(self, audio, entries):
        for s in audio.samples.values():
            got = audiogen.decode_sample(entries[f"audio/samples/{s.name}_META"][64:])
            self.assertEqual(got, dict(codec=s.codec, medium=s.medium, bit26=0, relocated=0, data=s.data,
                                       loop=s.loop, book=s.book), s.name)
        # The sample both soundfonts use is read once, under its first bank and label.
        self.assertEqual(audio.samples[0x40].name, "SampleB")

    def check_fonts(self, audio, entries):
        for f in audio.fonts:
            got = audiogen.decode_font(entries[f"audio/fonts/{f.name}"][64:])
            self.assertEqual((got["index"], got["medium"], got["cache"], got["data"]),
                             (f.index, f.medium, f.cache_policy, (f.data1, f.data2, f.data3)))
            drums = []
            for d in f.drums:
                if d is None:
                    drums.append(dict(release=0, pan=0, loaded=0, envelope=[], has_sample=0, ref="", tuning=0.0))
                else:
                    drums.append(dict(release=d[0], pan=d[1], loaded=d[2], envelope=d[4], has_sample=1,
                                      ref=d[5].reference, tuning=f32(d[3])))
            self.assertEqual(got["drums"], drums, f.name)
            instruments = []
            for i in f.instruments:
                if i is None:
                    instruments.append(dict(valid=0, loaded=0, lo=0, hi=0, release=0, envelope=[], low=None,
                                            normal=None, high=None))
                else:
                    instruments.append(dict(valid=1, loaded=i[0], lo=i[1], hi=i[2], release=i[3], envelope=i[4],
                                            low=tuned(i[5]), normal=tuned(i[6]), high=tuned(i[7])))
            self.assertEqual(got["instruments"], instruments, f.name)
            self.assertEqual(got["sfx"], [tuned(x) for x in f.sfx], f.name)

    def check_sequences(self, audio, entries):
        for q in audio.sequences:
            got = audiogen.decode_sequence(entries[f"audio/sequences/{q.name}"][64:])
            self.assertEqual(got, dict(data=q.data, index=q.index, medium=q.medium, cache=q.cache_policy,
                                       font_ids=q.font_ids), q.name)
        # The entry of size 0 carries the bytes of the sequence it names.
        self.assertEqual(audio.sequences[2].data, audio.sequences[0].data)

    def test_xml_documents_and_raw_files(self):
        audio = audiogen.build_audio()
        result = self.run_ed(audio, extra=["-oxml", "asf,asp,asq"])
        self.assertEqual(result.returncode, 0, result.stderr)
        entries = self.archive_entries("vq.bzx")
        # Besides the resource's own file: two files per sample and sequence, one per soundfont.
        self.assertEqual(len(entries), 1 + 2 * len(audio.samples) + len(audio.fonts) + 2 * len(audio.sequences))

        def doc(path):
            text = entries[path].decode()
            self.assertFalse(text.startswith("<?xml"), path)
            return ET.fromstring(text)

        for s in audio.samples.values():
            root = doc(f"audio/samples/{s.name}_META")
            raw = f"audio/samples/{s.name}_RAW"
            self.assertEqual(root.tag, "Sample")
            self.assertEqual(root.attrib, {"Version": "0", "Codec": word(CODECS, s.codec),
                                           "Medium": word(MEDIUMS, s.medium), "bit26": "0", "Relocated": "0",
                                           "Size": str(len(s.data)), "Path": raw})
            self.assertEqual(list(root.attrib), ["Version", "Codec", "Medium", "bit26", "Relocated", "Size", "Path"])
            self.assertEqual(entries[raw], s.data)
            loop, book = root.find("ADPCMLoop"), root.find("ADPCMBook")
            start, end, count, states = s.loop
            # The count prints as a signed number: an endless loop is -1.
            self.assertEqual(loop.attrib, {"Start": str(start), "End": str(end),
                                           "Count": str(count - (1 << 32) if count >= 1 << 31 else count)})
            self.assertEqual([int(p.get("State")) for p in loop.findall("Predictor")], states)
            self.assertEqual(book.attrib, {"Order": str(s.book[0]), "Npredictors": str(s.book[1])})
            self.assertEqual([int(p.get("Page")) for p in book.findall("Book")], s.book[2])

        for f in audio.fonts:
            root = doc(f"audio/fonts/{f.name}")
            self.assertEqual(root.attrib, {"Version": "0", "Num": str(f.index), "Medium": word(MEDIUMS, f.medium),
                                           "CachePolicy": word(CACHE_POLICIES, f.cache_policy),
                                           "Data1": str(f.data1), "Data2": str(f.data2), "Data3": str(f.data3)})
            self.assertEqual([c.tag for c in root], ["Drums", "Instruments", "SfxTable"])
            drums = root.find("Drums")
            self.assertEqual(drums.get("Count"), str(len(f.drums)))
            for element, d in zip(drums.findall("Drum"), f.drums, strict=True):
                if d is None:
                    d = (0, 0, 0, 0.0, [], None)
                self.assertEqual(element.get("SampleRef"), d[5].reference if d[5] else "")
                self.assertEqual(float(element.get("Tuning")), f32(d[3]))
                self.assertEqual((element.get("ReleaseRate"), element.get("Pan"), element.get("Loaded")),
                                 tuple(str(v) for v in d[:3]))
                self.check_envelope(element, d[4])
            instruments = root.find("Instruments")
            self.assertEqual(instruments.get("Count"), str(len(f.instruments)))
            for element, i in zip(instruments.findall("Instrument"), f.instruments, strict=True):
                self.assertEqual(element.get("IsValid"), "false" if i is None else "true")
                self.assertEqual([c.tag for c in element],
                                 ["Envelopes", "LowNotesSound", "NormalNotesSound", "HighNotesSound"])
                if i is None:
                    i = (0, 0, 0, 0, [], None, None, None)
                self.assertEqual([element.get(a) for a in ("Loaded", "NormalRangeLo", "NormalRangeHi", "ReleaseRate")],
                                 [str(v) for v in i[:4]])
                self.check_envelope(element, i[4])
                for tag, sound in zip(("LowNotesSound", "NormalNotesSound", "HighNotesSound"), i[5:]):
                    self.check_sound(element.find(tag), sound)
            sfx = root.find("SfxTable")
            self.assertEqual(sfx.get("Count"), str(len(f.sfx)))
            for element, sound in zip(sfx.findall("Sfx"), f.sfx, strict=True):
                self.check_sound(element, sound)

        for q in audio.sequences:
            root = doc(f"audio/sequences/{q.name}_META")
            raw = f"audio/sequencedata/{q.name}_RAW"
            self.assertEqual(root.attrib, {"Index": str(q.index), "Medium": word(MEDIUMS, q.medium),
                                           "CachePolicy": word(CACHE_POLICIES, q.cache_policy),
                                           "Size": str(len(q.data)), "Path": raw})
            self.assertEqual([int(e.get("FontIdx")) for e in root.find("FontIndicies").findall("FontIndex")],
                             q.font_ids)
            self.assertEqual(entries[raw], q.data)

    def check_envelope(self, element, points):
        envelopes = element.find("Envelopes")
        self.assertEqual(envelopes.get("Count"), str(len(points)))
        self.assertEqual([(int(e.get("Delay")), int(e.get("Arg"))) for e in envelopes.findall("Envelope")], points)

    def check_sound(self, element, sound):
        if sound is None:
            # An absent sound keeps its element, without attributes.
            self.assertEqual(element.attrib, {})
        else:
            self.assertEqual(element.get("SampleRef"), sound[0].reference)
            self.assertEqual(float(element.get("Tuning")), f32(sound[1]))

    def test_only_the_kinds_asked_for_become_documents(self):
        audio = audiogen.build_audio()
        result = self.run_ed(audio, extra=["-oxml", "asp"])
        self.assertEqual(result.returncode, 0, result.stderr)
        entries = self.archive_entries("vq.bzx")
        for s in audio.samples.values():
            self.assertTrue(entries[f"audio/samples/{s.name}_META"].startswith(b"<Sample"))
        self.assertEqual(header_of(entries["audio/fonts/MainFont"])[0], b"QSFT")
        self.assertEqual(header_of(entries["audio/sequences/seq_title"])[0], b"QSEQ")

    def test_damaged_audio_data_ends_the_run(self):
        def code_u16(at, value):
            return lambda audio: struct.pack_into(">H", audio.code, at, value)

        def bank_u32(at_of, value):
            return lambda audio: struct.pack_into(">I", audio.bank, at_of(audio), value)

        header_a = lambda audio: audio.sample_places[(0, 0x00)][0]
        book_a = lambda audio: audio.sample_places[(0, 0x00)][2]
        font0 = audiogen.FONT_TABLE + 16
        seq2 = audiogen.SEQ_TABLE + 16 + 32
        cases = [
            ("bank index outside the bank table", code_u16(font0 + 10, 0x0900), "index 9 lies outside"),
            ("sequence standing for one past the table", lambda a: struct.pack_into(">I", a.code, seq2, 4),
             "index 4 lies outside"),
            ("sample larger than its file", bank_u32(header_a, 0x00FFFFFF), "outside the file 'Audiotable'"),
            ("book whose size overflows", bank_u32(lambda a: book_a(a), 0xFFFFFFFF), "outside the file 'Audiobank'"),
            ("soundfont table longer than code", code_u16(audiogen.FONT_TABLE, 0x7FFF), "outside the file 'code'"),
            ("sequence past its file", lambda a: struct.pack_into(">I", a.code, audiogen.SEQ_TABLE + 16 + 4, 0x1000),
             "outside the file 'Audioseq'"),
        ]
        for name, damage, text in cases:
            with self.subTest(name):
                audio = audiogen.build_audio()
                audio.code = bytearray(audio.files["code"])
                audio.bank = bytearray(audio.files["Audiobank"])
                damage(audio)
                audio.files["code"], audio.files["Audiobank"] = bytes(audio.code), bytes(audio.bank)
                result = self.run_ed(audio)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("[invalid-extracted-data]", result.stderr)
                self.assertIn(text, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))

    def test_labels_that_leave_their_folder_end_the_run(self):
        for label in ("../escape", "/abs", "a/../../b"):
            with self.subTest(label=label):
                audio = audiogen.build_audio()
                audio.fonts[0].label = label
                result = self.run_ed(audio)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("leaves its folder", result.stderr)
                self.assertIn("[invalid-attribute-value]", result.stderr)


if __name__ == "__main__":
    unittest.main()

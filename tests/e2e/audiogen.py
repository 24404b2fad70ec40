"""Synthetic audio data: the tables in "code", soundfonts in "Audiobank",
sample data in "Audiotable" and sequences in "Audioseq", laid out by hand
from the format tables, with a record of every value placed.

    audio = build_audio()
    audio.files          # {"code": bytes, "Audiobank": ..., ...}
    audio.element()      # the <Audio> element describing it
    audio.samples        # address -> Sample, the values the tool must read
    audio.fonts, audio.sequences

`encode_*` turn the recorded values into the bodies of the QSMP, QSFT and
QSEQ files; `decode_*` read such bodies back. Standard library only.
"""

import struct

# Table offsets inside "code".
FONT_TABLE, SEQ_TABLE, BANK_TABLE, SEQ_FONT_TABLE = 0x10, 0x100, 0x200, 0x300
CODE_SIZE = 0x400


class Sample:
    def __init__(self, bank, address, data, codec, medium, loop, book, label):
        self.bank = bank  # the bank through which the tool first reaches it
        self.address = address
        self.data = data
        self.codec = codec
        self.medium = medium
        self.loop = loop  # (start, end, count, states)
        self.book = book  # (order, npredictors, values)
        self.label = label  # the label the tool must use ("" for none)

    @property
    def name(self):
        return self.label or f"sample_{self.bank}_{self.address:08X}"

    @property
    def reference(self):
        return f"audio/samples/{self.name}_META"


class Font:
    def __init__(self, index, medium, cache_policy, data1, data2, data3, label):
        self.index = index
        self.medium = medium
        self.cache_policy = cache_policy
        self.data1, self.data2, self.data3 = data1, data2, data3
        self.label = label
        # Drums: None or (releaseRate, pan, loaded, tuning, envelope, Sample).
        self.drums = []
        # Instruments: None (pointer 0) or (loaded, lo, hi, releaseRate,
        # envelope, low, normal, high) with each sound None or (Sample, tuning).
        self.instruments = []
        self.sfx = []  # None or (Sample, tuning)

    @property
    def name(self):
        return self.label or f"font_{self.index}"


class Sequence:
    def __init__(self, index, data, medium, cache_policy, font_ids, label):
        self.index = index
        self.data = data
        self.medium = medium
        self.cache_policy = cache_policy
        self.font_ids = font_ids
        self.label = label

    @property
    def name(self):
        return self.label or f"sequence_{self.index}"


class FontBlob:
    """One soundfont's bytes; every pointer in it is relative to its start."""

    def __init__(self, instrument_slots):
        self.buf = bytearray(8 + 4 * instrument_slots)

    def put(self, data):
        self.buf += bytes(-len(self.buf) % 16)
        at = len(self.buf)
        self.buf += data
        return at

    def set_u32(self, at, value):
        struct.pack_into(">I", self.buf, at, value)


def envelope_bytes(points):
    return b"".join(struct.pack(">hh", d, a) for d, a in points)


class AudioSet:
    def __init__(self):
        self.files = {}
        self.samples = {}
        self.fonts = []
        self.sequences = []
        self.sample_label_elements = []  # (bank, offset, name or None)
        # (soundfont index, sample address) -> offsets in "Audiobank" of the
        # sample's header, loop and book as that soundfont holds them.
        self.sample_places = {}

    def element(self, name="gAudio"):
        seqs = "".join(f'<Sequence Name="{s.label}"/>' if s.label else "<Sequence/>"
                       for s in self.sequences if s.label is not None)
        banks = {}
        for bank, offset, label in self.sample_label_elements:
            banks.setdefault(bank, []).append(f'<Sample Name="{label}" Offset="0x{offset:X}"/>')
        samples = "".join(f'<Samples Bank="{b}">{"".join(v)}</Samples>' for b, v in banks.items())
        fonts = "".join(f'<Soundfont Index="{f.index}" Name="{f.label}"/>' for f in self.fonts if f.label)
        return (f'<Audio Name="{name}" Offset="0x0" SoundFontTableOffset="0x{FONT_TABLE:X}" '
                f'SequenceTableOffset="0x{SEQ_TABLE:X}" SampleBankTableOffset="0x{BANK_TABLE:X}" '
                f'SequenceFontTableOffset="0x{SEQ_FONT_TABLE:X}">'
                f'<Sequences>{seqs}</Sequences>{samples}{fonts}</Audio>')


def build_audio(labelled=True):
    """Two soundfonts over three banks and three samples (one shared by both
    soundfonts through different banks), four sequences (one standing for
    another). With labelled False the second soundfont and the last sequence
    have no label."""
    audio = AudioSet()
    code = bytearray(CODE_SIZE)
    table = bytearray(0x100)

    # Bank 0 and bank 2 both start at 0 in Audiotable; bank 1 at 0x100.
    banks = [(0x0, 0x100), (0x100, 0x0), (0x0, 0x100)]

    def sample(bank, offset, size, codec, medium, loop, book, label):
        address = banks[bank][0] + offset
        data = bytes((address + 3 * i) & 0xFF for i in range(size))
        table[address:address + size] = data
        s = Sample(bank, address, data, codec, medium, loop, book, label)
        audio.samples[address] = s
        return s

    sample_a = sample(0, 0x00, 0x20, 0, 0, (0, 0x20, 0, []),
                      (2, 2, [(-1) ** i * (100 * i + 7) for i in range(32)]), "SampleA")
    sample_b = sample(0, 0x40, 0x10, 1, 2, (4, 0x10, 0xFFFFFFFF, [i * 300 - 2400 for i in range(16)]),
                      (1, 1, list(range(-4, 4))), "SampleB")
    sample_c = sample(2, 0x80, 0x09, 5, 3, (0, 9, 2, [7] * 16), (0, 0, []), "")
    audio.sample_label_elements = [(0, 0x00, "SampleA"), (0, 0x40, "SampleB"),
                                   # The shared sample keeps the label of its first reading.
                                   (2, 0x40, "NotThisName")]

    def sample_header(blob, s, offset_in_bank, loop_cache):
        start, end, count, states = s.loop
        loop = struct.pack(">4I", start, end, count, 0) + (struct.pack(">16h", *states) if count else b"")
        order, npred, values = s.book
        book = struct.pack(">2I", order, npred) + struct.pack(f">{len(values)}h", *values)
        flags = (s.codec << 28) | (s.medium << 24) | len(s.data)
        key = s.address
        if key not in loop_cache:
            loop_at, book_at = blob.put(loop), blob.put(book)
            header_at = blob.put(struct.pack(">4I", flags, offset_in_bank, loop_at, book_at))
            loop_cache[key] = (header_at, loop_at, book_at)
        return loop_cache[key][0]

    env_long = [(1, 32000), (10, -5), (-1, 0)]
    env_one = [(-1, 7)]

    # Soundfont 0, bank 0: three drums (the second slot empty), three
    # instruments (the second empty, the third reaching note 127 with a high
    # sound pointer that must be ignored), two effects (the second empty).
    font0 = Font(0, 2, 1, 0x0011, 0x0303, 2, "MainFont")
    blob = FontBlob(3)
    headers = {}
    env_long_at = blob.put(envelope_bytes(env_long))
    env_one_at = blob.put(envelope_bytes(env_one))
    ha = sample_header(blob, sample_a, 0x00, headers)
    hb = sample_header(blob, sample_b, 0x40, headers)
    drum1 = blob.put(struct.pack(">4BIfI", 10, 64, 1, 0, ha, 1.5, env_long_at))
    drum3 = blob.put(struct.pack(">4BIfI", 250, 0, 0, 0, hb, -0.25, env_one_at))
    drum_list = blob.put(struct.pack(">3I", drum1, 0, drum3))
    font0.drums = [(10, 64, 1, 1.5, env_long, sample_a), None, (250, 0, 0, -0.25, env_one, sample_b)]
    inst1 = blob.put(struct.pack(">4BI", 1, 20, 90, 200, env_long_at)
                     + struct.pack(">IfIfIf", ha, 0.5, hb, 1.0, ha, 2.0))
    inst3 = blob.put(struct.pack(">4BI", 0, 0, 127, 3, env_one_at)
                     + struct.pack(">IfIfIf", 0, 9.0, hb, 0.75, ha, 3.0))
    font0.instruments = [(1, 20, 90, 200, env_long, (sample_a, 0.5), (sample_b, 1.0), (sample_a, 2.0)),
                         None,
                         (0, 0, 127, 3, env_one, None, (sample_b, 0.75), None)]
    sfx_list = blob.put(struct.pack(">IfIf", hb, 4.5, 0, 8.0))
    font0.sfx = [(sample_b, 4.5), None]
    blob.set_u32(0, drum_list)
    blob.set_u32(4, sfx_list)
    for k, at in enumerate((inst1, 0, inst3)):
        blob.set_u32(8 + 4 * k, at)
    font_blobs = [(font0, blob, headers)]

    # Soundfont 1, bank 2: one instrument playing the shared sample and the
    # unlabelled one; no drums, no effects.
    font1 = Font(1, 5, 7, 0x0200, 0x0100, 0, "SecondFont" if labelled else "")
    blob = FontBlob(1)
    headers = {}
    env_at = blob.put(envelope_bytes(env_one))
    hb2 = sample_header(blob, sample_b, 0x40, headers)
    hc = sample_header(blob, sample_c, 0x80, headers)
    inst = blob.put(struct.pack(">4BI", 1, 0, 60, 16, env_at) + struct.pack(">IfIfIf", hb2, 0.125, hc, 1.0, 0, 0.0))
    blob.set_u32(8, inst)
    font1.instruments = [(1, 0, 60, 16, env_one, (sample_b, 0.125), (sample_c, 1.0), None)]
    font_blobs.append((font1, blob, headers))

    bank_file = bytearray()
    struct.pack_into(">h", code, FONT_TABLE, len(font_blobs))
    for i, (font, blob, places) in enumerate(font_blobs):
        bank_file += bytes(-len(bank_file) % 16)
        start = len(bank_file)
        for address, offsets in places.items():
            audio.sample_places[(i, address)] = tuple(start + at for at in offsets)
        bank_file += blob.buf
        struct.pack_into(">IIBBHHH", code, FONT_TABLE + 16 + 16 * i, start, len(blob.buf), font.medium,
                         font.cache_policy, font.data1, font.data2, font.data3)
        audio.fonts.append(font)

    struct.pack_into(">h", code, BANK_TABLE, len(banks))
    for i, (ptr, size) in enumerate(banks):
        struct.pack_into(">IIBBHHH", code, BANK_TABLE + 16 + 16 * i, ptr, size, 0, 0, 0, 0, 0)

    # Sequences: the third stands for the first (size 0, pointer 0) with its
    # own medium and cache policy.
    seq_file = bytes((0x80 + i) & 0xFF for i in range(0x20))
    entries = [(0x00, 0x10, 0, 2), (0x10, 0x08, 2, 0), (0x00, 0x00, 1, 3), (0x18, 0x05, 5, 7)]
    font_lists = [[0], [1, 0], [], [1]]
    labels = ["seq_title", "seq_field", "seq_title_again", "seq_last" if labelled else None]
    struct.pack_into(">h", code, SEQ_TABLE, len(entries))
    list_at = 2 * len(entries)
    for i, (ptr, size, medium, cache) in enumerate(entries):
        struct.pack_into(">IIBBHHH", code, SEQ_TABLE + 16 + 16 * i, ptr, size, medium, cache, 0, 0, 0)
        struct.pack_into(">H", code, SEQ_FONT_TABLE + 2 * i, list_at)
        ids = font_lists[i]
        code[SEQ_FONT_TABLE + list_at:SEQ_FONT_TABLE + list_at + 1 + len(ids)] = bytes([len(ids)] + ids)
        list_at += 1 + len(ids)
        src_ptr, src_size = (entries[ptr][0], entries[ptr][1]) if size == 0 else (ptr, size)
        audio.sequences.append(Sequence(i, seq_file[src_ptr:src_ptr + src_size], medium, cache, ids, labels[i]))

    audio.files = {"code": bytes(code), "Audiobank": bytes(bank_file), "Audiotable": bytes(table),
                   "Audioseq": seq_file}
    return audio


# Bodies of the separate files, from the recorded values.

def _string(text):
    return struct.pack("<I", len(text)) + text.encode()


def _envelope(points):
    return struct.pack("<I", len(points)) + b"".join(struct.pack("<hh", d, a) for d, a in points)


def _tuned(sound):
    if sound is None:
        return b"\x00"
    s, tuning = sound
    return b"\x01\x01" + _string(s.reference) + struct.pack("<f", tuning)


def encode_sample(s):
    start, end, count, states = s.loop
    order, npred, values = s.book
    return (struct.pack("<4BI", s.codec, s.medium, 0, 0, len(s.data)) + s.data
            + struct.pack("<4I", start, end, count, len(states)) + struct.pack(f"<{len(states)}h", *states)
            + struct.pack("<3I", order, npred, len(values)) + struct.pack(f"<{len(values)}h", *values))


def encode_font(f):
    out = struct.pack("<IBBHHH3I", f.index, f.medium, f.cache_policy, f.data1, f.data2, f.data3,
                      len(f.drums), len(f.instruments), len(f.sfx))
    for d in f.drums:
        if d is None:
            out += struct.pack("<3B", 0, 0, 0) + _envelope([]) + b"\x00" + _string("") + struct.pack("<f", 0.0)
        else:
            release, pan, loaded, tuning, env, s = d
            out += struct.pack("<3B", release, pan, loaded) + _envelope(env) + b"\x01" + _string(s.reference) \
                + struct.pack("<f", tuning)
    for inst in f.instruments:
        if inst is None:
            out += bytes(5) + _envelope([]) + b"\x00" * 3
        else:
            loaded, lo, hi, release, env, low, normal, high = inst
            out += struct.pack("<5B", 1, loaded, lo, hi, release) + _envelope(env) + _tuned(low) + _tuned(normal) \
                + _tuned(high)
    for sfx in f.sfx:
        out += _tuned(sfx)
    return out


def encode_sequence(q):
    return (struct.pack("<I", len(q.data)) + q.data + struct.pack("<3BI", q.index & 0xFF, q.medium, q.cache_policy,
                                                                   len(q.font_ids)) + bytes(q.font_ids))


# Readers of the same bodies, field by field.

class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def raw(self, n):
        out = self.data[self.at:self.at + n]
        self.at += n
        return out

    def string(self):
        return self.raw(self.take("I")).decode()

    def envelope(self):
        return [self.take("hh") for _ in range(self.take("I"))]

    def tuned(self):
        if self.take("B") == 0:
            return None
        self.take("B")
        return (self.string(), self.take("f"))

    def done(self):
        return self.at == len(self.data)


def decode_sample(body):
    r = Reader(body)
    codec, medium, bit26, relocated = r.take("4B")
    data = r.raw(r.take("I"))
    start, end, count = r.take("3I")
    states = [r.take("h") for _ in range(r.take("I"))]
    order, npred = r.take("2I")
    values = [r.take("h") for _ in range(r.take("I"))]
    assert r.done()
    return dict(codec=codec, medium=medium, bit26=bit26, relocated=relocated, data=data,
                loop=(start, end, count, states), book=(order, npred, values))


def decode_font(body):
    r = Reader(body)
    index, medium, cache, d1, d2, d3, nd, ni, ns = r.take("IBBHHH3I")
    drums = []
    for _ in range(nd):
        release, pan, loaded = r.take("3B")
        env = r.envelope()
        has = r.take("B")
        ref = r.string()
        drums.append(dict(release=release, pan=pan, loaded=loaded, envelope=env, has_sample=has, ref=ref,
                          tuning=r.take("f")))
    instruments = []
    for _ in range(ni):
        valid, loaded, lo, hi, release = r.take("5B")
        instruments.append(dict(valid=valid, loaded=loaded, lo=lo, hi=hi, release=release, envelope=r.envelope(),
                                low=r.tuned(), normal=r.tuned(), high=r.tuned()))
    sfx = [r.tuned() for _ in range(ns)]
    assert r.done()
    return dict(index=index, medium=medium, cache=cache, data=(d1, d2, d3), drums=drums, instruments=instruments,
                sfx=sfx)


def decode_sequence(body):
    r = Reader(body)
    data = r.raw(r.take("I"))
    index, medium, cache, n = r.take("3BI")
    ids = list(r.raw(n))
    assert r.done()
    return dict(data=data, index=index, medium=medium, cache=cache, font_ids=ids)

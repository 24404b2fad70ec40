"""Hostile inputs for the benchmark of cost on crafted data: each row builds
a small ROM image and XML description whose size grows with one count, laid
out as valid data from the resource formats. The byte layouts come from the
end-to-end generators in tests/e2e; only the repetition is added here.

    python3 bench/hostilegen.py ROW COUNT FOLDER   # writes one input

writes the sample for `vorpex ed -i xml -b rom -fl lists -rconf cfg.xml
-se BRX -o out -osf out` (plus the row's own arguments, printed).
Standard library only."""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import collisiongen  # noqa: E402
import pathgen  # noqa: E402
import samplegen  # noqa: E402
import texanimgen  # noqa: E402
from vorpextest import ED_ARGS  # noqa: E402

END_DL = (0xDF000000, 0)
NOOP_DL = (0xE7000000, 0)  # pipe sync: a command that references nothing


def seg(segment, offset):
    return (segment << 24) | offset


def words(pairs):
    return b"".join(struct.pack(">II", hi, lo) for hi, lo in pairs)


def one_file(rom_name, xml_path, game, segment, data, elements):
    sample = samplegen.Sample()
    sample.add_file(rom_name, data)
    sample.add_xml(xml_path, samplegen.file_element(rom_name, game, segment, elements))
    return sample


def dlist_sample(pairs):
    return one_file("object_hostile_dl", "objects/object_hostile_dl.xml", "VQ", 6, words(pairs),
                    ['<DList Name="gHostileDL" Offset="0x0"/>'])


def dlist_chain(n):
    """One list of n commands: n - 1 calls, each to the command after it,
    then the end."""
    return dlist_sample([(0xDE000000, seg(6, 8 * (i + 1))) for i in range(n - 1)] + [END_DL])


def dlist_run(n):
    """n calls, then the end, then one run of n commands ending the list;
    call i enters the run at its i-th command."""
    run = 8 * (n + 1)
    calls = [(0xDE000000, seg(6, run + 8 * i)) for i in range(n)]
    return dlist_sample(calls + [END_DL] + [NOOP_DL] * (n - 1) + [END_DL])


def limb_table(n):
    """A table of n standard limbs: the first half each point at a limb of
    their own, the second half all at the last of those, which a search from
    the start of the file's resources finds last."""
    table = 0x10
    limbs = table + 4 * n
    distinct = n - n // 2
    data = bytearray(limbs + 12 * distinct)
    for i in range(n):
        struct.pack_into(">I", data, table + 4 * i, seg(6, limbs + 12 * min(i, distinct - 1)))
    for k in range(distinct):
        # Translation, no child or sibling, no display list.
        struct.pack_into(">3h2BI", data, limbs + 12 * k, k & 0x7FFF, 1, 2, 0xFF, 0xFF, 0)
    return one_file("object_hostile_skel", "objects/object_hostile_skel.xml", "VQ", 6, bytes(data), [
        f'<LimbTable Name="gHostileLimbs" LimbType="Standard" Count="{n}" Offset="0x{table:X}"/>'])


def texanim_sample(data):
    return one_file(texanimgen.ROM_FILE, texanimgen.XML_PATH, "VQ", texanimgen.SEGMENT, data,
                    ['<TextureAnimation Name="gHostileTexAnim" Offset="0x0"/>'])


def texanim_list(n):
    """n single-scroll entries, each with parameters of its own."""
    params = 8 * n
    data = bytearray(params + 4 * n)
    for i in range(n):
        data[8 * i:8 * i + 8] = texanimgen.entry(1 if i < n - 1 else 0, 0, texanimgen.seg(params + 4 * i))
        data[params + 4 * i:params + 4 * i + 4] = bytes([1, 0xFF, 0x20, 0x40])
    return texanim_sample(bytes(data))


def texanim_warnings(n):
    """n texture-cycling entries, each with parameters of its own, all cycling
    through one list of 256 texture addresses that no resource declares."""
    params = 8 * n
    textures = params + 12 * n
    indices = textures + 4 * 256
    data = bytearray(indices + 256)
    for i in range(n):
        data[8 * i:8 * i + 8] = texanimgen.entry(1 if i < n - 1 else 0, 5, texanimgen.seg(params + 12 * i))
        struct.pack_into(">HxxII", data, params + 12 * i, 256, texanimgen.seg(textures),
                         texanimgen.seg(indices))
    for k in range(256):
        struct.pack_into(">I", data, textures + 4 * k, seg(8, 0x1000 * k))
    data[indices:indices + 256] = bytes(range(256))
    return texanim_sample(bytes(data))


def scene_sample(data, element):
    return one_file("spot03_scene", "scenes/overworld/spot03.xml", "VQ", 2, data, [element])


def alt_headers(n):
    """A scene whose alternate-header list of n slots ends the file; each
    slot points at an alternate command list of its own, just an end
    command."""
    headers = 0x10
    slots = headers + 8 * n
    data = bytearray(slots + 4 * n)
    data[0:16] = samplegen.room_command(0x18, 0, seg(2, slots)) + samplegen.room_command(0x14, 0, 0)
    for i in range(n):
        data[headers + 8 * i:headers + 8 * i + 8] = samplegen.room_command(0x14, 0, 0)
        struct.pack_into(">I", data, slots + 4 * i, seg(2, headers + 8 * i))
    return scene_sample(bytes(data), '<Scene Name="gSpot03Scene" Offset="0x0"/>')


def room_sample(data, offsets=(0,)):
    elements = [f'<Room Name="gSpot04Room{k}" Offset="0x{offset:X}"/>' for k, offset in enumerate(offsets)]
    return one_file("spot04_room_0", "scenes/overworld/spot04.xml", "VQ", 3, data, elements)


def path_list(n):
    """A title-B room whose path list of n one-point pathways ends the file;
    the pathways differ only in where their point lies."""
    points = 0x10
    entries = points + 6 * n
    entries += -entries % 8
    data = bytearray(entries + 8 * n)
    data[0:16] = samplegen.room_command(0x0D, 0, seg(3, entries)) + samplegen.room_command(0x14, 0, 0)
    for i in range(n):
        data[points + 6 * i:points + 6 * i + 6] = pathgen.points((1, -1, 2))
        data[entries + 8 * i:entries + 8 * i + 8] = pathgen.path_entry(1, 0, 0, seg(3, points + 6 * i))
    return room_sample(bytes(data))


def collision(n, headers=1):
    """Collision headers over one set of arrays: n vertices, n polygons whose
    surface-type indices run up to n - 1, so n surface types."""
    if n > 0xFFFF:
        raise ValueError("a collision header counts its vertices and polygons in 16 bits: 65535 at most")
    vertices = 0x40 * headers
    polygons = vertices + 6 * n
    polygons += -polygons % 16
    surfaces = polygons + 16 * n
    data = bytearray(surfaces + 8 * n)
    for h in range(headers):
        data[0x40 * h:0x40 * h + 0x2C] = collisiongen.header_bytes(
            collisiongen.BOUNDS, n, collisiongen.seg(vertices), n, collisiongen.seg(polygons),
            collisiongen.seg(surfaces))
    for i in range(n):
        struct.pack_into(">3h", data, vertices + 6 * i, i & 0x7FFF, -(i & 0x7FFF), 5)
        struct.pack_into(">8H", data, polygons + 16 * i, i, 0, (i + 1) % n, (i + 2) % n, 0, 0x7FFF, 0, 0)
        struct.pack_into(">2I", data, surfaces + 8 * i, i, 0x7C0)
    elements = [f'<Collision Name="gHostileCol{h}" Offset="0x{0x40 * h:X}"/>' for h in range(headers)]
    return one_file("object_hostile_col", "objects/object_hostile_col.xml", "VQ", collisiongen.SEGMENT,
                    bytes(data), elements)


def collision4(n):
    return collision(n, headers=4)


def cs_camera_points(n):
    """A scene's actor-cutscene camera command whose records hold n points
    in all (32767 at most per record), back to back."""
    if n > 255 * 0x7FFF:
        raise ValueError("the command holds 255 records of 32767 points at most")
    counts = [32767] * (n // 32767) + ([n % 32767] if n % 32767 else [])
    cameras = 0x10
    points = cameras + 8 * len(counts)
    points += -points % 8
    data = bytearray(points + 6 * n)
    data[0:16] = samplegen.room_command(0x02, len(counts), seg(2, cameras)) + samplegen.room_command(0x14, 0, 0)
    for k, count in enumerate(counts):
        struct.pack_into(">hhI", data, cameras + 8 * k, k, count, seg(2, points))
    for i in range(n):
        struct.pack_into(">3h", data, points + 6 * i, i & 0x7FFF, -1, 2)
    return scene_sample(bytes(data), '<Scene Name="gSpot03Scene" Offset="0x0"/>')


def room_commands(n):
    """A room list of n commands: n - 1 echo settings, then the end."""
    data = samplegen.room_command(0x16, 0, 7) * (n - 1) + samplegen.room_command(0x14, 0, 0)
    return room_sample(data)


def backgrounds(jpeg_size, rooms=4, entries=255):
    """Rooms with an image shape of `entries` background entries each, every
    entry showing one JPEG of jpeg_size bytes."""
    room_size = 0x10 + 0x10 + 8 + 28 * entries
    room_size += -room_size % 16
    jpeg = rooms * room_size
    data = bytearray(jpeg) + samplegen.jpeg_bytes(jpeg_size)
    offsets = []
    for r in range(rooms):
        base = r * room_size
        shape, dl_entry, bg_list = base + 0x10, base + 0x20, base + 0x28
        offsets.append(base)
        data[base:base + 16] = samplegen.room_command(0x0A, 0, seg(3, shape)) + samplegen.room_command(0x14, 0, 0)
        # Image shape, several images; its display-list entry names no list.
        struct.pack_into(">BBxxIBxxxI", data, shape, 1, 2, seg(3, dl_entry), entries, seg(3, bg_list))
        for e in range(entries):
            struct.pack_into(">HBxIIIHHBBHH2x", data, bg_list + 28 * e, 0x0082, e, seg(3, jpeg),
                             0, 0, 320, 240, 0, 0, 0, 0)
    return room_sample(bytes(data), offsets)


# name -> (builder, S, what the count counts, extra arguments)
ROWS = {
    "dlist-chain": (dlist_chain, 2000, "commands", []),
    "dlist-chain-legacy": (dlist_chain, 2000, "commands", ["-ulzdl", "1"]),
    "dlist-run": (dlist_run, 1500, "calls", []),
    "dlist-run-legacy": (dlist_run, 1500, "calls", ["-ulzdl", "1"]),
    "limb-table": (limb_table, 40000, "entries", []),
    "texanim-list": (texanim_list, 30000, "entries", []),
    "alt-headers": (alt_headers, 12000, "slots", []),
    "path-list": (path_list, 4000, "pathways", []),
    "collision": (collision, 32767, "elements per array", []),
    "collision-4": (collision4, 32767, "elements per array", []),
    "cs-camera-points": (cs_camera_points, 65534, "points", []),
    "room-commands": (room_commands, 65536, "commands", []),
    "backgrounds": (backgrounds, 512 * 1024, "JPEG bytes", []),
    "texanim-warnings": (texanim_warnings, 500, "entries", []),
}


def write_row(name, count, folder):
    """Writes the row's input for the count into the folder; returns the
    arguments to run it with and the input's size in bytes (ROM image and
    XML descriptions)."""
    builder, _, _, extra = ROWS[name]
    sample = builder(count)
    sample.write(folder)
    size = 0
    for root, _, files in os.walk(folder):
        size += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    return ED_ARGS + extra, size


def main(argv):
    if len(argv) != 4 or argv[1] not in ROWS:
        print(f"usage: {argv[0]} ROW COUNT FOLDER\nrows: {' '.join(ROWS)}", file=sys.stderr)
        return 2
    args, size = write_row(argv[1], int(argv[2]), argv[3])
    print(f"{size} bytes; run: vorpex {' '.join(args)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

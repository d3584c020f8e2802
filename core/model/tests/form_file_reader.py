"""An independent reader of version 7 form files, for the writer's tests.

Prints the header's fields and one line per object (id, kind, rectangle in twips, name, and the
sizes of its property block, action block and data), reading only the bytes at the offsets the
file records and checking that every block lies within the file.
"""

import struct
import sys


def main(path):
    data = open(path, "rb").read()
    caption = data[0:41].split(b"\0", 1)[0].decode("cp1252")
    version, = struct.unpack_from("<H", data, 41)
    capacity, last_id, count = struct.unpack_from("<HHH", data, 59)
    objects_offset, = struct.unpack_from("<I", data, 81)
    marker, = struct.unpack_from("<H", data, 121)
    save_count, style, names_offset, names_size = struct.unpack_from("<IIII", data, 150)
    print(f"caption={caption} version={version} capacity={capacity} last_id={last_id} count={count}")
    print(f"marker={marker} objects={objects_offset} style={style:#010x} save_count={save_count}")
    if names_offset + names_size > len(data):
        sys.exit("name table beyond the end")
    names = data[names_offset:names_offset + names_size].split(b"\0")
    for i in range(count):
        base = objects_offset + 82 * i
        ident, = struct.unpack_from("<H", data, base)
        kind, = struct.unpack_from("<H", data, base + 10)
        rect = struct.unpack_from("<4h", data, base + 22)
        positions = struct.unpack_from("<6I", data, base + 58)
        for offset, size in zip(positions[0::2], positions[1::2]):
            if size and offset + size > len(data):
                sys.exit(f"object {ident}: a block beyond the end")
        name = names[i].decode("cp1252") if i < len(names) else ""
        print(f"object id={ident} kind={kind} rect={rect[0]},{rect[1]},{rect[2]},{rect[3]} name={name} "
              f"props={positions[1]} data={positions[3]} action={positions[5]}")


if __name__ == "__main__":
    main(sys.argv[1])

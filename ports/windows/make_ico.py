#!/usr/bin/env python3
"""Packs PNG pictures of one icon in several sizes into a Windows .ico file.

    make_ico.py OUTPUT.ico PICTURE.png...

Windows (since Vista) reads PNG data inside an icon file as it is, so each
picture goes in unchanged; sizes above 256 pixels do not fit the format.
"""
import argparse
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data: bytes, name: str) -> tuple[int, int]:
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        sys.exit(f"make_ico: {name} is not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main() -> None:
    parser = argparse.ArgumentParser(description="Packs PNG pictures of one icon into a Windows .ico file.")
    parser.add_argument("output", help="the .ico file to write")
    parser.add_argument("pictures", nargs="+", help="the PNG pictures, one per size")
    args = parser.parse_args()
    pictures = []
    for name in args.pictures:
        with open(name, "rb") as file:
            data = file.read()
        width, height = png_size(data, name)
        if width > 256 or height > 256:
            continue
        pictures.append((width, height, data))
    if not pictures:
        sys.exit("make_ico: no picture of at most 256 pixels")
    pictures.sort()
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, images = b"", b""
    for width, height, data in pictures:
        # A size byte of 0 means 256.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        images += data
        offset += len(data)
    with open(args.output, "wb") as file:
        file.write(header + entries + images)


if __name__ == "__main__":
    main()

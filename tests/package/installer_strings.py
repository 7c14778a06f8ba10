#!/usr/bin/env python3
"""Prints the strings of an NSIS installer (Unicode, solid LZMA), one a line.

The texts of an installer's pages live in its compressed header, which no
tool on the machine reads; this unpacks just that header.
Usage: installer_strings.py SETUP.exe
"""
import lzma
import struct
import sys

SIGNATURE = b"\xef\xbe\xad\xdeNullsoftInst"


def header(installer: bytes) -> bytes:
    at = installer.find(SIGNATURE)
    if at < 0:
        sys.exit("not an NSIS installer")
    header_size, = struct.unpack_from("<I", installer, at + 16)
    # Solid LZMA: five bytes of properties, then one stream holding the
    # header's size, the header and the files. An "alone" stream of unknown
    # length is those properties followed by a size of all ones.
    stream = installer[at + 24:]
    unpacker = lzma.LZMADecompressor(format=lzma.FORMAT_ALONE)
    data = unpacker.decompress(stream[:5] + b"\xff" * 8 + stream[5:], max_length=4 + header_size)
    stored_size, = struct.unpack_from("<I", data)
    if stored_size != header_size or len(data) < 4 + header_size:
        sys.exit("the installer's header is not a solid LZMA one")
    return data[4:4 + header_size]


def main() -> None:
    with open(sys.argv[1], "rb") as f:
        text = header(f.read()).decode("utf-16-le", errors="replace")
    for string in text.split("\0"):
        if string.strip():
            print(string.replace("\r", ""))


if __name__ == "__main__":
    main()

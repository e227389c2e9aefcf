#!/usr/bin/env python3
"""Writes the application icons into backend/icons/: plain opaque #146C63 squares.

With --check, compares the files there with what it would write and fails on any difference.
With --hicolor DIR, writes the desktop's icon theme sizes instead, as DIR/<N>x<N>/apps/NAME.png
(the Linux package installs them). Standard library only.
"""
import struct
import sys
import zlib
from pathlib import Path

COLOUR = (0x14, 0x6C, 0x63, 0xFF)
ICO_SIZES = (16, 24, 32, 48, 64, 256)
ICNS_TYPES = ((b"ic07", 128), (b"ic08", 256), (b"ic09", 512))
ICONS_DIR = Path(__file__).resolve().parent.parent / "backend" / "icons"
HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
HICOLOR_NAME = "com.quillix.desktop.png"


def png(size: int) -> bytes:
    """A size-by-size RGBA PNG of one colour."""

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    row = b"\x00" + bytes(COLOUR) * size  # filter byte "none", then the pixels
    pixels = zlib.compress(row * size, 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def ico() -> bytes:
    """A Windows icon whose images are PNG entries."""
    images = [png(size) for size in ICO_SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(ICO_SIZES, images):
        side = 0 if size >= 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def icns() -> bytes:
    """A macOS icon with PNG entries of 128, 256 and 512 pixels."""
    body = b"".join(kind + struct.pack(">I", 8 + len(image)) + image
                    for kind, image in ((kind, png(size)) for kind, size in ICNS_TYPES))
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def icons() -> dict:
    return {
        "32x32.png": png(32),
        "128x128.png": png(128),
        "128x128@2x.png": png(256),
        "icon.png": png(512),
        "icon.ico": ico(),
        "icon.icns": icns(),
    }


def hicolor_icons() -> dict:
    return {f"{size}x{size}/apps/{HICOLOR_NAME}": png(size) for size in HICOLOR_SIZES}


def write_all(folder: Path, files: dict) -> None:
    for name, data in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def main() -> int:
    if len(sys.argv) == 3 and sys.argv[1] == "--hicolor":
        write_all(Path(sys.argv[2]), hicolor_icons())
        return 0
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        print("usage: make-icons.py [--check | --hicolor DIR]", file=sys.stderr)
        return 2
    if not check:
        write_all(ICONS_DIR, icons())
        return 0
    stale = [name for name, data in icons().items()
             if not (ICONS_DIR / name).is_file() or (ICONS_DIR / name).read_bytes() != data]
    if stale:
        print("icons out of date (run scripts/make-icons.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the module's icons and bitmap (a wave over a well) as 1-bit-per-pixel files.

Run by hand when the pictures change:  tools/make_images.py resources/
Writes tidewell.ico (IDI_TIDEWELL), small.ico (icon 125) and tidewell.bmp (134 x 31).
"""
import math
import struct
import sys
from pathlib import Path

BLACK_WHITE = bytes([0, 0, 0, 0, 255, 255, 255, 0])  # palette: 0 black, 1 white


def wave(width, height):
    """Rows from the top: True where the pixel is drawn (black)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            crest = height * 0.45 + math.sin(x / width * 4 * math.pi) * height * 0.2
            border = x in (0, width - 1) or y in (0, height - 1)
            row.append(border or y >= crest)
        rows.append(row)
    return rows


def pack_rows(rows, ink_bit):
    """Bottom-up rows of bits, each padded to 32 bits."""
    width = len(rows[0])
    stride = (width + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ink in enumerate(row):
            if ink == bool(ink_bit):
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    return bytes(data)


def info_header(width, height, image_size):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, 1, 0, image_size, 2835, 2835, 2, 2)


def bitmap(width, height):
    pixels = pack_rows(wave(width, height), ink_bit=0)  # ink is palette entry 0, black
    offset = 14 + 40 + len(BLACK_WHITE)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info_header(width, height, len(pixels)) + BLACK_WHITE + pixels


def icon(size):
    rows = wave(size, size)
    xor = pack_rows(rows, ink_bit=0)
    mask = pack_rows([[False] * size for _ in range(size)], ink_bit=1)  # fully opaque
    image = info_header(size, size * 2, len(xor) + len(mask)) + BLACK_WHITE + xor + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size, size, 2, 0, 1, 1, len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else 'resources')
    (folder / 'tidewell.ico').write_bytes(icon(32))
    (folder / 'small.ico').write_bytes(icon(16))
    (folder / 'tidewell.bmp').write_bytes(bitmap(134, 31))


if __name__ == '__main__':
    main()

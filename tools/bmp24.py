"""Writes uncompressed 24-bit Windows bitmaps, the picture format the content generators emit."""
import struct


def write_bmp24(path, width, height, pixel):
    """Writes a width x height picture; pixel(x, y) gives (r, g, b) in 0..255, row 0 at the top."""
    row_bytes = width * 3
    pad = (4 - row_bytes % 4) % 4
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up rows
        for x in range(width):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r))
        data += b"\0" * pad
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)

#!/usr/bin/env python3
"""Builds the EPUB test books from tests/data/epub: make-epubs.py DATA_DIR OUT_DIR

book3.epub       EPUB 3: two languages, a navigation document, a style sheet, an image
book2.epub       EPUB 2 with an NCX; its language only in the package (fr)
encrypted.epub   book3 with META-INF/encryption.xml naming a content document
compressed-mimetype.epub  book3 with its mimetype entry deflated
truncated.epub   book3 cut in the middle
bad-directory.epub  book3 with its central directory overwritten
bomb.epub        a content document that inflates to 300 MiB
lying-size.epub  a content document larger than its header says
escape.epub      an entry named ../escape.txt
not-a-zip.epub   a text file
"""
import os
import struct
import sys
import zipfile
import zlib

FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def entries(root):
    """The files under root, mimetype first, then the rest in sorted order."""
    names = []
    for folder, _, files in os.walk(root):
        for f in files:
            names.append(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/"))
    names.sort(key=lambda n: (n != "mimetype", n))
    return names


def write(path, root, extra=(), mimetype_method=zipfile.ZIP_STORED):
    with zipfile.ZipFile(path, "w") as z:
        for name in entries(root):
            with open(os.path.join(root, name), "rb") as f:
                data = f.read()
            info = zipfile.ZipInfo(name, FIXED_TIME)
            # The mimetype stored; images stored, as books often keep them; the rest deflated.
            if name == "mimetype":
                info.compress_type = mimetype_method
            elif name.endswith(".svg"):
                info.compress_type = zipfile.ZIP_STORED
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
        for name, data in extra:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def main():
    data, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    book3 = os.path.join(data, "book3")
    write(os.path.join(out, "book3.epub"), book3)
    write(os.path.join(out, "book2.epub"), os.path.join(data, "book2"))
    encryption = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"\n'
        '            xmlns:enc="http://www.w3.org/2001/04/xmlenc#">\n'
        "  <enc:EncryptedData>\n"
        '    <enc:EncryptionMethod Algorithm="http://www.w3.org/2001/04/xmlenc#aes128-cbc"/>\n'
        '    <enc:CipherData><enc:CipherReference URI="OEBPS/text/chapter2.xhtml"/></enc:CipherData>\n'
        "  </enc:EncryptedData>\n"
        "</encryption>\n"
    )
    write(os.path.join(out, "encrypted.epub"), book3,
          extra=[("META-INF/encryption.xml", encryption)])
    write(os.path.join(out, "compressed-mimetype.epub"), book3,
          mimetype_method=zipfile.ZIP_DEFLATED)

    with open(os.path.join(out, "book3.epub"), "rb") as f:
        whole = f.read()
    with open(os.path.join(out, "truncated.epub"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    directory = whole.rfind(b"PK\x01\x02")
    damaged = bytearray(whole)
    damaged[directory : directory + 46] = b"\xAA" * 46
    with open(os.path.join(out, "bad-directory.epub"), "wb") as f:
        f.write(bytes(damaged))

    # 300 MiB of one letter, deflated as it streams.
    with zipfile.ZipFile(os.path.join(out, "bomb.epub"), "w") as z:
        for name in entries(book3):
            if name == "OEBPS/text/chapter2.xhtml":
                continue
            with open(os.path.join(book3, name), "rb") as f:
                z.writestr(zipfile.ZipInfo(name, FIXED_TIME), f.read())
        info = zipfile.ZipInfo("OEBPS/text/chapter2.xhtml", FIXED_TIME)
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w", force_zip64=True) as f:
            f.write(b"<html xmlns='http://www.w3.org/1999/xhtml'><p>")
            chunk = b"a" * (1 << 20)
            for _ in range(300):
                f.write(chunk)

    # A content document whose headers say it is 16 bytes.
    text = b"<html xmlns='http://www.w3.org/1999/xhtml'><p>" + b"typesetting " * 1000 + b"</p></html>"
    packed = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated = packed.compress(text) + packed.flush()
    write(os.path.join(out, "lying-size.epub"), book3)
    with open(os.path.join(out, "lying-size.epub"), "rb") as f:
        lying = bytearray(f.read())
    with zipfile.ZipFile(os.path.join(out, "lying-size.epub")) as z:
        target = z.getinfo("OEBPS/text/chapter2.xhtml")
    # Rebuild the archive by hand around the one entry.
    lying = rebuild_with(bytes(lying), target.filename, deflated, zlib.crc32(text), 16)
    with open(os.path.join(out, "lying-size.epub"), "wb") as f:
        f.write(lying)

    write(os.path.join(out, "escape.epub"), book3, extra=[("../escape.txt", "out of the book")])
    with open(os.path.join(out, "not-a-zip.epub"), "w") as f:
        f.write("This is not a zip archive.\n")


def rebuild_with(archive, name, deflated, crc, claimed):
    """The archive with entry `name` replaced by `deflated`, its headers
    claiming `claimed` bytes inflated."""
    out = bytearray()
    central = bytearray()
    with zipfile.ZipFile(__import__("io").BytesIO(archive)) as z:
        infos = z.infolist()
        for info in infos:
            raw_start = info.header_offset
            (fname_len, extra_len) = struct.unpack("<HH", archive[raw_start + 26 : raw_start + 30])
            data_start = raw_start + 30 + fname_len + extra_len
            data = archive[data_start : data_start + info.compress_size]
            method, size, this_crc = info.compress_type, info.file_size, info.CRC
            if info.filename == name:
                data, method, size, this_crc = deflated, zipfile.ZIP_DEFLATED, claimed, crc
            encoded = info.filename.encode("utf-8")
            offset = len(out)
            dos_time = (info.date_time[3] << 11) | (info.date_time[4] << 5) | (info.date_time[5] // 2)
            dos_date = ((info.date_time[0] - 1980) << 9) | (info.date_time[1] << 5) | info.date_time[2]
            out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0x800, method, dos_time, dos_date,
                               this_crc, len(data), size, len(encoded), 0) + encoded + data
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0x800, method,
                                   dos_time, dos_date, this_crc, len(data), size, len(encoded),
                                   0, 0, 0, 0, 0, offset) + encoded
    start = len(out)
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(infos), len(infos), len(central),
                       start, 0)
    return bytes(out)


if __name__ == "__main__":
    main()

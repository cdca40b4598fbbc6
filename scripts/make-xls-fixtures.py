#!/usr/bin/env python3
"""Writes the old-format workbooks that the workbook reader's tests read
(tests/printing/fixtures/): no program on the build machines writes .xls,
so the compound file and its BIFF8 records are laid out here byte by byte.

- teklif.xls: two sheets, "Teklif" first and "Diğer" second; the first
  holds the sheet that tests/printing/model/workbookreader_test.cpp also
  writes as .xlsx (shared and inline texts, whole and decimal numbers in
  the record kinds a spreadsheet program uses, a date and a date with its
  time by their number formats, an empty row, a cell far to the right).
- sifreli.xls: the same workbook with a FILEPASS record, as a workbook
  saved under a password starts.
- sifreli.xlsx: a compound file that holds an encrypted xlsx package
  (EncryptionInfo and EncryptedPackage streams) in place of a zip.

Run: make-xls-fixtures.py [FOLDER] (default tests/printing/fixtures)."""
import pathlib
import struct
import sys

ENDOFCHAIN, FREESECT, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
SECTOR, MINI_SECTOR, MINI_CUTOFF = 512, 64, 4096


def compound_file(streams):
    """A compound file (version 3, 512-byte sectors) of the root storage
    holding `streams`, a list of (name, bytes); streams under 4096 bytes go
    into the mini stream, as the format requires."""
    # Siblings ordered as the format compares names: by length, then by text.
    streams = sorted(streams, key=lambda s: (len(s[0]), s[0].upper()))
    mini, mini_fat, big = b"", [], []
    starts = []
    for name, data in streams:
        if len(data) < MINI_CUTOFF:
            first = len(mini) // MINI_SECTOR
            count = -(-len(data) // MINI_SECTOR)
            mini_fat += [first + i + 1 for i in range(count - 1)] + [ENDOFCHAIN]
            mini += data.ljust(count * MINI_SECTOR, b"\0")
            starts.append(("mini", first))
        else:
            big.append(data)
            starts.append(("big", len(big) - 1))

    def sectors(n):
        return -(-n // SECTOR)

    directory = sectors(128 * (len(streams) + 1))
    mini_fat_sectors = sectors(4 * len(mini_fat))
    mini_sectors = sectors(len(mini))
    big_sectors = [sectors(len(d)) for d in big]
    fat_sectors = 1
    while True:
        total = fat_sectors + directory + mini_fat_sectors + mini_sectors + sum(big_sectors)
        if fat_sectors * (SECTOR // 4) >= total:
            break
        fat_sectors += 1
    assert fat_sectors <= 109

    fat = [FATSECT] * fat_sectors

    def chain(count):
        first = len(fat)
        fat.extend(first + i + 1 for i in range(count - 1))
        fat.append(ENDOFCHAIN)
        return first

    dir_start = chain(directory)
    mini_fat_start = chain(mini_fat_sectors) if mini_fat_sectors else ENDOFCHAIN
    mini_start = chain(mini_sectors) if mini_sectors else ENDOFCHAIN
    big_starts = [chain(n) for n in big_sectors]
    fat += [FREESECT] * (fat_sectors * (SECTOR // 4) - len(fat))

    def entry(name, kind, right, child, start, size):
        encoded = (name + "\0").encode("utf-16-le") if name else b""
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", NOSTREAM, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
                + struct.pack("<III", start, size, 0))

    entries = entry("Root Entry", 5, NOSTREAM, 1 if streams else NOSTREAM, mini_start, len(mini))
    for i, ((name, data), (where, index)) in enumerate(zip(streams, starts)):
        start = index if where == "mini" else big_starts[index]
        entries += entry(name, 2, i + 2 if i + 1 < len(streams) else NOSTREAM, NOSTREAM, start, len(data))
    empty = b"\0" * 64 + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM) + b"\0" * 48
    while len(entries) < directory * SECTOR:
        entries += empty
    assert len(entries) == directory * SECTOR

    header = (bytes.fromhex("d0cf11e0a1b11ae1") + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 0, fat_sectors, dir_start, 0, MINI_CUTOFF, mini_fat_start,
                            mini_fat_sectors, ENDOFCHAIN, 0)
              + struct.pack("<109I", *(list(range(fat_sectors)) + [FREESECT] * (109 - fat_sectors))))
    body = struct.pack(f"<{len(fat)}I", *fat) + entries
    body += struct.pack(f"<{len(mini_fat)}I", *mini_fat).ljust(mini_fat_sectors * SECTOR, b"\xff")
    body += mini.ljust(mini_sectors * SECTOR, b"\0")
    for data, n in zip(big, big_sectors):
        body += data.ljust(n * SECTOR, b"\0")
    return header + body


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def unicode(text, length_bytes=2):
    """An XLUnicodeString (ShortXLUnicodeString with length_bytes 1)."""
    wide = any(ord(c) > 0xFF for c in text)
    chars = text.encode("utf-16-le") if wide else text.encode("latin-1")
    return struct.pack("<H" if length_bytes == 2 else "<B", len(text)) + bytes([1 if wide else 0]) + chars


# Cell formats (XF) after the 16 style formats: 15 plain, 16 a date, 17 a date and time.
PLAIN, DATE, DATETIME = 15, 16, 17


def cell(kind, row, column, xf, data):
    return record(kind, struct.pack("<HHH", row, column, xf) + data)


def rk_int(row, column, value, xf=PLAIN):
    return cell(0x027E, row, column, xf, struct.pack("<i", (value << 2) | 2))


def rk_hundredths(row, column, hundredths, xf=PLAIN):
    return cell(0x027E, row, column, xf, struct.pack("<i", (hundredths << 2) | 3))


def number(row, column, value, xf=PLAIN):
    return cell(0x0203, row, column, xf, struct.pack("<d", value))


def label(row, column, text):
    return cell(0x0204, row, column, PLAIN, unicode(text))


def workbook(sheets, strings, encrypted=False):
    """The Workbook stream: the globals (fonts, formats, the sheets' list,
    the shared strings) and one substream per sheet of (name, cell records)."""
    def label_sst(row, column, text):
        return cell(0x00FD, row, column, PLAIN, struct.pack("<I", strings.index(text)))

    font = record(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + unicode("Arial", 1))
    style_xf = record(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5, 0x20, 0, 0, 0xF4, 0, 0, 0x20C0))

    def cell_xf(number_format):
        return record(0x00E0, struct.pack("<HHHBBBBIIH", 0, number_format, 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0))

    sst = struct.pack("<II", len(strings), len(strings)) + b"".join(unicode(s) for s in strings)
    globals_head = (record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0x41, 0x06))
                    + (record(0x002F, struct.pack("<HHH", 1, 1, 1) + b"\x5a" * 48) if encrypted else b"")
                    + record(0x0042, struct.pack("<H", 1200))
                    + record(0x003D, struct.pack("<HHHHHHHHH", 0, 0, 0x3A5C, 0x2328, 0x38, 0, 0, 1, 0x258))
                    + record(0x0022, struct.pack("<H", 0))
                    + font * 4
                    + record(0x041E, struct.pack("<H", 164) + unicode("dd.mm.yyyy hh:mm"))
                    + style_xf * 15 + cell_xf(0) + cell_xf(14) + cell_xf(164)
                    + record(0x0293, struct.pack("<HBB", 0x8000, 0, 0xFF)))

    def sheet_list(offsets):
        return b"".join(record(0x0085, struct.pack("<IBB", offset, 0, 0) + unicode(name, 1))
                        for (name, _), offset in zip(sheets, offsets))

    globals_tail = record(0x00FC, sst) + record(0x000A)
    substreams = []
    for _, cells in sheets:
        rendered = [c(label_sst) if callable(c) else c for c in cells]
        rows = [struct.unpack("<H", c[4:6])[0] for c in rendered]
        columns = [struct.unpack("<H", c[6:8])[0] for c in rendered]
        substreams.append(record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0x0DBB, 0x07CC, 0x41, 0x06))
                          + record(0x0200, struct.pack("<IIHHH", 0, max(rows) + 1, 0, max(columns) + 1, 0))
                          + b"".join(rendered)
                          + record(0x023E, struct.pack("<HHHHHHHI", 0x06B6, 0, 0, 0x40, 0, 0, 0, 0))
                          + record(0x000A))
    start = len(globals_head) + len(sheet_list([0] * len(sheets))) + len(globals_tail)
    offsets = []
    for s in substreams:
        offsets.append(start)
        start += len(s)
    return globals_head + sheet_list(offsets) + globals_tail + b"".join(substreams)


STRINGS = ["STOKKOD", "STOKADI", "MIKTAR", "FIYAT", "TESLİM", "STK-001", "Vida M8 çelik",
           "Şerit ğüşıöç ÇĞİÖŞÜ", "12,50", "öteki sayfa"]
# The first sheet, rows and columns 0-based as the records count them.
TEKLIF = [
    lambda s: s(0, 0, "STOKKOD"), lambda s: s(0, 1, "STOKADI"), lambda s: s(0, 2, "MIKTAR"),
    lambda s: s(0, 3, "FIYAT"), lambda s: s(0, 4, "TESLİM"),
    lambda s: s(1, 0, "STK-001"), lambda s: s(1, 1, "Vida M8 çelik"), rk_int(1, 2, 12), number(1, 3, 3.75),
    rk_int(1, 4, 46086, DATE),  # 05.03.2026
    rk_int(2, 0, 12345), lambda s: s(2, 1, "Şerit ğüşıöç ÇĞİÖŞÜ"), rk_hundredths(2, 2, 250), number(2, 3, 1234.5),
    number(2, 4, 46086 + 14.5 / 24, DATETIME),  # 05.03.2026 14:30
    label(4, 0, "-"), lambda s: s(4, 3, "12,50"), rk_int(4, 6, 7),
]
# The second sheet: enough numbers that the Workbook stream passes the mini
# stream's 4096 bytes and lies in ordinary sectors, as a spreadsheet
# program's does.
DIGER = [lambda s: s(0, 0, "öteki sayfa")] + [rk_int(1 + n // 10, n % 10, n) for n in range(400)]


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "tests/printing/fixtures")
    folder.mkdir(parents=True, exist_ok=True)
    sheets = [("Teklif", TEKLIF), ("Diğer", DIGER)]
    (folder / "teklif.xls").write_bytes(compound_file([("Workbook", workbook(sheets, STRINGS))]))
    (folder / "sifreli.xls").write_bytes(
        compound_file([("Workbook", workbook(sheets, STRINGS, encrypted=True))]))
    (folder / "sifreli.xlsx").write_bytes(compound_file([
        ("EncryptionInfo", struct.pack("<HHI", 4, 4, 0x40) + b"<encryption/>"),
        ("EncryptedPackage", struct.pack("<Q", 1000) + bytes(range(256)) * 4),
    ]))


if __name__ == "__main__":
    main()

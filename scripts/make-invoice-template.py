#!/usr/bin/env python3
"""Writes resources/templates/fatura.xlsx, the invoice template that design
F_XLSFAT1 fills: the account and the number at the top, one line row (7)
with the column heads above it, and the totals below it. With the kind
"irsaliye" (make-invoice-template.py TARGET irsaliye) it writes the same
cells under the waybill's title, the template of design F_IRSXLS; with
"siparis" under the order's title, the template of design F_SIPXLS."""
import pathlib
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

# Style indexes of cellXfs below.
PLAIN, TITLE, LABEL, HEAD, LINE_TEXT, LINE_NUMBER, TOTAL = range(7)


def text(ref, value, style=PLAIN):
    return f'<c r="{ref}" s="{style}" t="inlineStr"><is><t>{value}</t></is></c>'


def empty(ref, style):
    return f'<c r="{ref}" s="{style}"/>'


def row(number, cells, height=None):
    ht = f' ht="{height}" customHeight="1"' if height else ""
    return f'<row r="{number}"{ht}>' + "".join(cells) + "</row>"


KINDS = {"fatura": ("FATURA", "Fatura"), "irsaliye": ("İRSALİYE", "İrsaliye"), "siparis": ("SİPARİŞ", "Sipariş")}
TITLE_TEXT, SHEET_NAME = KINDS[sys.argv[2] if len(sys.argv) > 2 else "fatura"]

rows = [
    row(1, [text("A1", TITLE_TEXT, TITLE)], 24),
    row(3, [text("A3", "Sayın", LABEL), empty("B3", PLAIN), text("E3", "Evrak No", LABEL), empty("F3", PLAIN)]),
    row(4, [text("A4", "Adres", LABEL), empty("B4", PLAIN), text("E4", "Tarih", LABEL), empty("F4", PLAIN)]),
    row(6, [text(f"{c}6", h, HEAD) for c, h in zip("ABCDEF", ["Sıra", "Stok Kodu", "Cinsi", "Miktar", "Birim Fiyat", "Tutar"])]),
    row(7, [empty("A7", LINE_TEXT), empty("B7", LINE_TEXT), empty("C7", LINE_TEXT),
            empty("D7", LINE_NUMBER), empty("E7", LINE_NUMBER), empty("F7", LINE_NUMBER)]),
    row(9, [text("E9", "Ara Toplam", LABEL), empty("F9", TOTAL)]),
    row(10, [text("E10", "KDV", LABEL), empty("F10", TOTAL)]),
    row(11, [text("E11", "Genel Toplam", LABEL), empty("F11", TOTAL)]),
    row(12, [text("A12", "Yalnız", LABEL), empty("B12", PLAIN)]),
]

sheet = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="{MAIN}" xmlns:r="{REL}"><dimension ref="A1:F12"/>
<cols><col min="1" max="1" width="6" customWidth="1"/><col min="2" max="2" width="16" customWidth="1"/>
<col min="3" max="3" width="40" customWidth="1"/><col min="4" max="6" width="14" customWidth="1"/></cols>
<sheetData>{"".join(rows)}</sheetData>
<mergeCells count="2"><mergeCell ref="A1:F1"/><mergeCell ref="B12:F12"/></mergeCells>
<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>"""

styles = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="{MAIN}">
<numFmts count="1"><numFmt numFmtId="164" formatCode="#,##0.00"/></numFmts>
<fonts count="3"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font>
<font><b/><sz val="16"/><name val="Calibri"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor rgb="FFD9E1F2"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="thin"/><right style="thin"/><top style="thin"/><bottom style="thin"/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="7">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>
<xf numFmtId="0" fontId="1" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1"/>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment wrapText="1" vertical="top"/></xf>
<xf numFmtId="164" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment vertical="top"/></xf>
<xf numFmtId="164" fontId="1" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1"/>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>"""

workbook = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets><sheet name="{SHEET_NAME}" sheetId="1" r:id="rId1"/></sheets></workbook>"""

workbook_rels = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="{PKG}">
<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="{REL}/styles" Target="styles.xml"/></Relationships>"""

root_rels = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>"""

content_types = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>"""

target = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                      pathlib.Path(__file__).resolve().parent.parent / "resources/templates/fatura.xlsx")
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in [("[Content_Types].xml", content_types), ("_rels/.rels", root_rels),
                       ("xl/workbook.xml", workbook), ("xl/_rels/workbook.xml.rels", workbook_rels),
                       ("xl/styles.xml", styles), ("xl/worksheets/sheet1.xml", sheet)]:
        z.writestr(name, data)

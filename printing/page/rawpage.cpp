#include "printing/page/rawpage.h"

#include "framework/filter/cp1254.h"
#include "printing/page/tformyazici.h"
#include "platform/usererror.h"
#include "printing/printingmessages.h"

#include <utility>

namespace vexa::printing {

namespace {

constexpr std::pair<uchar, uchar> TurkishLetters[] = {
    {0xD0, 0xA6}, // Ğ
    {0xDC, 0x9A}, // Ü
    {0xDE, 0x9E}, // Ş
    {0xDD, 0x98}, // İ
    {0xD6, 0x99}, // Ö
    {0xC7, 0x80}, // Ç
    {0xF0, 0xA7}, // ğ
    {0xFC, 0x81}, // ü
    {0xFE, 0x9F}, // ş
    {0xFD, 0x8D}, // ı
    {0xF6, 0x94}, // ö
    {0xE7, 0x87}, // ç
};

constexpr char SI = 0x0F;
constexpr char DC2 = 0x12;
constexpr char ESC = 0x1B;
/// Line 1 to column 7: the pitch code, columns 2 to 4 as the design left
/// them, ESC "C" and the page length.
constexpr int CodeColumns = 7;

QByteArray withoutTrailingBlanks(QByteArray line)
{
    while (!line.isEmpty() && line.back() == ' ')
        line.chop(1);
    return line;
}

} // namespace

QByteArray toDosTurkish(QByteArray bytes)
{
    for (char &b : bytes) {
        for (const auto &[windows, dos] : TurkishLetters) {
            if (uchar(b) == windows) {
                b = char(dos);
                break;
            }
        }
    }
    return bytes;
}

QByteArray rawPageBytes(const TFormYazici &page)
{
    const int length = page.pageLength();
    if (length < 1)
        throw platform::UserError(messages::BadPosition);
    QByteArray out;
    out.reserve(length * (TFormYazici::Columns + 2));
    for (int r = 1; r <= length; ++r) {
        QByteArray text = toDosTurkish(framework::toCp1254(page.row(r)));
        if (r == 1) {
            // Set after the letter conversion: the length byte is a number,
            // not a letter. The codes are no text and lose no blank: a page
            // of 32 lines has the blank for its length.
            QByteArray codes = text.left(CodeColumns);
            codes[0] = page.FKarakterBoyu == QLatin1String("D") ? SI : DC2;
            codes[4] = ESC;
            codes[5] = 'C';
            codes[6] = char(uchar(length));
            out += codes;
            text.remove(0, CodeColumns);
        }
        out += withoutTrailingBlanks(text);
        out += "\r\n";
    }
    return out;
}

} // namespace vexa::printing

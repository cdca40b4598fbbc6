#pragma once

#include <QByteArray>

namespace vexa::printing {

class TFormYazici;

/// The bytes a dot-matrix printer receives for `page`: rows 1 to its page
/// length, each without trailing blanks and ended by CR LF, in code page
/// 1254 with the twelve Turkish letters in their code page 857 codes. Line
/// 1 carries the pitch code at column 1 (SI for "D", else DC2) and ESC "C"
/// with the page length at columns 5 to 7, over whatever the design put
/// there; these seven bytes go out whole, only the text after them loses
/// its trailing blanks. Throws the page's row/column UserError on a page of
/// length 0.
QByteArray rawPageBytes(const TFormYazici &page);

/// `bytes` of code page 1254 with the Turkish letters moved to code page 857.
QByteArray toDosTurkish(QByteArray bytes);

} // namespace vexa::printing

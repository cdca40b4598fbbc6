#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// A text of the stock card a line description can take, with the caption
/// of its item in the description menus.
struct StockText
{
    const char *column;
    const char16_t *caption;
};

/// The seven stock texts of the description menus, in the menus' order:
/// CINSI, ACIKLAMA, STOKDETAY, CINSI2, ACIKLAMA2, STOKDETAY2, STOKDETAY3.
const QList<StockText> &stockTexts();

/// The three line descriptions a stock text goes into, by their target
/// "1", "2", "3": STOKACIK, STOKACIK2, STOKACIK3.
const QStringList &lineDescriptions();

/// AciklamaEkle: the stock card's column `cFldName` of stock `cStokKod`
/// written into the current line's description of target `cFd` ("1", "2"
/// or "3"), replacing what it held; the line is put into edit and left
/// there. A blank column or stock code, no line, or another target writes
/// nothing; a stock without a card writes an empty text. The column is one
/// of the program's or of a parameter, never typed by a user: one the
/// dictionary does not know of STOK is refused by its name ("Stok kartında
/// X alanı yok", core::refuse) before anything is read.
void AciklamaEkle(core::Session &session, platform::Dataset &lines, const QString &cFldName, const QString &cStokKod,
                  const QString &cFd);

} // namespace vexa::quotations

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// Whether a new cash line replaces the lines written earlier for its source
/// movement.
enum class EarlierCashLines {
    Replace, ///< the design's empty text
    Keep,    ///< any other text (callers pass "H")
};

/// The cash-desk line that a movement paying or collecting cash writes into
/// KASAH. Members named after a KASAH column go into it unchanged, except
/// for the rules given on them.
struct CashLine
{
    /// 0: a new key. Else the line is written under this key, in place of
    /// the line stored under it (a source that keeps its line's key).
    double KREFNO = 0;
    QString KASAKOD; ///< blank: "KASA"
    /// The source's kind: "C" account movement (key in CREFNO), "B" bank
    /// movement (BREFNO), "M" expense (MSREFNO, stored with KA "K"). Any other
    /// kind (the cash desk passes "K") goes into KA as it is, with NULL links.
    QString kind;
    QString KODU;
    double sourceKey = 0;
    QDateTime HTARIH;
    QString BA;
    double TUTAR = 0;
    double TUTARTL = 0;
    QString DOVKOD; ///< empty: the local currency DovKod1
    QString ICINSI;
    QString CEVRAK;
    QString CACIKLAMA; ///< its first 50 characters are stored
    QString MASKOD;
    QString OKULKODU;
    EarlierCashLines earlierLines = EarlierCashLines::Replace;
    double PRJNO = 0;
    QString OZELKOD;
    QString OZELKOD2;
    QString YETKIKODU;
    QString ISLEMTUR;
};

/// Inside a caller's transaction the failures below are thrown as
/// UserError with their text and caption instead of shown, and 0 is never
/// returned: the caller shows the message once its transaction has rolled
/// back, so no writer waits for the user.
///
/// Writes `line` into KASAH, first deleting the source's earlier lines
/// (KasaHarSil) unless it keeps them, and returns its KREFNO: the line's
/// own, or a new one (counter "KREFNO"). Runs in a nested scope of the caller's transaction: on any
/// database error the scope is rolled back (an earlier line it deleted comes
/// back), "Kasa kaydında hata oluştu" is shown (caption "Hata") with the
/// driver's text after it, the error being its cause, and 0 is returned; the caller's transaction stays usable. A line that cannot be
/// read back after the insert shows "Kasa kaydı yapılamadı" (caption
/// "Uyarı"), is rolled back the same way and gives 0.
/// An amount (TUTAR, TUTARTL) that no table may hold throws UserError
/// (checkStoredNumber) before anything is written.
qint64 KasaHarEkle(core::Session &session, const CashLine &line);

/// KasaHarEkle for several lines in one scope, their keys in their order:
/// the earlier lines they replace are those stored before the call, their
/// new keys come from one counter step, and the rows are written several
/// to a statement and read back together. A failure writes none of them
/// and gives an empty list, shown or thrown as KasaHarEkle's.
QList<qint64> writeCashLines(core::Session &session, const QList<CashLine> &lines);

/// Deletes the cash lines of a source movement: kind "C" or "CH" by CREFNO,
/// "B" by BREFNO, "M" by MSREFNO. A key of 0 or any other kind deletes
/// nothing. Shows nothing; database errors pass to the caller.
void KasaHarSil(core::Session &session, const QString &kind, double sourceKey);
/// KasaHarSil for several source movements of one kind, a few statements
/// for them all.
void deleteSourcesCashLines(core::Session &session, const QString &kind, const QList<double> &sourceKeys);

/// Deletes the cash line `krefno` of a source that keeps its line's key;
/// nothing for 0 or below. Database errors pass to the caller.
void deleteCashLine(core::Session &session, double krefno);

} // namespace vexa::treasury

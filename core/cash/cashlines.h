#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::core {

class Session;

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

/// Writes `line` into KASAH, first deleting the source's earlier lines
/// (KasaHarSil) unless it keeps them, and returns its new KREFNO (counter
/// "KREFNO"). Runs in a nested scope of the caller's transaction: on any
/// database error the scope is rolled back (an earlier line it deleted comes
/// back) and the failure is "Kasa kaydında hata oluştu" (caption "Hata");
/// a line that cannot be read back after the insert is rolled back the same
/// way, "Kasa kaydı yapılamadı" (caption "Uyarı"). Called inside a
/// transaction it throws the failure as UserError with that text and
/// caption, shows nothing, and the caller's transaction stays usable;
/// outside one it shows the message and returns 0.
qint64 KasaHarEkle(Session &session, const CashLine &line);

/// Deletes the cash lines of a source movement: kind "C" or "CH" by CREFNO,
/// "B" by BREFNO, "M" by MSREFNO. A key of 0 or any other kind deletes
/// nothing. Shows nothing; database errors pass to the caller.
void KasaHarSil(Session &session, const QString &kind, double sourceKey);

} // namespace vexa::core

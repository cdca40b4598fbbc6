#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::ledger {

/// What "Masraf Merkezi Durum Raporu" lists: the cost centres from `fromCode`
/// to `toCode` (an empty bound leaves its side open), the lines dated from
/// `from` to `to`, with "Detay Rapor" every cost centre (else the main ones
/// only) and with "Özel Fişler Görünsün" the special vouchers ("55") too.
struct CostCentreStatusOptions
{
    QString fromCode{};
    QString toCode{};
    QDateTime from{};
    QDateTime to{};
    bool detail = true;
    bool specialVouchers = true;
};

/// One cost centre of the report: its postings, the balance on its debit
/// (BBAK) or credit (ABAK) side, its level flags; the name is cut to 20
/// characters.
struct CostCentreStatusRow
{
    QString MASMERKOD{};
    QString MASMERADI{};
    double BORC = 0;
    double ALACAK = 0;
    double BBAK = 0;
    double ABAK = 0;
    QString ALT{};
    QString ARA{};
    QString ANA{};

    bool isMain() const { return !ANA.trimmed().isEmpty(); }
    bool isIntermediate() const { return !ARA.trimmed().isEmpty(); }
};

/// The cost centres in code order, each with the postings of its whole
/// subtree, read in one read transaction.
QList<CostCentreStatusRow> costCentreStatus(platform::Database &db, const CostCentreStatusOptions &options);

/// "Toplam :": the sums over the main cost centres only, whose subtrees
/// hold every other row's postings.
CostCentreStatusRow costCentreStatusTotal(const QList<CostCentreStatusRow> &rows);

} // namespace vexa::ledger

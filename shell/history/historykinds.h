#pragma once

#include <QList>
#include <QString>

namespace vexa::shell {

/// Which list column a kind's history rows are found by in the viewer.
enum class HistoryKey { Fisno, Kodu, Sisno };

/// One kind of record whose history the change-history list reads: the
/// choice in "Kayıt Tipi", the constants and columns of its branch of the
/// list, and how a row opens the record-history viewer. A column left
/// empty stands for the constant 0 (FISNO) or empty text.
struct HistoryKind
{
    QString choice;
    /// TBLNAME: the logged table; its history table is TBLNAME + "_LOG".
    QString table;
    /// ISLEM, the text the list shows.
    QString islem;
    QString fisno;
    QString kodu;
    QString gacik;
    QString sisno;
    /// The viewer's screen; empty where a routine gives it (service tickets,
    /// device cards).
    QString objkod;
    /// The viewer's line history table; empty for none.
    QString detail;
    /// The history table's column compared with the list's value.
    QString keyColumn;
    HistoryKey key = HistoryKey::Fisno;

    QString historyTable() const { return table + QLatin1String("_LOG"); }
    /// The viewer's screen, the routine's where the kind has none.
    QString viewerObjkod() const;
};

/// The twenty kinds, in the order "Kayıt Tipi" offers them after "Tamamı".
const QList<HistoryKind> &historyKinds();
/// The kind of a list row's TBLNAME; nullptr for none.
const HistoryKind *historyKindOf(const QString &table);

} // namespace vexa::shell

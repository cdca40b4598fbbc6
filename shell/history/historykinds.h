#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace vexa::shell {

/// Which list column a kind's history rows are found by in the viewer.
enum class HistoryKey { Fisno, Kodu, Sisno };

/// One kind of record whose history the change-history list reads: the
/// choice in "Kayıt Tipi", the constants and columns of its branch of the
/// list, and how a row opens the record-history viewer. A column left
/// empty stands for the constant 0 (FISNO) or empty text.
struct HistoryKind
{
    /// Where "Kayıt Tipi" offers it among all kinds, lower first, whichever
    /// module registers it: the shipped kinds stand at 10, 20, … in the
    /// design's order, and a new kind takes a free place between them.
    int place = 0;
    QString choice{};
    /// TBLNAME: the logged table; its history table is TBLNAME + "_LOG".
    QString table{};
    /// ISLEM, the text the list shows.
    QString islem{};
    QString fisno{};
    QString kodu{};
    QString gacik{};
    QString sisno{};
    /// The viewer's screen; empty where `screenOf` gives it.
    QString objkod{};
    /// The viewer's line history table; empty for none.
    QString detail{};
    /// The history table's column compared with the list's value.
    QString keyColumn{};
    HistoryKey key = HistoryKey::Fisno;
    /// The routine that gives the viewer's screen of a kind without `objkod`
    /// (service tickets' ArzObjkodAl, device cards' TekniktObjkodAl).
    std::function<QString()> screenOf{};

    QString historyTable() const { return table + QLatin1String("_LOG"); }
    /// The viewer's screen, the routine's where the kind has none.
    QString viewerObjkod() const;
};

/// The kinds of the change-history list, a part of the application's
/// registry: the subsystem that owns a logged table registers its kind, so
/// that the list names no subsystem's table (docs/history-list.md).
class HistoryKinds
{
public:
    /// Adds `kind` at its place; one kind per table.
    void add(HistoryKind kind);
    /// The kinds in the order "Kayıt Tipi" offers them after "Tamamı".
    const QList<HistoryKind> &all() const { return m_kinds; }
    /// The kind of a list row's TBLNAME (compared ignoring case); nullptr for none.
    const HistoryKind *of(const QString &table) const;

private:
    QList<HistoryKind> m_kinds;
};

} // namespace vexa::shell

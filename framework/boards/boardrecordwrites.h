#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// A record a board writes to: its key, the module whose UPD right the
/// write needs, and its working-order number as listed.
struct BoardRecord
{
    double key = 0;
    QString module;
    int sequence = 0;
};

/// What a board writes into the records its panels list (a table and its
/// key, both the owning module's names). Each guarded write needs the UPD
/// right of every record's module ("Bu bölüm için yetkiniz yok"), takes
/// each record's lock for its length (refused naming the holder while
/// another window or workstation holds it) and is one transaction; a
/// refused write writes nothing and answers false.
class BoardRecordWrites
{
public:
    BoardRecordWrites(core::Session &session, QString table, QString key);

    /// Runs `write` guarded for `records`.
    bool guarded(const QList<BoardRecord> &records, const std::function<void()> &write);
    /// The records, in their order, numbered 1, 2, 3 … in `column`, only
    /// where the number differs, only those whose module the user may
    /// update and only those whose record lock it can take, each held for
    /// the write (a record another window or workstation holds keeps its
    /// number); silently, in one transaction. Returns the places (from 0)
    /// of the records it wrote.
    QList<int> numberSequence(const QList<BoardRecord> &records, const QString &column);
    /// Two records trade their numbers of `column`, guarded.
    bool swapSequence(const BoardRecord &a, const BoardRecord &b, const QString &column);

    /// One column of a record as text (empty when missing).
    QString columnOf(const QString &column, double key) const;
    /// Writes one column of a record (inside a guarded write).
    void setColumn(const QString &column, const QVariant &value, double key);

    core::Session &session() const { return m_session; }
    const QString &table() const { return m_table; }
    const QString &key() const { return m_key; }

private:
    core::Session &m_session;
    QString m_table;
    QString m_key;
};

} // namespace vexa::framework

#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class QueryDataset;
class Transaction;
} // namespace vexa::platform

namespace vexa::printing {

/// The master row (SECTIP "M") of one firm design of one kind, as the form
/// and list design editors edit it: a record of YRAPHAR's fields read from
/// the table, edited in place, and stored by save() in one transaction
/// under the lock of the counter "RAPHARNO", with the check that no row of
/// the code holds a new master's number inside it, so that two workstations
/// never both create one design. Nothing is written before save().
class DesignMaster
{
public:
    /// What a save writes with the master, inside its transaction: the
    /// design's other rows (the list editor's columns), for the master's
    /// code and number.
    using RowsWrite = std::function<void(platform::Transaction &, const QString &code, const QString &number)>;

    /// `kind` is the designs' SECDIZ ("F", "L"); `exists` the refusal of a
    /// new master whose number the code holds.
    DesignMaster(core::Session &session, const QString &kind, const QString &exists);
    ~DesignMaster();

    /// The record: the master row, or no row when there is none.
    platform::QueryDataset &record() const;
    const QString &kind() const { return m_kind; }

    /// Reads the master of `code` `number`; the record is empty without one.
    void open(const QString &code, const QString &number);
    bool exists() const;
    /// Whether the record is a new master, not yet saved.
    bool isNew() const;
    QString code() const;
    QString number() const;

    /// A new master of `code` in the record: number "01", SECTIP "M", the
    /// editor's kind, 5 columns and lines of margin, no page length or line
    /// count, condensed characters (and, for a form, the raw printer route);
    /// its key comes at its save.
    void startNew(const QString &code);
    /// A new field or column row of this master in `row`: its code, number
    /// and kind, the editor's product, every other text blank. The key is
    /// the caller's.
    void startRow(platform::Dataset &row) const;
    /// Refuses a record being edited without a number ("Master bilgileri boş
    /// geçilemez"), before anything is read or written.
    void checkNumber() const;
    /// Stores the record being edited (nothing when it is not): a blank
    /// number is refused ("Master bilgileri boş geçilemez") before anything
    /// runs; then, in one transaction, a new master's number taken by any row
    /// of its code is refused, `rows` writes the design's other rows, the
    /// master is inserted under a new RAPHARNO or updated. A failure
    /// changes nothing and leaves the record editing, with its edits.
    void save(const RowsWrite &rows = {});
    /// Drops the record's edit.
    void cancel();

private:
    core::Session &m_session;
    QString m_kind;
    QString m_exists;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing

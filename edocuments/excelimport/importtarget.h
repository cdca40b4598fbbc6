#pragma once

#include "core/dictionary/tabledictionary.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// How an import meets the rows the target already holds.
enum class ImportMode {
    DeleteAndInsert, ///< "Silerek Aktar": an existing row is deleted, every row inserted
    UpdateExisting,  ///< "Düzelterek Aktar": existing rows updated, new ones passed over
    InsertNew,       ///< "Yenileri Aktar": new rows inserted, existing ones left alone
};

/// The mode's caption on the window.
QString modeCaption(ImportMode mode);

/// The pseudo-column of a stock-card import that holds the opening balance.
inline const QString BalanceColumn = QStringLiteral("STOKBAKIYE");

/// A table the spreadsheet import may write: named by YDOSYAL exactly,
/// described by YSAHA, and none of the tables that keep the program's users,
/// rights, parameters, counters, locks, history, dictionary and designs.
/// Its names reach SQL as the dictionary quotes them.
class ImportTarget
{
public:
    /// The checked target; a table that is not one is refused (core::refuse).
    static ImportTarget open(core::Session &session, const QString &table);

    const QString &name() const { return m_dictionary.table(); }
    const core::TableDictionary &dictionary() const { return m_dictionary; }
    /// Whether it is the stock cards (STOK), which take a unit and an
    /// opening balance with each row.
    bool isStock() const { return name() == u"STOK"; }
    /// The column of that exact name; nullptr for another.
    const core::TableDictionary::Column *column(const QString &field) const;
    /// Refuses unless the session's user may write it in `mode`: the
    /// actions of its registered right ("DEL" and "INS", "UPD", "INS"), the
    /// administrator for a table without one.
    void requireRight(core::Session &session, ImportMode mode) const;

private:
    core::TableDictionary m_dictionary;
};

} // namespace vexa::edocuments

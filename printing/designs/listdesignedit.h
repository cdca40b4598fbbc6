#pragma once

#include "framework/lookups/lookuprequest.h"

#include <QString>
#include <memory>
#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
class MemoryDataset;
class Transaction;
} // namespace vexa::platform

namespace vexa::printing {

class DesignMaster;

/// What the list-design editor does, without its window: one list layout of
/// the firm (kind "L"), its master row (DesignMaster) and its column rows,
/// held in memory in the order of the list's columns with every column of
/// YRAPHAR (those the grid does not show are written back as loaded).
///
/// A column row is added only under a master with a number ("Master
/// bilgilerini boş geçmeyiniz"); a change of a row puts the master into
/// edit. A SAHA that the list's table has in the dictionary fills SADI, TIP
/// and BOY from it; a TOPLAM other than blank becomes "X". "Kaydet" builds
/// the layout first (ListLayoutBuilder: dictionary columns, computed ones,
/// checked expressions), so a refused SAHA saves nothing, then replaces the
/// stored rows and stores the master in one transaction.
class ListDesignEdit
{
public:
    explicit ListDesignEdit(core::Session &session);
    ~ListDesignEdit();

    DesignMaster &master() const;
    platform::MemoryDataset &columns() const;

    /// Opens layout `code` `number`, after giving the firm the shipped
    /// layouts of the code when it has none (framework::seedDesigns): its
    /// master, browsed, and its rows; no rows without a master.
    void open(const QString &code, const QString &number);
    /// "Yeni Kayıt": a pending row stored, the rows closed until the new
    /// master of the same code is saved.
    void startNew();
    /// "Kaydet" (DizaynSatirlariKaydet and the master's save).
    void save();
    /// "Vazgeç": the edits dropped; the layout read again.
    void discard();
    /// "İptal": the layout deleted, master and every row of its kind; a new
    /// master not yet saved is only dropped.
    void remove();
    /// "Satır Ekle": a new row before the current one (at the end of an
    /// empty list).
    void insertColumn();
    /// "Satır iptal": the current row deleted.
    void removeColumn();
    /// Closing: the edits dropped.
    void close();

    /// The table whose fields a row's SAHA names: the code without "L_",
    /// STOKHAR for "FATDET" and "IRSDET", SIPH for "SIPDET".
    QString listTable() const;
    /// The lookup of the current row's SAHA; none when the list's table is
    /// not in the dictionary.
    std::optional<framework::LookupRequest> fieldLookup() const;

    /// Reads the rows of the master's layout (RAPHARNO order).
    void DizaynSatirlariYukle();

private:
    void DizaynSatirlariKaydet(platform::Transaction &transaction, const QString &code, const QString &number);
    void checkLayout(const QString &code) const;
    void rowChanging();

    core::Session &m_session;
    QString m_code;
    QString m_number;
    /// The rows are being loaded: their handlers do nothing.
    bool NoChange = false;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing

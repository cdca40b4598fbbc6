#pragma once

#include <QImage>
#include <QStringList>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::shell {

/// The firm's own record, the one row of SERVIS, without its window: read
/// when opened (a new row started when the table has none), edited in
/// place under the row's record lock, saved in one transaction that writes
/// only the firm's columns that changed. The schema marks VERSNO, URUNKODU
/// and SURUMDEG belong to the upgrade and are never written, so a save made
/// while another workstation upgrades keeps the marks it set.
class CompanyRecord
{
public:
    /// The columns the record edits, in the window's order.
    static const QStringList &firmColumns();

    explicit CompanyRecord(core::Session &session);
    ~CompanyRecord();
    CompanyRecord(const CompanyRecord &) = delete;
    CompanyRecord &operator=(const CompanyRecord &) = delete;

    /// The row, as the window's controls bind it (`servis`).
    platform::QueryDataset &servis() const;

    /// Reads the row and stands on it; an empty table starts a new row.
    void open();
    /// Drops what was not saved and releases the lock.
    void close();
    /// "Dü&zelt": edits the row, its lock taken (refused: the holder is
    /// told and Abort).
    void edit();
    /// "&Kaydet": "Şahıs Firması" must be exactly "E" or "H" and the firm
    /// name given; then one transaction writes the changed columns and the
    /// lock goes. A refusal or failure has been told and ends in Abort, the
    /// row still editing.
    void save();
    /// "&Vazgeç": the changes dropped, the lock released.
    void cancel();
    /// Whether the row is being edited with something changed.
    bool hasChanges() const;

    /// The logo as a picture; a null image when there is none.
    QImage logo() const;
    /// Stores `picture` as the logo (PNG), editing the row first.
    void setLogo(const QImage &picture);
    /// Empties the logo, only while the row is being edited.
    void clearLogo();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell

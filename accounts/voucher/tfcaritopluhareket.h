#pragma once

#include "framework/forms/tfmastdet2i.h"

#include <QPointer>
#include <memory>

class QAction;

namespace vexa::platform {
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::accounts {

class AccountVoucher;

/// "Cari Hareket Fişi": an account voucher, its header (CARIHARM, edited in
/// place under its record lock) above its lines, each a movement of the
/// voucher's account. A new voucher starts with the kind chooser. What the
/// voucher decides is AccountVoucher's, its model, which the form binds as
/// its record editor's writer (the save's and delete's checks and writes);
/// the form adds the lookups and code checks of the lines' code columns and
/// the popup items.
class Tfcaritopluhareket final : public framework::Tfmastdet2i
{
public:
    explicit Tfcaritopluhareket(core::Session &session, QWidget *parent = nullptr);
    ~Tfcaritopluhareket() override;

    QPointer<QObject> FSenderForm;

    /// The header, holding the one voucher the entry page shows.
    platform::QueryDataset &cariharm() const;
    /// The lines.
    platform::MemoryDataset &carihar() const;
    AccountVoucher &voucher() const;

    void MasterShow() override;
    /// A new voucher: its kind from the chooser (none: no voucher), then
    /// its defaults and first line.
    void cariharmNewRecord();
    void dSetBeforeEdit() override;
    /// A new or changed voucher is not deleted ("Düzeltme modundan
    /// çıkınız"); the voucher's own checks follow.
    void dSetBeforeDeleteCheck() override;
    /// The lookup list of a code column, written into the line.
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

    void FisBasimi1Click();
    void CariKart1Click();
    void BagliMuhFisi1Click();
    void FisDizayni1Click();

    // The popup items the form adds to the base's.
    QAction *FisBasimi1;
    QAction *CariKart1;
    QAction *BagliMuhFisi1;
    QAction *FisDizayni1;

protected:
    void loadEntryRecord() override;
    void cancelEdit() override;

private:
    /// The voucher's lines read again.
    void readVoucherLines();
    /// Whether the voucher on screen is new or holds changes not saved.
    bool beingChanged() const;
    void bindCodeColumns();
    void showKindName();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts

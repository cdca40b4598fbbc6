#pragma once

#include "core/openers/plainopening.h"
#include "framework/forms/tfmastdet2i.h"

#include <QPointer>
#include <memory>

class QAction;

namespace vexa::core {
class Registry;
}
namespace vexa::platform {
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::treasury {

class BankVoucher;

/// "Banka Hareket Fişi": a bank voucher, its header (BANKAHARM, edited in
/// place under its record lock) above its lines, each a bank movement of
/// the voucher's kind. A new voucher starts with the kind chooser. What the
/// voucher decides is BankVoucher's, its model, which the form binds as its
/// record editor's writer; the form adds the lookups and code checks of the
/// lines' code columns and the popup items.
class Tfbanka_haraketfisi final : public framework::Tfmastdet2i
{
public:
    explicit Tfbanka_haraketfisi(core::Session &session, QWidget *parent = nullptr);
    ~Tfbanka_haraketfisi() override;

    QPointer<QObject> FSenderForm;

    platform::QueryDataset &bankaharm() const;
    platform::MemoryDataset &bankah() const;
    BankVoucher &voucher() const;

    void MasterShow() override;
    /// A new voucher: its kind from the chooser (none: no voucher), then
    /// its defaults and first line.
    void bankaharmNewRecord();
    /// A new or changed voucher is not deleted ("Düzeltme modundan
    /// çıkınız"); the voucher's own checks follow.
    void dSetBeforeDeleteCheck() override;
    /// The lookup list of a code column, written into the line.
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

    void FisBasimi1Click();
    void CariKart1Click();
    void CariEkstre1Click();
    void BankaKarti1Click();
    void BagliMuhFisi1Click();
    void FisDizayni1Click();

    QAction *FisBasimi1;
    QAction *CariKart1;
    QAction *CariEkstre1;
    QAction *BankaKarti1;
    QAction *BagliMuhFisi1;
    QAction *FisDizayni1;

protected:
    void loadEntryRecord() override;
    void cancelEdit() override;

private:
    void readVoucher(double bfisno);
    void readVoucherLines();
    bool beingChanged() const;
    void bindCodeColumns();
    void showKindName();
    QString lineText(const QString &field) const;
    void openByName(const QString &opener, const core::OpenerCall &call);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the bank voucher form (`banka_haraketfisiAc`) on the vouchers of
/// `csorgu`: with `lsorgu` the filter dialog "Banka Hareket Fişi" first
/// (cancelled: no form, nullptr); `lyeni` starts a new voucher,
/// `cActivePage` "1" opens on the entry page.
Tfbanka_haraketfisi *banka_haraketfisiAc(core::Session &session, const core::PlainOpening &opening);

/// Registers `banka_haraketfisiAc` for the menu and the movement lists.
void registerBankVoucherForm(core::Registry &registry);

} // namespace vexa::treasury

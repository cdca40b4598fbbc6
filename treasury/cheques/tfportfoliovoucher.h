#pragma once

#include "framework/forms/tfmastdet2i.h"
#include "framework/lists/printlist.h"
#include "treasury/cheques/portfoliokinds.h"
#include "treasury/cheques/portfoliopicktarget.h"

#include <memory>

class QAction;
class QToolButton;

namespace vexa::core {
class Registry;
struct OpenerCall;
} // namespace vexa::core
namespace vexa::platform {
class Field;
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::printing {
struct FormBasimRequest;
} // namespace vexa::printing

namespace vexa::treasury {

class PortfolioVoucher;

/// A cheque or note voucher window: the family's vouchers on the list page
/// (L_CEKB, L_SENB), one voucher on the entry page, its header (CEKB / SENB
/// on screen 0550 / 0551, edited in place under its record lock) above its
/// lines (L_CEKH, L_SENH: each line an item with its movement). What the
/// voucher decides (defaults, line rules, totals, checks, save, delete) is
/// PortfolioVoucher's, bound as the record editor's writer; the window hands
/// every typed line value to it and shows the voucher as it stands then.
class TfPortfolioVoucher : public framework::Tfmastdet2i, public PortfolioPickTarget
{
public:
    ~TfPortfolioVoucher() override;

    PortfolioFamily family() const { return m_family; }
    /// The kind a new voucher takes (the opener's); outside new mode the
    /// kind of the voucher shown.
    QString Fsctip;

    /// The header: the one voucher the entry page shows.
    platform::QueryDataset &header() const;
    /// The lines: the item's columns, then the movement's.
    platform::MemoryDataset &lines() const;
    PortfolioVoucher &voucher() const;

    void MasterShow() override;
    /// The entry page set up for the voucher's kind: its lines read, the
    /// header code edit of the kind (editable while no item moved on), the
    /// caption, the columns and items the kind shows.
    void EkranAyarla();
    /// The lines' local amounts and the header's totals.
    void chesap();

    PortfolioPickRequest pickRequest() const override;
    void appendPicked(const QList<PortfolioLine> &picked) override;

    /// F7 and the button beside the lines: the family's pick list in mode
    /// "S" on this voucher.
    void KartListesiClick();
    /// "Bordro Yazdır" (F4): the stored voucher through "F_CEK1" / "F_SEN1"
    /// with the kind's party as the located record.
    void BordroYazdir1Click();
    /// "Bordro Dizayn" (Shift+F4): the design list of the family's design.
    void BordroDizayn1Click();
    /// What the print and the design list read: the stored voucher (none
    /// while it is not saved as shown) with its lines, and the kind's party
    /// as the located record (none for a kind that prints nothing).
    framework::PrintListRequest printData();
    void SiraliOlustur1Click();
    void SenetBastir1Click();

    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

    QAction *KartListesi1;
    QAction *BordroYazdir1;
    QAction *BordroDizayn1;
    QAction *SiraliOlustur1;
    /// Notes only; nullptr on the cheque window.
    QAction *SenetBastir1 = nullptr;
    QToolButton *sbKartListesi;

protected:
    TfPortfolioVoucher(core::Session &session, PortfolioFamily family, QWidget *parent);

    void loadEntryRecord() override;
    void readLines() override;
    void recordSaved() override;

private:
    void headerNewRecord();
    void readNames();
    void showNames();
    bool storedAsShown() const;
    void bindLineFields();
    void lineEdited(platform::Field &field);
    void showLine(int row);
    void showLines();
    void showTotals();
    void showLineAccess();

    PortfolioFamily m_family;
    struct Private;
    std::unique_ptr<Private> d;
};

/// "Çek Bordroları": the cheque vouchers.
class Tfcek final : public TfPortfolioVoucher
{
public:
    explicit Tfcek(core::Session &session, QWidget *parent = nullptr);
};

/// "Senet Bordroları": the note vouchers.
class Tfsen final : public TfPortfolioVoucher
{
public:
    explicit Tfsen(core::Session &session, QWidget *parent = nullptr);
};

/// The print of a voucher through FormBasim, from the design list's request.
printing::FormBasimRequest formPrint(const framework::PrintListRequest &data);

/// Opens the cheque voucher window as `call` asks: with lyeni on a new
/// voucher of the kind "cIslemTur" gives (the right M_CEK_BORDRO_GIRIS and
/// its "INS"), otherwise on the list of the vouchers the condition selects
/// (M_CEK_BORDRO_GIRIS with a kind, M_CEK_ESKI_BORDRO without). A refused
/// right is told and opens nothing.
Tfcek *cekAc(const core::OpenerCall &call);
/// The same for the note vouchers (M_SEN_BORDRO_GIRIS, M_SEN_ESKI_BORDRO).
Tfsen *senAc(const core::OpenerCall &call);

/// Registers "cekAc" and "senAc".
void registerPortfolioVoucherForms(core::Registry &registry);

} // namespace vexa::treasury

#pragma once

#include "framework/forms/tfmastdet2i.h"
#include "framework/lists/printlist.h"

#include <memory>

class QAction;

namespace vexa::core {
class Registry;
struct OpenerCall;
} // namespace vexa::core
namespace vexa::platform {
class Field;
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::treasury {

class CardSlip;

/// "Kredi Kartı Slip Girişi": the slips on the list page (L_KKM), one slip
/// on the entry page, its header (KKM on screen 0070, edited in place under
/// its record lock) above its instalments (L_KKH). What the slip decides
/// (defaults, plan, totals, checks, save, delete) is CardSlip's, bound as
/// the record editor's writer; the window hands every typed instalment to
/// it and shows the slip as it stands then.
class Tfkredik final : public framework::Tfmastdet2i
{
public:
    explicit Tfkredik(core::Session &session, QWidget *parent = nullptr);
    ~Tfkredik() override;

    /// The account code the opener handed; kept, not used further.
    QString FcKodu;

    platform::QueryDataset &header() const;
    platform::MemoryDataset &lines() const;
    CardSlip &slip() const;

    void MasterShow() override;
    /// The header's totals from the instalments.
    void toplamal();

    /// "Ödeme/Tahsilat Planı Oluştur" (F7): the plan dialog, then the totals.
    void demePlanOlutur1Click();
    /// "Cari Kart" (F5): the slip's account on its card.
    void CariKart1Click();
    /// "Form Bas" (F4) and "Form Dizaynı" (Shift+F4) on "F_KREDIK1".
    void FormBas1Click();
    void FormDizayn1Click();
    framework::PrintListRequest printData();

    QAction *demePlanOlutur1;
    QAction *CariKart1;
    QAction *FormBas1;
    QAction *FormDizayn1;

protected:
    void loadEntryRecord() override;
    void readLines() override;
    void recordSaved() override;

private:
    void headerNewRecord();
    void readSlip(double refno);
    void readNames();
    void bindLineFields();
    void lineEdited(platform::Field &field);
    void showLines();
    bool storedAsShown() const;

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the slip window as `call` asks (the right M_KREDI_HAREKET), its
/// list restricted to the authorisation codes the user holds.
Tfkredik *kredikAc(const core::OpenerCall &call);

/// Registers "kredikAc".
void registerCardSlipForm(core::Registry &registry);

} // namespace vexa::treasury

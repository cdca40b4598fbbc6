#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

struct RepresentativeChange;

/// "Müşteri Temsilci Değişimi": hands the account cards of one customer
/// representative over to another, optionally only those of the special
/// codes, group codes, region, district and city typed (query block
/// CARIKART_TEMDEG). "Tamam" (Enter) asks and changes, "Çıkış" (Esc)
/// closes. What a change reaches and writes is changeRepresentative's; the
/// window gathers the codes, asks and tells.
class Tfcarikart_temdeg : public framework::ListReportWindow
{
public:
    explicit Tfcarikart_temdeg(core::Session &session, QWidget *parent = nullptr);

    /// The change as the page holds it.
    RepresentativeChange change() const;

protected:
    /// "Tamam": "Farklı temsilci giriniz" for one code twice, the question,
    /// then the change, "İşlem tamamlanmıştır" and the two representative
    /// edits emptied; a failure "!!! İşlem tamamlanamadı !!!".
    void SorguAc() override;
};

/// Registers the form class "Tfcarikart_temdeg" (menu code "3413").
void registerRepresentativeChange(core::Registry &registry);

} // namespace vexa::accounts

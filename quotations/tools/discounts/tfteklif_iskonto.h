#pragma once

#include "quotations/tools/discounts/sectiondiscounts.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::quotations {

class QuotationDocument;

/// "Teklif Detay Kısım Bazlı İskonto": one discount rate per section of the
/// quotation's lines (tekhari: TEKGRUP, ISKYUZDE), listed in the order of
/// the sections' first lines when it shows, each at 0; "Kısım" is read-only,
/// "İskonto Oranı" typed. "Uygula" applies and writes them
/// (applySectionDiscounts) and closes once written; "Çıkış" and Esc close
/// without a change.
class TfTeklif_iskonto final : public QDialog
{
public:
    TfTeklif_iskonto(core::Session &session, QuotationDocument &document, SectionDiscountWrite write,
                     QWidget *parent = nullptr);
    ~TfTeklif_iskonto() override;

    platform::MemoryDataset &tekhari() const;
    framework::GridLevel &level() const;

    framework::DataGrid *cxGrid1;
    QPushButton *btnUygula;
    QPushButton *btnCikis;

    void UygulaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Teklif_iskontoAc: shows the section discount of the quotation modally
/// and frees it.
void Teklif_iskontoAc(core::Session &session, QuotationDocument &document, const SectionDiscountWrite &write,
                      QWidget *parent = nullptr);

} // namespace vexa::quotations

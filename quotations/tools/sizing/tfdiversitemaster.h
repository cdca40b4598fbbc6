#pragma once

#include "framework/forms/tfmastgrid.h"

#include <functional>
#include <memory>

class QPushButton;

namespace vexa::quotations {

class DiversityCatalogue;

/// "Tablo Oluştur": the sizing catalogue (DiversityCatalogue) edited in its
/// grid, with the rights of the sales quotations (M_TEKLIF). Rows are added
/// at the end; the catalogue's work columns are hidden and the columns the
/// stock card gives are read-only; the stock code's button opens the stock
/// lookup; two buttons beside the grid move the current row.
class Tfdiversitemaster final : public framework::TFmastgrid
{
public:
    explicit Tfdiversitemaster(core::Session &session, QWidget *parent = nullptr);
    ~Tfdiversitemaster() override;

    DiversityCatalogue &catalogue() const;

    /// The sizing's quotation key it was opened with.
    double nTeklifRefno = 0;
    /// Runs once the editor has closed ("Çıkış"): the sizing reads the
    /// catalogue again.
    std::function<void()> closed;

    void MasterShow() override;
    /// A new row at the end.
    void btnyeniClick() override;
    /// The stock lookup of STOKKOD, the cell's text as search text.
    void DBGrid1EditButtonClick() override;
    /// A row being edited is posted first; refused, the editor stays.
    void FormClose(QCloseEvent &event) override;
    void btnYukariClick();
    void btnAsagiClick();

    QPushButton *btnYukari;
    QPushButton *btnAsagi;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// diversitemasterAc: opens the catalogue editor as a child window.
Tfdiversitemaster *diversitemasterAc(core::Session &session, double nTeklifRefno);

} // namespace vexa::quotations

#pragma once

#include "orders/followup/followupsteps.h"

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
class QueryDataset;
}

namespace vexa::orders {

/// "Sipariş İşlem Takibi": the follow-up steps of one order line, captioned
/// with its stock code. "Yapılacak İşlemler" lists the steps of the line's
/// process type not yet recorded, "Yapılan İşlemler" the recorded ones with
/// their date and time; ">" records the step chosen on the left, "<"
/// removes the one chosen on the right, which returns to the left in its
/// ISLEMSIRA place. A step is recorded once per line.
class Tfsiphtakip3 final : public QDialog
{
public:
    Tfsiphtakip3(core::Session &session, const FollowUpLine &line, QWidget *parent = nullptr);
    ~Tfsiphtakip3() override;

    const FollowUpLine line;

    framework::DataGrid *cxGrid1;
    framework::DataGrid *cxGrid2;
    QPushButton *btnEkle;
    QPushButton *btnCikar;

    platform::QueryDataset &yapilacak() const;
    platform::QueryDataset &yapilan() const;

    /// The caption and both grids read.
    void FormShow();
    void btnEkleClick();
    void btnCikarClick();

private:
    void readSteps();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Shows the follow-up steps of the line modally; the caller reads its list
/// again afterwards.
void siphtakip3Ac(core::Session &session, const FollowUpLine &line, QWidget *parent = nullptr);

} // namespace vexa::orders

#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QToolBar;

namespace vexa::framework {
class DataGrid;
}
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::ledger {

/// "Entegrasyon Fişleri": the source records of one posted voucher, those
/// of its source letter `cKaynak` (sourceList) in the letter's list layout
/// under its caption; a double click opens a record in its own form,
/// "Çıkış" closes. A letter without a list shows an empty one.
class TfmhEntegreFisler final : public framework::TfBaseForm
{
public:
    TfmhEntegreFisler(core::Session &session, const QString &cKaynak, double fisNo, QWidget *parent = nullptr);
    ~TfmhEntegreFisler() override;

    const QString cKaynak;
    const double FISNO;

    /// The records listed, in their order.
    platform::QueryDataset &qry() const;
    /// Opens the record of list row `row` through its form's opener, when
    /// that opener is registered.
    void cxGrid1DblClick(int row);

    QToolBar *ToolBar1;
    QAction *tbCikis;
    framework::DataGrid *cxGrid1;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// `mhEntegreFislerAc` (source letter, voucher number): the list of the
/// voucher's source records, a child window of the main window.
TfmhEntegreFisler *mhEntegreFislerAc(core::Session &session, const QString &cKaynak, double fisNo);

} // namespace vexa::ledger

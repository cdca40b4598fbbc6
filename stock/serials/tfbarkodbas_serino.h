#pragma once

#include "platform/report/pagemodel.h"

#include <QDialog>

#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::printing {
class LabelSettingsFields;
}

namespace vexa::stock {

/// "Barkod Etiket Basımı" of serials: one label per given serial of one
/// item (serialLabelRows), laid out by the label engine on a sheet whose
/// geometry, bar type and layout the user sets and keeps in
/// "Etiket_Barkod_S.txt". "Barkod  Yazdır" previews the labels, "Rapor
/// Dizaynı" opens the layout file with the desktop's program, "Ayarları
/// Kaydet" writes the settings; "Çıkış" and Esc close.
class TfBarKodBas_serino final : public QDialog
{
public:
    explicit TfBarKodBas_serino(core::Session &session, QWidget *parent = nullptr);
    ~TfBarKodBas_serino() override;

    /// The labels of `serials` (their SERINO) for item `stockCode`, and the
    /// settings from the file, the defaults where it lacks them.
    void MasterShow(const platform::Dataset &serials, const QString &stockCode);

    /// The label table.
    platform::MemoryDataset &labels() const;
    /// The labels laid out by the settings as typed; what cannot print is
    /// a platform::UserError and nothing is laid out.
    platform::report::PageModel pages() const;

    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton8Click();

    QToolBar *ToolBar1;
    QAction *ToolButton5;
    QAction *ToolButton6;
    QAction *ToolButton7;
    QAction *ToolButton8;
    framework::DataGrid *cxGrid1;
    printing::LabelSettingsFields *fields;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Shows the label dialog modally on `serials` of item `cStokKod`
/// (`barkodbas_serinoAc`).
void barkodbas_serinoAc(core::Session &session, const platform::Dataset &serials, const QString &cStokKod,
                        QWidget *parent = nullptr);

} // namespace vexa::stock

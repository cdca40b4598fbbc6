#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QToolBar;

namespace vexa::core {
class Session;
struct OpenerCall;
} // namespace vexa::core

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::printing {
struct LabelSettings;
}

namespace vexa::stock {

/// "Barkod Etiket Basımı": prints the barcode labels of one card on a
/// sheet whose geometry, bar type and layout the user sets and keeps in
/// the settings file (barcodelabels.h). "Barkod  Yazdır" previews the
/// labels, "Rapor Dizaynı" opens the layout file with the desktop's
/// program, "Ayarları Kaydet" writes the settings.
class TfBarKodBas final : public QWidget
{
public:
    explicit TfBarKodBas(core::Session &session, QWidget *parent = nullptr);
    ~TfBarKodBas() override;

    /// Fills the fields from the settings file, keeping the defaults of
    /// what it lacks, and the card's code.
    void MasterShow(const QString &stockCode);
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton8Click();

    /// The settings as typed in the fields.
    printing::LabelSettings settings() const;

    QToolBar *ToolBar1;
    QAction *ToolButton5;
    QAction *ToolButton6;
    QAction *ToolButton7;
    QAction *ToolButton8;
    framework::TaComboEdit *edtStokKod;
    QLineEdit *edtBarkod;
    QLineEdit *edtKopya;
    QComboBox *cbBarTipi;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the label window is opened: on the card `cStokKod`.
struct BarcodeLabelOpening
{
    QString cStokKod{};

    static BarcodeLabelOpening fromCall(const core::OpenerCall &call);
};

/// Opens the label window on a card (`barkodbasAc`).
TfBarKodBas *barkodbasAc(core::Session &session, const BarcodeLabelOpening &opening);

} // namespace vexa::stock

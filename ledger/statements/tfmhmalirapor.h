#pragma once

#include "framework/forms/tfbaseform.h"

class QAction;
class QDateEdit;
class QKeyEvent;
class QSpinBox;
class QToolBar;

namespace vexa::framework {
class TaComboEdit;
} // namespace vexa::framework

namespace vexa::ledger::statements {

struct StatementForm;
struct StatementRequest;

/// The window of a financial statement of one kind (the balance sheet
/// "Bilanço Tablosu", the income statement "Gelir Tablosu", the cost of
/// sales "Satışların Maliyeti Tablosu"): "Rapor Kodu" (a template of the
/// kind, at first the one of the lowest key), "Tarih" (months, the working
/// year), "Rapor Seviyesi" (2) and, for the balance sheet, "Önceki Dönem"
/// (a past period). "Liste" (Enter) previews the statement, "Rapor
/// Tanımları" opens the kind's template list, "Çıkış" (Esc) closes.
class TfmhMaliRapor final : public framework::TfBaseForm
{
public:
    TfmhMaliRapor(core::Session &session, const QString &kind, QWidget *parent = nullptr);

    const StatementForm &form() const { return m_form; }
    /// What the fields ask for; a "Rapor Kodu" that is no number asks for 0.
    StatementRequest request() const;
    void tbListeClick();
    void tbRaporTanimClick();

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRaporTanim;
    QAction *tbCikis;
    framework::TaComboEdit *edRaporKodu;
    QDateEdit *dtTarih1;
    QDateEdit *dtTarih2;
    QSpinBox *edSeviye;
    /// Null outside the balance sheet.
    framework::TaComboEdit *edOncekiDonem = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const StatementForm &m_form;
};

/// `mhMaliBilancoAc` ("230701"), `mhMaliGelirAc` ("230702"),
/// `mhMaliSatMalAc` ("230703"): the window of `kind` as a child window of
/// the main window.
TfmhMaliRapor *mhMaliRaporAc(core::Session &session, const QString &kind);
TfmhMaliRapor *mhMaliBilancoAc(core::Session &session);
TfmhMaliRapor *mhMaliGelirAc(core::Session &session);
TfmhMaliRapor *mhMaliSatMalAc(core::Session &session);

} // namespace vexa::ledger::statements

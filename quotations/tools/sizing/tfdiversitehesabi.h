#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;

namespace vexa::framework {
class DataGrid;
class TaCalcEdit;
class TaComboEdit;
} // namespace vexa::framework

namespace vexa::quotations {

class DiversitySizing;
class Tfteklif;

/// "Diversite Hesabı": the diversity sizing of a sales quotation over its
/// model (DiversitySizing), working with the quotation form that opened it:
/// it reads that form's header, appends to its lines and writes its header
/// fields. It closes when that form goes.
class Tfdiversitehesabi final : public framework::TfBaseForm
{
public:
    Tfdiversitehesabi(core::Session &session, Tfteklif &quotation, double nTeklifRefno, QWidget *parent = nullptr);
    ~Tfdiversitehesabi() override;

    DiversitySizing &sizing() const;

    /// The list, the stored quantities and, with them, the rates and the
    /// figures.
    void loadSizing();
    /// captionyaz: the figures of the rows shown into the labels.
    void captionyaz();
    /// The label of figure `name` (SizingLabel::name).
    QLabel *figureLabel(const QString &name) const;

    void btnAktarClick();
    void btnKaydetClick();
    /// "Tablo Düzenle": the catalogue editor, whose closing reads the
    /// catalogue again here.
    void btnTabloDuzenleClick();
    /// A change of the group code or the check box.
    void FiltreDegisti();

    QAction *btnAktar;
    QAction *btnKaydet;
    QAction *btnTabloDuzenle;
    QAction *btnCikis;
    framework::TaComboEdit *edtStokGrup;
    QCheckBox *chkBosOlanlar;
    framework::TaCalcEdit *edtIskonto;
    framework::TaCalcEdit *edtBorulama;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// After the catalogue editor closed: the catalogue as stored, the
    /// figures, the first row.
    void catalogueEdited();
    void rateChanged();

    struct Private;
    std::unique_ptr<Private> d;
};

/// diversitehesabiAc: opens the sizing of the quotation `nTeklifRefno`
/// that `quotation` shows, as a child window, loaded.
Tfdiversitehesabi *diversitehesabiAc(core::Session &session, Tfteklif &quotation, double nTeklifRefno);

} // namespace vexa::quotations

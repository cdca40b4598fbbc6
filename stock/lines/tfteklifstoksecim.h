#pragma once

#include "stock/lines/productpick.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa::framework {
class DataGrid;
class GridLevel;
class GroupByBox;
} // namespace vexa::framework

namespace vexa::stock {

class DocumentLineSink;

/// "Ürün Seçim Ekranı": quantities typed for many stock cards at once
/// (ProductPick), grouped by their stock group, handed to the calling
/// document as lines on "Aktar". Only the quantity takes typing; each
/// quantity kept reads the list again.
class TfTeklifStokSecim final : public QDialog
{
public:
    TfTeklifStokSecim(core::Session &session, PickSender FSenderFormA, QWidget *parent = nullptr);
    ~TfTeklifStokSecim() override;

    ProductPick &pick() const;

    void btnAktarClick();
    void btnGrupAcClick();
    void btnGrupKapatClick();
    void btnListDizClick();
    void btnCikisClick();
    void StokBilgi1Click();
    void edtStokAraChange();
    void edtGrupAraChange();
    /// The list read again, the row count shown.
    void SorguAc();

    QPushButton *btnAktar;
    QPushButton *btnGrupAc;
    QPushButton *btnGrupKapat;
    QPushButton *btnListDiz;
    QPushButton *btnCikis;
    QLineEdit *edtStokAra;
    QLineEdit *edtGrupAra;
    framework::DataGrid *cxGrid1;
    framework::GroupByBox *groupBox;
    QLabel *lblKayit;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildColumns();

    struct Private;
    std::unique_ptr<Private> d;
};

/// "Ürün Seçimi": the picker shown modally over `parent`; on "Aktar" every
/// stock with a quantity above 0 becomes a line of the document of `sink`,
/// which is totalled once. `ready`, when given, runs after "Aktar" (the
/// caller's document put into edit); false hands nothing over.
void TeklifStokSecimAc(core::Session &session, PickSender sender, DocumentLineSink &sink, QWidget *parent,
                       const std::function<bool()> &ready = {});

} // namespace vexa::stock

#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::stock {

class DocumentLineSink;

/// "Barkod Girişi": each barcode scanned adds its item to the calling
/// document (addScannedBarcode) and says so in the status line.
class Tffatbarkodgirisi final : public QDialog
{
public:
    Tffatbarkodgirisi(core::Session &session, DocumentLineSink &sink, QWidget *parent = nullptr);

    /// The stock code of the barcode as typed, shown under it.
    void Edit1Change();
    /// "Ekle" (and Enter in "Barkod").
    void JvImgBtn1Click();

    QLineEdit *Edit1;
    QDoubleSpinBox *edtMiktar;
    QLabel *lblStokkod;
    QPushButton *JvImgBtn1;
    QLabel *StatusBar1;
    QPushButton *ToolButton1;

private:
    /// "Barkod" emptied, "Miktar" 1, the focus on "Barkod".
    void resetFields();

    core::Session &m_session;
    DocumentLineSink &m_sink;
};

/// Shows the barcode entry modally over `parent` for the document of
/// `sink`.
void fatbarkodgirisiAc(core::Session &session, DocumentLineSink &sink, QWidget *parent);

} // namespace vexa::stock

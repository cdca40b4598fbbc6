#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The input box of one value: a fixed dialog centred on the desktop, the
/// prompt at the top left, the editor of its kind (FcEditTip "M" a memo 200
/// high, which grows the window by 180; "L" a lookup edit over FcXlTable;
/// else a one-line edit) at 35,40, 225 wide, and "Tamam" (default) and
/// "Vazgeç" below. Tamam takes the editor's text into FValue (a memo's
/// lines joined by line feeds); with FlZorunlu a blank entry warns "Lütfen
/// bilgi giriniz", empties FValue and keeps the box open.
class Tfu4inputboxfrm : public QDialog
{
public:
    explicit Tfu4inputboxfrm(core::Session &session, QWidget *parent = nullptr);

    QString FACaption;
    QString FAPrompt;
    QString FValue;
    bool FlZorunlu = false;
    QString FcEditTip;
    QString FcXlTable;
    QString FcXlFilter;
    QString FcXlKey;

    QLabel *lblPrompt;
    /// Made when the box shows, by FcEditTip.
    QWidget *edtValue = nullptr;
    QPushButton *btnTamam;
    QPushButton *btnVazgec;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void createEditor();
    QString editorText() const;
    void btnTamamClick();

    core::Session &m_session;
};

} // namespace vexa::framework

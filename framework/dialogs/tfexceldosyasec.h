#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The Excel file chooser ("Dosya Seç"): the caller's instructions in
/// Label2 and the file name in Edit1. "Seç" and F6 in the edit ask for an
/// Excel file through the dialog service; Tamam and Enter in the edit take
/// the file when it exists ("Dosya seçilmemiş" for a blank edit, "Dosya
/// bulunamadı" for a missing file keep the chooser open); Çıkış and Esc
/// cancel.
class Tfexceldosyasec : public QDialog
{
public:
    explicit Tfexceldosyasec(core::Session &session, QWidget *parent = nullptr);

    QLabel *Label2;
    QLineEdit *Edit1;
    QPushButton *btnSec;
    QPushButton *btnTamam;
    QPushButton *btnCikis;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SecClick();
    void TamamClick();

    core::Session &m_session;
};

} // namespace vexa::framework

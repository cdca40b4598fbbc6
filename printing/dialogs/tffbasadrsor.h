#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

/// The address change ("Adres Değişikliği") of an invoice or waybill print:
/// the firm name, address, district, city and tax data of the address
/// buffer for this one print. "Tamam" (Enter) writes the edits into the
/// buffer, which stays in edit for the caller to post; "Vazgeç" (Esc)
/// leaves it untouched. The district's "..." (or F6) lists the districts of
/// the city in the buffer, the city's "..." every city.
class Tffbasadrsor : public QDialog
{
public:
    Tffbasadrsor(core::Session &session, platform::Dataset &buffer, QWidget *parent = nullptr);

    /// The districts of the city being edited, from the current district;
    /// a choice replaces the district.
    void SemtSec();
    /// Every city, from the current one; a choice replaces the city only.
    void SehirSec();

    QLineEdit *edtFirma;
    QPlainTextEdit *edtAdres;
    QLineEdit *edtSemt;
    QLineEdit *edtSehir;
    QLineEdit *edtVdaire;
    QLineEdit *edtVnumara;
    QToolButton *btnTamam;
    QToolButton *btnVazgec;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Session &m_session;
    platform::Dataset &m_buffer;
};

} // namespace vexa::printing

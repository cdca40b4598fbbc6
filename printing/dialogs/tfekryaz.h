#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// The text preview ("Ekran Önizleme"): the composed page's lines in an
/// editable fixed-pitch memo, the caret's "Satır %d : Sütun %d" below it,
/// "Kaydet" writing the lines as a code page 1254 text file with CR LF, and
/// "Çıkış" (or Esc) closing it.
class Tfekryaz : public QDialog
{
public:
    explicit Tfekryaz(core::Session &session, QWidget *parent = nullptr);

    /// Fills the memo and puts the caret at its start.
    void setLines(const QStringList &lines);
    QStringList lines() const;

    /// Asks for a *.txt file (in DOCPATH when set), asks before replacing
    /// one, and writes the memo's lines. Throws UserError when the file
    /// cannot be written.
    void KaydetClick();

    QPlainTextEdit *Memo1;
    QLabel *StatusBar1;
    QToolButton *btnKaydet;
    QToolButton *btnCikis;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showCaret();

    core::Session &m_session;
};

} // namespace vexa::printing

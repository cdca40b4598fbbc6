#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// "Kartoteks sifre": asks for a card-index owner's password. "Tamam"
/// accepts a matching entry (an older stored text is then replaced by the
/// entry's hash) and warns "Şifre kabul edilmedi" otherwise; either way the
/// dialog closes, `fltamam` telling the result. "Vazgeç" closes it
/// unaccepted.
class Tfkartosifre final : public QDialog
{
public:
    explicit Tfkartosifre(core::Session &session, QWidget *parent = nullptr);

    /// The owner and its stored password.
    QString fkuladi;
    QString fkulsif;
    bool fltamam = false;

    QLineEdit *edtUserName;
    QLineEdit *edtPassWord;
    QPushButton *btnTamam;
    QPushButton *btnVazgec;

    void FormShow();
    void btnTamamClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    core::Session &m_session;
};

/// Asks for the password of `owner` when its stored one asks for it; true
/// when the cards may open (no password, or the right one).
bool kartoSifreKabul(core::Session &session, const QString &owner, const QString &stored, QWidget *parent);

} // namespace vexa::shell

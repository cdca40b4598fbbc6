#pragma once

#include "shell/login/firmlogin.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// "Kullanıcı Bilgileri": the login dialog over FirmLogin. The firm box
/// offers the visible aliases, the user box the codes used before; Enter
/// logs in, Esc closes without a login, Ctrl+F11 opens the firm creation
/// (FirmCreation) and takes over the new firm's alias. The dialog is
/// accepted once a user has logged in.
class TLoginForm : public QDialog
{
public:
    /// Reads the alias and user lists (throws UserError as FirmLogin does);
    /// `pause` replaces the wait after an unknown user or a wrong password
    /// (by default the dialog waits without taking input).
    explicit TLoginForm(core::Session &session, QWidget *parent = nullptr, FirmLogin::Pause pause = {});
    ~TLoginForm() override;

    QComboBox *edtFirma;
    QComboBox *edtUserName;
    QLineEdit *edtPassWord;
    QPushButton *BtnTamam;
    QLabel *lblFirma;
    QLabel *lblUserName;
    QLabel *lblPassword;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    /// Enter logs in, Ctrl+F11 opens the firm creation; true for a key it took.
    bool FormKeyDown(const QKeyEvent &event);
    void BtnTamamClick();
    void firmaAcKey();
    std::optional<FirmAlias> alias_gir(const FirmAlias &proposal);
    /// "Şifre Yenileme": the new password and its repetition.
    std::optional<std::pair<QString, QString>> yeni_sifre();
    void fillLists();

    core::Session &m_session;
    std::unique_ptr<FirmLogin> m_login;
};

} // namespace vexa::shell

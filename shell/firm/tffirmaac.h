#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

class FirmCreator;

/// "Firma ve Kullanıcı Oluşturma Ekranı": the window over FirmCreator that
/// the login opens with Ctrl+F11. "&Firma Oluştur" (also Enter) makes the
/// firm and ends the window accepted once its schema is built; "&SQL
/// Kullanıcısı Aç" gives this installation its login to the PostgreSQL
/// firm of the name typed (one made on another workstation) and ends the
/// window accepted with that firm's alias; "Çıkış"
/// (also Esc) ends it without a firm. The server's administrator is typed
/// here for each use and kept nowhere; the server and its port are preset to
/// the installation's (127.0.0.1 when it names none).
class Tffirmaac : public QDialog
{
public:
    Tffirmaac(core::Session &session, const QString &systemDefinitionFile, QWidget *parent = nullptr);
    ~Tffirmaac() override;

    /// The alias of the firm made or opened, once the window was accepted.
    QString createdAlias() const { return m_alias; }

    void FormShow();
    void ToolButton5Click();
    void btnKullaniciClick();
    void ToolButton4Click();
    void cbSurucuChange();

    QToolBar *ToolBar1;
    QToolButton *ToolButton5;
    QToolButton *btnKullanici;
    QToolButton *ToolButton4;
    QLineEdit *edtFirma;
    QComboBox *cbSurucu;
    QLineEdit *edtServerName;
    QSpinBox *edtPort;
    QLineEdit *edtYonetici;
    QLineEdit *edtYoneticiSifre;
    QLineEdit *edtSifre;
    QLineEdit *edtSifreTekrar;
    QLabel *lblDurum;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Session &m_session;
    std::unique_ptr<FirmCreator> m_creator;
    QString m_alias;
};

} // namespace vexa::shell

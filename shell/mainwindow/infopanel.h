#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

struct InformationTexts;

/// The main window's information panel: the program's name and version,
/// the user and the firm, the installation's link, and three tiles: the
/// help files, the remote-support program, and the support partner's web
/// address. Addresses open only when they are http or https ones, with the
/// desktop's browser; an empty one does nothing.
class InfoPanel : public QWidget
{
public:
    explicit InfoPanel(core::Session &session, QWidget *parent = nullptr);

    void setTexts(const InformationTexts &texts);
    QString cDestek() const { return m_cDestek; }

    QLabel *lbl_prgadi;
    QLabel *lbl_surum;
    QLabel *lblInternetLink;
    QLabel *lbl_kullanici;
    QLabel *lbl_firma;
    QToolButton *dxTileControl1Item1;
    QToolButton *dxTileControl1Item2;
    QToolButton *dxTileControl1Item3;

    /// "Yardım": the list of help files.
    void dxTileControl1Item1Click();
    /// "Uzak Destek": the installation's remote-support program, started
    /// with its arguments and no shell; "Uzak destek programını yükleyiniz"
    /// when it is not set or not there.
    void dxTileControl1Item2Click();
    /// "Çözüm Ortağınız": the support partner's address.
    void dxTileControl1Item3Click();
    void lblInternetLinkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    core::Session &m_session;
    QString m_cDestek;
    QString m_link;
};

} // namespace vexa::shell

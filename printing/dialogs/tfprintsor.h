#pragma once

#include <QDialog>

class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// The output choice ("Döküm"): where a print goes when its caller named no
/// destination. FDokum is "E", "Y" or "M" after a button, empty after Esc;
/// every showing starts empty.
class Tfprintsor : public QDialog
{
public:
    explicit Tfprintsor(core::Session &session, QWidget *parent = nullptr);

    QString FDokum;

    QPushButton *btnEkran;
    QPushButton *btnYazici;
    QPushButton *btnMail;

protected:
    void showEvent(QShowEvent *event) override;

private:
    core::Session &m_session;
};

} // namespace vexa::printing

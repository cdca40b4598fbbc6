#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::framework {
class TaCalcEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::accounts {

/// "Vade Hesabı": the due date a number of days after a start date, and
/// the days between two dates, recomputed as the user types; nothing is
/// read or written.
class Tfvadehesap : public QWidget
{
public:
    explicit Tfvadehesap(core::Session &session, QWidget *parent = nullptr);

    /// The start date and the second date of the delay are the working
    /// date; the due date and the delay are empty.
    void FormShow();
    /// The due date from the days and the start date.
    void aCalcEdit1Change();
    /// The delay from the two dates of its group.
    void aDateEdit3Change();
    /// "Çıkış" (Esc): closes the window.
    void ToolButton3Click();

    QToolBar *ToolBar1;
    QAction *ToolButton3;
    framework::TaCalcEdit *aCalcEdit1;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    framework::TaDateEdit *aDateEdit3;
    framework::TaDateEdit *aDateEdit4;
    QLineEdit *Edit1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Session &m_session;
};

/// Registers the form class "Tfvadehesap" (menu code "3408").
void registerDueCalculator(core::Registry &registry);

} // namespace vexa::accounts

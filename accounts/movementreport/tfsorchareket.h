#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::framework {
class TaComboEdit;
class TaDateEdit;
}

namespace vexa::accounts {

struct MovementReportOptions;

/// The movement report "Cari Hareket": six ranges (date, account, the
/// card's special code, the movement's special code, the card's group, the
/// kind) and "Liste", which previews the movements with their running
/// balances. Enter is "Liste", Esc "Çıkış". What a run reads and computes
/// is runMovementReport's; the window gathers the ranges and shows.
class Tfsorchareket : public QWidget
{
public:
    explicit Tfsorchareket(core::Session &session, QWidget *parent = nullptr);
    ~Tfsorchareket() override;

    /// The ranges as the edits hold them.
    MovementReportOptions options() const;
    /// "Liste": the report's preview, as a child window.
    void ToolButton3Click();
    /// "Çıkış": closes the window.
    void ToolButton4Click();

    QToolBar *ToolBar1;
    QAction *ToolButton3;
    QAction *ToolButton4;
    QTabWidget *cxPageControl1;
    QWidget *cxTabSheet1;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    framework::TaComboEdit *Edit1;
    framework::TaComboEdit *Edit2;
    framework::TaComboEdit *Edit3;
    framework::TaComboEdit *Edit4;
    framework::TaComboEdit *Edit8;
    framework::TaComboEdit *Edit9;
    framework::TaComboEdit *Edit5;
    framework::TaComboEdit *Edit6;
    QLineEdit *Edit7;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    core::Session &m_session;
};

/// Registers the form class "Tfsorchareket" (menu code "201306").
void registerMovementReport(core::Registry &registry);

} // namespace vexa::accounts

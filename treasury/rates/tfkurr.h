#pragma once

#include <QDate>
#include <QWidget>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::shell {
struct MenuRequest;
}

namespace vexa::treasury {

/// The rate window "Günlük Kur Bilgileri": the workstation day's rates of
/// dollar, euro, sterling and yen (downloaded first when the dollar has
/// none), the dollar/euro cross rates, and a chart of one currency's selling
/// rate over a period. Read-only; it frees itself when closed.
class TFKURR final : public QWidget
{
public:
    explicit TFKURR(core::Session &session, QWidget *parent = nullptr);
    ~TFKURR() override;

    /// The chart of the last months, the day's rates and the cross rates.
    void FormShow();
    /// Reads the chart anew for `nay` past months (AllMonths: everything).
    void sorguac(int nay);
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxcbPropertiesChange();
    /// "Tamam": a window that is not modal has no result to set.
    void ToolButton2Click();
    void ToolButton3Click();

    /// The day shown; today's date of the workstation's clock once shown.
    QDate day() const;

    QLabel *lblTarih;
    /// Buying and selling boxes of "D", "E", "S", "Y", in that order.
    QLineEdit *alis[4];
    QLineEdit *satis[4];
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QComboBox *cxcb;
    QPushButton *cxButton1;
    QPushButton *cxButton2;
    QPushButton *cxButton3;
    /// The chart's series "Satış".
    QLineSeries *series;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Menu code "3406": opens the window.
void tfkurrAc(const shell::MenuRequest &request);

} // namespace vexa::treasury

#pragma once

#include <QDialog>
#include <QHash>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The program's own modal message box: a fixed 425 × 180 window, always on
/// top and centred, with the text centred in bold under two empty lines and
/// the buttons of its kind (FMsgTip). It takes the session's colours and
/// icons, and pulls itself to the front when shown and once more a second
/// later. The result is the pressed button's (1 OK, 2 cancel, 6 yes, 7 no);
/// the title-bar button gives 2.
class Tfu4fmsg : public QDialog
{
public:
    /// `session` (may be null) gives the colours and the main icon set.
    explicit Tfu4fmsg(const core::Session *session = nullptr, QWidget *parent = nullptr);

    void reject() override;

    int FMsgTip = 0;

    QLabel *Image1;
    QTextEdit *Memo1;
    QPushButton *btnTamam;
    QPushButton *btnEvet;
    QPushButton *btnHayir;
    QPushButton *btnIptal;
    QTimer *Timer1;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    int fitText();
    void Timer1Timer();
    void bringToFront();

    const core::Session *m_session;
    QWidget *m_upper;
    QHash<const QPushButton *, int> m_results;
    QPushButton *m_escButton = nullptr;
};

} // namespace vexa::framework

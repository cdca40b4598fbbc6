#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

struct ChoiceButton;

/// The multiple-choice dialog: large buttons one under the other (the first
/// at top 20, each next 4 below the one before, 50 high, centred across the
/// form width), their text grey until the button has the focus, which the
/// mouse gives it by moving over it. A click closes the dialog with the
/// button's value as cResult; Esc closes it with cResult empty. It shows
/// centred on SenderForm's window (on the screen without one), as high as
/// the buttons need plus 80.
class Tfu4CokluSecenek : public QDialog
{
public:
    /// `formWidth` is the width of the dialog's client area.
    Tfu4CokluSecenek(core::Session &session, QWidget *senderForm, const QString &caption, int formWidth,
                     QWidget *parent = nullptr);

    /// Adds the entry's button below the last one.
    QPushButton *addButton(const ChoiceButton &entry, int buttonWidth);

    QString cResult;
    QPushButton *btnLast = nullptr;
    QPointer<QWidget> SenderForm;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    static void showFocused(QPushButton *button, bool focused);

    core::Session &m_session;
    int m_formWidth;
    QHash<QPushButton *, QString> m_values;
};

} // namespace vexa::framework

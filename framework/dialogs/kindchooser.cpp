/*
 * Builds a column of buttons from a list of kinds and returns the code of the clicked one. The
 * constructor only stores its arguments; the buttons, the final height and the position come with
 * the first show, which choose() brings about through exec(). A click stores its code in cResMarka
 * before accepting the dialog, and choose() reads it from there. Hovering moves the focus, and the
 * focus events then restyle the buttons.
 */
#include "framework/dialogs/kindchooser.h"

#include "framework/forms/tfbaseform.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPushButton>

namespace vexa::framework {

namespace {

constexpr int ChooserButtonWidth = 150;
constexpr int ChooserButtonHeight = 40;
constexpr int ChooserFirstTop = 20;
constexpr int ChooserGap = 4;
constexpr int ChooserBottomMargin = 80;

/// Grey while the button waits, bold black while it has the focus.
void showChooserFocus(QPushButton &button, bool focused)
{
    QFont font = button.font();
    font.setBold(focused);
    button.setFont(font);
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, focused ? Qt::black : Qt::gray);
    button.setPalette(palette);
}

} // namespace

KindChooser::KindChooser(core::Session &session, QWidget *senderForm, const QList<KindButton> &kinds)
    : QDialog(senderForm)
    , SenderForm(senderForm)
    , m_session(session)
    , m_kinds(kinds)
{
    setWindowTitle(QStringLiteral("Fiş Türü Seçimi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(313, 449);
}

void KindChooser::showEvent(QShowEvent *event)
{
    // A second run of FormShow would add the same buttons again below btnLast.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    // Runs after FormShow, so that QDialog finds the dialog already moved and does not place it
    // itself.
    QDialog::showEvent(event);
}

void KindChooser::FormShow()
{
    cResMarka.clear();
    paintInContentColour(m_session, *this);
    for (const KindButton &kind : std::as_const(m_kinds)) {
        auto *button = new QPushButton(kind.caption, this);
        button->setObjectName(QStringLiteral("btn") + kind.code);
        button->setToolTip(kind.code);
        // QRect's bottom() is top + height - 1, hence the + 1: the first button covers 20 to 59
        // and the next starts at 59 + 1 + 4 = 64.
        const int top = btnLast ? btnLast->geometry().bottom() + 1 + ChooserGap : ChooserFirstTop;
        button->setGeometry((width() - ChooserButtonWidth) / 2, top, ChooserButtonWidth, ChooserButtonHeight);
        // Keeps the buttons from becoming the dialog's default button, which Enter would press.
        button->setAutoDefault(false);
        // The focus follows the mouse.
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(this);
        showChooserFocus(*button, false);
        connect(button, &QPushButton::clicked, this, [this, code = kind.code] {
            cResMarka = code;
            accept();
        });
        // The dialog already counts as visible during its show event, and a child added to a
        // visible parent stays hidden until it is shown.
        button->show();
        btnLast = button;
    }
    // With two kinds the last button ends at 103, giving a height of 184. Without kinds the
    // constructor's 449 stays.
    if (btnLast)
        setFixedHeight(btnLast->geometry().bottom() + 1 + ChooserBottomMargin);
    if (SenderForm) {
        const QRect sender = SenderForm->geometry();
        // The geometry of a child widget is relative to its parent, so its corner has to be mapped
        // to the screen.
        const QPoint origin = SenderForm->isWindow() ? sender.topLeft() : SenderForm->mapToGlobal(QPoint(0, 0));
        move(origin.x() + sender.width() / 2 - width() / 2, origin.y() + sender.height() / 2 - height() / 2);
    }
}

bool KindChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QPushButton *>(watched)) {
        switch (event->type()) {
        case QEvent::Enter:
            // Leads to FocusOut on the old button and FocusIn on this one, which come back through
            // this filter and change the styles.
            button->setFocus(Qt::MouseFocusReason);
            break;
        case QEvent::FocusIn:
            showChooserFocus(*button, true);
            break;
        case QEvent::FocusOut:
            showChooserFocus(*button, false);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString KindChooser::choose()
{
    return exec() == QDialog::Accepted ? cResMarka : QString();
}

} // namespace vexa::framework

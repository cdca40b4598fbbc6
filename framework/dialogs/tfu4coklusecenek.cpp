/*
 * Shows a column of choice buttons and keeps the value of the clicked one in cResult. Buttons are
 * added before the dialog is shown, each placed under the last and entered in m_values, which
 * links it to its value and marks it for the event filter. FormShow then sets the size from the
 * last button and centres the dialog. Moving the mouse over a button gives it the focus, and the
 * focus events set its style.
 */
#include "framework/dialogs/tfu4coklusecenek.h"

#include "framework/desktop/desktoproutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/forms/tfbaseform.h"

#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <cmath>

namespace vexa::framework {

namespace {

constexpr int FirstTop = 20;
constexpr int Gap = 4;
constexpr int ButtonHeight = 50;
constexpr int SpaceBelow = 80;
// The grey of an unfocused button's text (the stored colour 8421504).
const QColor Grey(128, 128, 128);

/// floor(a / 2), also for a negative a.
int halfDown(int a)
{
    // Integer division would turn -5 / 2 into -2; this gives -3. A negative value arises when a
    // button is wider than the form.
    return int(std::floor(a / 2.0));
}

} // namespace

Tfu4CokluSecenek::Tfu4CokluSecenek(core::Session &session, QWidget *senderForm, const QString &caption,
                                   int formWidth, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , SenderForm(senderForm)
    , m_session(session)
    , m_formWidth(formWidth)
{
    setObjectName(QStringLiteral("fu4CokluSecenek"));
    setWindowTitle(caption);
}

QPushButton *Tfu4CokluSecenek::addButton(const ChoiceButton &entry, int buttonWidth)
{
    auto *button = new QPushButton(entry.caption, this);
    // The button is not in m_values yet, so the first one is numbered 1.
    button->setObjectName(QStringLiteral("btnSecenek%1").arg(m_values.size() + 1));
    // Tops run 20, 74, 128: each adds the height of 50 and the gap of 4.
    const int top = btnLast ? btnLast->y() + btnLast->height() + Gap : FirstTop;
    // Uses m_formWidth because the dialog gets its size only in FormShow. A 150 wide button in a
    // 250 wide form starts at 50.
    button->setGeometry(halfDown(m_formWidth - buttonWidth), top, buttonWidth, ButtonHeight);
    ResimAta(m_session, entry.glyph, button);
    showFocused(button, false);
    // Without tracking, move events arrive only while a mouse button is held down, and the focus
    // would not follow the pointer.
    button->setMouseTracking(true);
    button->installEventFilter(this);
    m_values.insert(button, entry.value);
    connect(button, &QPushButton::clicked, this, [this, button] {
        cResult = m_values.value(button);
        accept();
    });
    btnLast = button;
    return button;
}

void Tfu4CokluSecenek::showFocused(QPushButton *button, bool focused)
{
    QFont font = button->font();
    font.setBold(focused);
    button->setFont(font);
    QPalette colours = button->palette();
    colours.setColor(QPalette::ButtonText, focused ? QColor(Qt::black) : Grey);
    button->setPalette(colours);
}

bool Tfu4CokluSecenek::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QPushButton *>(watched); button && m_values.contains(button)) {
        switch (event->type()) {
        case QEvent::FocusIn: showFocused(button, true); break;
        case QEvent::FocusOut: showFocused(button, false); break;
        case QEvent::MouseMove:
            if (!button->hasFocus())
                button->setFocus(Qt::MouseFocusReason);
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfu4CokluSecenek::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Comes after the base handler, which may place the dialog itself, so that the move in
    // FormShow has the last word.
    if (!event->spontaneous())
        FormShow();
}

void Tfu4CokluSecenek::FormShow()
{
    cResult.clear();
    paintInContentColour(m_session, *this);
    // Three buttons give 128 + 50 + 80 = 258; none leave just the 80.
    setFixedSize(m_formWidth, (btnLast ? btnLast->y() + btnLast->height() : 0) + SpaceBelow);

    const QRect own = frameGeometry();
    QRect around;
    // The sender may be a control inside a form, so its top-level window is used. Without a sender
    // the dialog centres on the screen's free area.
    if (SenderForm)
        around = SenderForm->window()->frameGeometry();
    else if (const QScreen *desktop = screen())
        around = desktop->availableGeometry();
    // With the area's left at 100 and widths of 801 and 250, x is 400 + 100 - 125 = 375.
    if (around.isValid())
        move(halfDown(around.width()) + around.left() - halfDown(own.width()),
             halfDown(around.height()) + around.top() - halfDown(own.height()));
}

} // namespace vexa::framework

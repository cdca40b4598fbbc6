/*
 * Lays out and runs a message box whose buttons, captions and results depend on FMsgTip. The
 * constructor creates all the controls with the buttons hidden; the text, the title and FMsgTip
 * must be set before the box is shown, because the show event calls FormShow, which picks the
 * buttons and sizes the box to its text. FormShow also fills m_results and m_escButton, from which
 * clicks and Escape take their answer. Each program-made show repeats this setup, so it resets
 * what an earlier one left behind.
 */
#include "framework/messages/tfu4fmsg.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/skin/skin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vexa::framework {

namespace {

constexpr int ClientWidth = 425;
constexpr int ClientHeight = 180;
constexpr int TextWidth = 323;
constexpr int UpperHeight = 100;
// Ten pixels below the upper part; the growth found by fitText is added to it.
constexpr int ButtonTop = 110;
constexpr int RaiseAgainMs = 1000;

// One button's role in a kind of box: its caption, the value exec returns for it, whether Escape
// presses it, and its left edge in pixels.
struct ButtonPlace
{
    QPushButton *button;
    const char *caption;
    int result;
    bool escape;
    int left;
};

} // namespace

Tfu4fmsg::Tfu4fmsg(const core::Session *session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("fu4fmsg"));
    setFixedSize(ClientWidth, ClientHeight);

    // The upper part takes no clicks but keeps its normal look, which a
    // disabled Qt widget would not.
    m_upper = new QWidget(this);
    m_upper->setGeometry(0, 0, ClientWidth, UpperHeight);
    m_upper->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image1 = new QLabel(m_upper);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(13, 22, 64, 64);

    Memo1 = new QTextEdit(m_upper);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(ClientWidth - TextWidth, 0, TextWidth, UpperHeight);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    // Keeps the keyboard focus on the buttons, so that Enter and Tab work there from the start.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setAcceptRichText(false);
    // The text stands on the box's own colour, as the empty picture area does.
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);

    const auto makeButton = [this](const char *name, int icon) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->resize(81, 37);
        button->hide();
        if (m_session)
            button->setIcon(m_session->slot<Skin>().icon24(icon));
        // The result is looked up at the click, not fixed here, because one button can stand for
        // different answers: btnEvet answers Evet in one kind and Tamam in another.
        connect(button, &QPushButton::clicked, this, [this, button] { done(m_results.value(button)); });
        return button;
    };
    btnTamam = makeButton("btnTamam", 2);
    btnEvet = makeButton("btnEvet", 2);
    btnHayir = makeButton("btnHayir", 0);
    btnIptal = makeButton("btnIptal", 86);
    setTabOrder(btnTamam, btnEvet);
    setTabOrder(btnEvet, btnHayir);
    setTabOrder(btnHayir, btnIptal);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &Tfu4fmsg::Timer1Timer);

    if (m_session) {
        QPalette text = Memo1->palette();
        text.setColor(QPalette::Text, toQColor(m_session->slot<Skin>().YaziRengi));
        Memo1->setPalette(text);
    }
}

// The title-bar button ends here through QDialog's close handling, so closing the box answers
// Iptal in every kind, even one without a cancel button.
void Tfu4fmsg::reject()
{
    done(core::mesajSonucu::Iptal);
}

void Tfu4fmsg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the box is then already laid out.
    if (!event->spontaneous())
        FormShow();
}

void Tfu4fmsg::keyPressEvent(QKeyEvent *event)
{
    // Esc presses the kind's Esc button; without one it does nothing (only
    // the title-bar button closes such a box).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() goes through the button's own connection, so the answer comes from m_results.
        // The return below applies with or without a button and keeps QDialog from answering
        // Escape with reject.
        if (m_escButton)
            m_escButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfu4fmsg::FormShow()
{
    if (m_session) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, toQColor(m_session->slot<Skin>().IcerikRengi));
        colours.setColor(QPalette::Base, toQColor(m_session->slot<Skin>().IcerikRengi));
        setPalette(colours);
        setAutoFillBackground(true);
    }

    QList<ButtonPlace> places;
    switch (FMsgTip) {
    case int(core::MesajTipi::EvetHayir):
        places = {{btnEvet, "&Evet", core::mesajSonucu::Evet, false, 180},
                  {btnHayir, "&Hayır", core::mesajSonucu::Hayir, true, 280}};
        break;
    case int(core::MesajTipi::Tamam):
        places = {{btnTamam, "&Tamam", core::mesajSonucu::Tamam, true, 200}};
        break;
    case int(core::MesajTipi::EvetHayirIptal):
        places = {{btnEvet, "&Evet", core::mesajSonucu::Evet, false, 100},
                  {btnHayir, "&Hayır", core::mesajSonucu::Hayir, false, 200},
                  {btnIptal, "&Vazgeç", core::mesajSonucu::Iptal, true, 300}};
        break;
    // This kind borrows btnEvet and btnHayir with other captions and results; btnTamam and
    // btnIptal stay hidden.
    case int(core::MesajTipi::TamamIptal):
        places = {{btnEvet, "&Tamam", core::mesajSonucu::Tamam, false, 180},
                  {btnHayir, "&Vazgeç", core::mesajSonucu::Iptal, true, 280}};
        break;
    // An unknown kind gets no buttons, which leaves the title bar as the way to close the box.
    default:
        break;
    }
    // Must come before the buttons are placed, since they move down by the growth.
    const int grown = fitText();
    // Clears the buttons of an earlier showing, which may have been of another kind.
    for (QPushButton *button : {btnTamam, btnEvet, btnHayir, btnIptal})
        button->hide();
    m_escButton = nullptr;
    for (const ButtonPlace &p : std::as_const(places)) {
        // The captions hold Turkish letters as UTF-8 bytes, so they need this conversion.
        p.button->setText(QString::fromUtf8(p.caption));
        p.button->move(p.left, ButtonTop + grown);
        p.button->show();
        // insert replaces the result the button had in an earlier showing.
        m_results.insert(p.button, p.result);
        if (p.escape)
            m_escButton = p.button;
    }
    // The first visible button is also the leftmost in each kind, so Evet takes the focus when it
    // is offered. isVisible needs a visible parent too, which holds during the show event.
    for (QPushButton *button : {btnTamam, btnEvet, btnHayir, btnIptal}) {
        if (button->isVisible()) {
            button->setFocus(Qt::OtherFocusReason);
            break;
        }
    }

    // Centred only now that the box has its final height, within the part of the screen left free
    // by panels and taskbars.
    if (const QScreen *desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }

    // Raises the box a second time after one second, in case another window has come in front
    // meanwhile.
    Timer1->stop();
    Timer1->setInterval(RaiseAgainMs);
    Timer1->start();
    bringToFront();
}

/// Grows the box downwards until its whole text shows, since the text takes
/// no clicks and could not be scrolled; on a screen too small for it the
/// text takes the mouse again, to be scrolled. Answers how much it grew.
int Tfu4fmsg::fitText()
{
    // The height depends on where the lines wrap, so the width must be fixed before the size is
    // read.
    Memo1->document()->setTextWidth(Memo1->viewport()->width());
    // Rounded up so that the last line is not cut. A text 151.2 pixels high needs 152, so the box
    // grows by 52: the buttons move to 162 and the height becomes 232.
    const int needed = int(std::ceil(Memo1->document()->size().height())) + 2 * Memo1->frameWidth();
    int grown = std::max(0, needed - UpperHeight);
    if (const QScreen *desktop = screen()) {
        // With 1040 pixels available, the box may grow by 820; the 40 leaves space for the title
        // bar and a margin.
        const int room = desktop->availableGeometry().height() - ClientHeight - 40;
        // Tests the growth before it is limited below; afterwards it could never exceed the room,
        // and a long text would stay out of reach.
        m_upper->setAttribute(Qt::WA_TransparentForMouseEvents, grown <= room);
        // On a very low screen the room is negative; the inner max keeps the upper bound from
        // falling below the lower one, which std::clamp does not allow.
        grown = std::clamp(grown, 0, std::max(0, room));
    }
    m_upper->resize(ClientWidth, UpperHeight + grown);
    Memo1->resize(TextWidth, UpperHeight + grown);
    // Calculated from the base height, so repeated showings do not add up their growth.
    setFixedSize(ClientWidth, ClientHeight + grown);
    return grown;
}

void Tfu4fmsg::Timer1Timer()
{
    // A QTimer repeats by default; stopping it makes this a single second raise.
    Timer1->stop();
    bringToFront();
}

void Tfu4fmsg::bringToFront()
{
    // raise only changes the stacking order; activateWindow asks for the keyboard focus as well.
    raise();
    activateWindow();
}

} // namespace vexa::framework

/*
 * A line edit whose button opens a lookup or, for a colour field, the colour dialog, and writes
 * the choice back as text. F6 clicks the same button, so a handler set by a form replaces the
 * built-in lookup for both.
 */
#include "framework/lookups/tacomboedit.h"

#include "framework/lookups/listedensec.h"
#include "framework/lookups/u4color.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/editbutton.h"
#include "platform/usererror.h"

#include <QKeyEvent>

namespace vexa::framework {

TaComboEdit::TaComboEdit(core::Session &session, QWidget *parent)
    : QLineEdit(parent)
    , m_session(session)
    , m_button(new EditButton(*this))
    , m_onButtonClick([this] { lookupButtonClick(); })
{
    connect(m_button, &QToolButton::clicked, this, [this] {
        // An empty handler leaves the button without effect.
        if (m_onButtonClick)
            runControlEvent(m_onButtonClick);
    });
}

TaComboEdit::~TaComboEdit() = default;

void TaComboEdit::lookupButtonClick()
{
    setFocus();
    if (!m_settings.isColourField()) {
        const LookupResult chosen = ListedenSec(m_session, m_settings.request(nullptr, text()));
        // Values A and B become "A;B"; a choice whose values are all empty leaves the text as it
        // was.
        if (chosen && !chosen->join(QString()).isEmpty())
            setText(chosen->join(QLatin1Char(';')));
        return;
    }
    bool number = false;
    const int start = text().trimmed().toInt(&number);
    if (!number)
        throw platform::UserError(QStringLiteral("\"%1\" geçerli bir tam sayı değil").arg(text()));
    const WindowsColor colour = u4color(m_session, WindowsColor(start), this);
    setText(QString::number(colour));
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(colour));
    // Text and background get the same colour, so the edit looks like a plain patch while its text
    // still holds the number.
    p.setColor(QPalette::Text, toQColor(colour));
    setPalette(p);
}

void TaComboEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6) {
        m_button->click();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace vexa::framework

#include "framework/messages/dialogmessages.h"

#include "framework/messages/tfu4fmsg.h"

#include <QTextEdit>

namespace vexa::framework {

DialogMessages::DialogMessages(const core::Session *session)
    : m_session(session)
{
}

int DialogMessages::show(const QString &text, const QString &caption, int kind)
{
    Tfu4fmsg box(m_session);
    // The message starts on the third line of the text area.
    box.Memo1->setPlainText(QLatin1String("\n\n") + text);
    box.setWindowTitle(caption);
    box.FMsgTip = kind;
    return box.exec();
}

} // namespace vexa::framework

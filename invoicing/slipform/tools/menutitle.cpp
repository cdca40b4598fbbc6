/*
 * Looks up a menu entry's name in YMENUSYS and makes it the window's title.
 */
#include "invoicing/slipform/tools/menutitle.h"

#include "core/session/session.h"
#include "platform/db/query.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

void titleFromMenu(QWidget &window, core::Session &session, const QString &menuCode)
{
    platform::Query caption(session.DBConn, u"SELECT MENU_ADI FROM YMENUSYS WHERE MENU_SIRA = :MENU_SIRA"_s);
    caption.exec({{u"MENU_SIRA"_s, menuCode}});
    // With no row or an empty name, the window keeps the title it had.
    if (caption.next() && !caption.value(0).toString().isEmpty())
        window.setWindowTitle(caption.value(0).toString());
}

} // namespace vexa::invoicing

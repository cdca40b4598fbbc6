/*
 * Guards the tree of expense codes when a card is saved and writes the log row when one is
 * deleted; both work on the card's current row before the change is stored.
 */
#include "treasury/expenses/expensecodes.h"

#include "core/history/eventlog.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "treasury/treasurymessages.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

void checkExpenseCodeSave(core::Session &session, platform::Dataset &code)
{
    const QString own = code.fieldByName(u"MASKOD"_s).asString().trimmed();
    QString parent = code.fieldByName(u"USTMASKOD"_s).asString().trimmed();
    if (!parent.isEmpty() && parent == own)
        core::refuse(session, messages::OwnParent);
    // Upwards from the new parent: meeting the code itself would close a
    // cycle. The walk stops at a stored cycle that does not pass through it.
    QSet<QString> seen;
    // With A under B and B under C, putting C under A walks A, B, C and is refused at C. An empty
    // parent ends the walk at a top code.
    while (!parent.isEmpty() && !seen.contains(parent)) {
        if (parent == own)
            core::refuse(session, messages::ParentUnderItself);
        seen.insert(parent);
        parent = session.DBConn
                     .scalar(u"SELECT USTMASKOD FROM KASAMASRAF WHERE MASKOD = :MASKOD"_s, {{u"MASKOD"_s, parent}})
                     .toString()
                     .trimmed();
    }
    // Reached only when no refusal has thrown.
    code.fieldByName(u"AKTAR2"_s).clear();
}

void logExpenseCodeDelete(core::Session &session, const platform::Dataset &code)
{
    // Called before the delete, while the row can still be read for its code and name.
    const QString own = code.fieldByName(u"MASKOD"_s).asString();
    core::LogBilgiYaz(session, u"KASAMASRAF"_s, u"D"_s, u"MASKOD='"_s + own + u"'"_s, {},
                      u"Masraf Kod: "_s + own + u",Masraf Adı: "_s + code.fieldByName(u"MASADI"_s).asString());
}

} // namespace vexa::treasury

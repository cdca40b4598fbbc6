#include "framework/lists/listdesigneditor.h"

#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"

namespace vexa::framework {

bool ListeDizaynAc(core::Session &session, const QString &code, const QString &caption, QWidget *sender)
{
    if (!core::MenuYetkisi(session, QStringLiteral("M_TNM_LISTDIZ"), core::Notify::Show))
        return false;
    // A copy, so that the opener may replace the registration while it runs.
    const ListDesignOpener opener = session.registry().part<ListDesignEditor>().opener;
    if (!opener) {
        core::notYetAvailable();
        return false;
    }
    opener(session, {code, QStringLiteral("01"), caption, sender});
    return true;
}

} // namespace vexa::framework

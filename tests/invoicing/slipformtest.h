#pragma once

#include "invoicing/slipform/furetimharac.h"
#include "invoicing/slipform/turetimhar.h"
#include "platform/abort.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>
#include <memory>

namespace vexa::testing {

/// How a test takes the slip it opens.
enum class SlipEditing { View, Edit };

/// The slip window of `opening` on the entry page of slip `fisNo`, being
/// edited with SlipEditing::Edit; a test failure when it is not.
inline std::unique_ptr<invoicing::Turetimhar> openSlip(core::Session &session, const invoicing::SlipFormOpening &opening,
                                                       double fisNo, SlipEditing editing)
{
    auto form = std::unique_ptr<invoicing::Turetimhar>(invoicing::furetimharAc(session, opening));
    if (!form || !form->qry().locate(QStringLiteral("FISNO"), fisNo) || !form->SayfaGec(form->TabSheet1, false)) {
        ADD_FAILURE() << "slip " << fisNo << " is not entered";
        return form;
    }
    if (editing == SlipEditing::Edit) {
        try {
            form->btneditClick();
        } catch (const platform::Abort &) {
            ADD_FAILURE() << "slip " << fisNo << " is not edited";
        }
    }
    return form;
}

/// The item `name` of `menu`, one of its children or an action added to it
/// from elsewhere; a test failure when it has none.
inline QAction *menuAction(const QMenu &menu, const char *name)
{
    if (auto *action = menu.findChild<QAction *>(QLatin1String(name)))
        return action;
    for (QAction *action : menu.actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    ADD_FAILURE() << "no menu item " << name;
    return nullptr;
}

} // namespace vexa::testing

#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// What a list window asks of the list-design editor: the layout `code`
/// ("L_" + the list), number `number` of kind "L", under `caption`.
struct ListDesignRequest
{
    QString code;
    QString number;
    QString caption;
    QWidget *sender = nullptr;
};

/// Shows the list-design editor modally and returns when it closed.
using ListDesignOpener = std::function<void(core::Session &, const ListDesignRequest &)>;

/// The list-design editor, a part of the application's registry beside the
/// print list (PrintList): the printing subsystem registers its opener at
/// start-up; until then there is none.
struct ListDesignEditor
{
    ListDesignOpener opener;
};

/// The "Liste Dizaynı" button of a list window: after the menu right
/// M_TNM_LISTDIZ (a refusal is told), the list-design editor on `code`,
/// number "01", under `caption`. Returns whether the editor ran, so that
/// the window builds its grid from the layout again; without a registered
/// editor it answers notYetAvailable() and returns false.
bool ListeDizaynAc(core::Session &session, const QString &code, const QString &caption, QWidget *sender);

} // namespace vexa::framework

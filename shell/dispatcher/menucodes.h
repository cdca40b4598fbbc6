#pragma once

#include <QString>

#include <array>
#include <span>

namespace vexa::shell {

/// What a menu code does: open a module's form through its opener, open a
/// report of the report engine, create a form by its class, or run one of
/// the main window's own actions.
enum class MenuActionKind { Opener, Report, FormClass, Window };

/// The main window's own actions a menu code runs.
enum class WindowAction { None, Close, FormShow, GnlApp, GunlukKasaRap };

/// An argument a menu code passes to its opener beyond the flags every
/// opener shares, under the name of the opener's parameter.
struct MenuArgument
{
    enum class Kind {
        None,
        Flag,          ///< `name` is true
        Text,          ///< `name` is `text`
        Number,        ///< `name` is `number`
        WorkingDate,   ///< `name` is the session's working date at the moment of the call
        OneEmptyEntry, ///< `name` is a list of one empty text
        Condition,     ///< csorgu is the SQL text `text` (no values)
        OwnPersonnel,  ///< csorgu: column `name` or column `text` equals the user's personnel code
    };

    Kind kind = Kind::None;
    const char *name = nullptr;
    const char *text = nullptr;
    int number = 0;
};

/// One code of the menu and its action. Texts are UTF-8.
struct MenuCode
{
    /// Flags of an opener's call.
    enum Flag : unsigned {
        Query = 1,  ///< lsorgu: the filter dialog first
        New = 2,    ///< lyeni: a new record
        Sender = 4, ///< the main window as sending form
        Modal = 8,  ///< a form class shown modally
    };

    const char *code = nullptr;
    MenuActionKind kind = MenuActionKind::Opener;
    /// The opener's name, the report code (R_…) or the form class.
    const char *target = nullptr;
    /// A report's right code (M_…).
    const char *module = nullptr;
    WindowAction window = WindowAction::None;
    unsigned flags = 0;
    std::array<MenuArgument, 4> arguments{};
};

/// Every code of the menu, in menu order. No code occurs twice.
std::span<const MenuCode> menuCodes();

/// The entry of `code`, matched exactly (case and blanks count); nullptr
/// for a code the menu does not know.
const MenuCode *findMenuCode(const QString &code);

} // namespace vexa::shell

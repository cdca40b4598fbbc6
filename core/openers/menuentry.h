#pragma once

#include <array>

namespace vexa::core {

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

/// What one menu code opens, declared by the module that owns the code (the
/// module of the window it opens) in a static table it adds to MenuEntries:
/// a form through its opener, a report of the report engine or a form by
/// its class. Texts are UTF-8. The menu rows (YMENUSYS) carry only codes,
/// captions and right codes.
struct MenuEntry
{
    enum class Kind { Opener, Report, FormClass };

    /// Flags of an opener's call.
    enum Flag : unsigned {
        Query = 1,  ///< lsorgu: the filter dialog first
        New = 2,    ///< lyeni: a new record
        Sender = 4, ///< the main window as sending form
        Modal = 8,  ///< a form class shown modally
    };

    const char *code = nullptr;
    Kind kind = Kind::Opener;
    /// The opener's name, the report code (R_…) or the form class.
    const char *target = nullptr;
    /// A report's right code (M_…).
    const char *module = nullptr;
    unsigned flags = 0;
    std::array<MenuArgument, 4> arguments{};
};

/// The words a module's table of menu codes is written in, inside the
/// function that holds the table (a using-directive at file level would
/// reach the other files of a unity batch):
///
///     std::span<const core::MenuEntry> menuCodes()
///     {
///         using namespace core::menu;
///         static constexpr core::MenuEntry codes[] = {
///             opener("0201", "carikart2Ac", Query | Sender, text("cCKP", "K"), flag("lCkpFiltre")),
///             report("020801", "R_CARI_KARTLIS", "M_CARI_KARTLIS"),
///             formClass("3411", "Tfkodaktarm", Modal),
///         };
///         return codes;
///     }
namespace menu {

inline constexpr unsigned Query = MenuEntry::Query;
inline constexpr unsigned New = MenuEntry::New;
inline constexpr unsigned Sender = MenuEntry::Sender;
inline constexpr unsigned Modal = MenuEntry::Modal;

constexpr MenuArgument flag(const char *name)
{
    return {.kind = MenuArgument::Kind::Flag, .name = name};
}

constexpr MenuArgument text(const char *name, const char *value)
{
    return {.kind = MenuArgument::Kind::Text, .name = name, .text = value};
}

constexpr MenuArgument number(const char *name, int value)
{
    return {.kind = MenuArgument::Kind::Number, .name = name, .number = value};
}

constexpr MenuArgument workingDate(const char *name)
{
    return {.kind = MenuArgument::Kind::WorkingDate, .name = name};
}

constexpr MenuArgument oneEmptyEntry(const char *name)
{
    return {.kind = MenuArgument::Kind::OneEmptyEntry, .name = name};
}

constexpr MenuArgument where(const char *sql)
{
    return {.kind = MenuArgument::Kind::Condition, .text = sql};
}

constexpr MenuArgument ownPersonnel(const char *column, const char *orColumn)
{
    return {.kind = MenuArgument::Kind::OwnPersonnel, .name = column, .text = orColumn};
}

template<typename... Arguments>
constexpr MenuEntry opener(const char *code, const char *name, unsigned flags, Arguments... arguments)
{
    return {.code = code, .kind = MenuEntry::Kind::Opener, .target = name, .flags = flags, .arguments = {arguments...}};
}

constexpr MenuEntry report(const char *code, const char *reportCode, const char *module)
{
    return {.code = code, .kind = MenuEntry::Kind::Report, .target = reportCode, .module = module};
}

constexpr MenuEntry formClass(const char *code, const char *className, unsigned flags = 0)
{
    return {.code = code, .kind = MenuEntry::Kind::FormClass, .target = className, .flags = flags};
}

} // namespace menu

} // namespace vexa::core

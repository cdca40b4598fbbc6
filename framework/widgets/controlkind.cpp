/*
 * Turns the kind name of a screen design into a ControlKind through a fixed table; a name outside
 * it, the empty one included, gives nothing.
 */
#include "framework/widgets/controlkind.h"

#include <QHash>

namespace vexa::framework {

std::optional<ControlKind> controlKindFromName(const QString &name)
{
    static const QHash<QString, ControlKind> kinds{
        {QStringLiteral("LABEL"), ControlKind::Label},       {QStringLiteral("DBEDIT"), ControlKind::Edit},
        {QStringLiteral("DBLEDIT"), ControlKind::LookupEdit}, {QStringLiteral("DBCEDIT"), ControlKind::ComboEdit},
        {QStringLiteral("DBLABEL"), ControlKind::DataLabel},  {QStringLiteral("DBCHKBX"), ControlKind::CheckBox},
        {QStringLiteral("DBIMAGE"), ControlKind::Image},      {QStringLiteral("DBMEMO"), ControlKind::Memo},
        {QStringLiteral("DBTIME"), ControlKind::Time},        {QStringLiteral("DBTKBAR"), ControlKind::TrackBar},
        {QStringLiteral("BUTTON"), ControlKind::Button},
    };
    // The table's keys must be upper case to be found: " dbEdit " becomes "DBEDIT" and gives Edit.
    // QString's toUpper ignores the locale, so "i" becomes a plain "I".
    const auto it = kinds.find(name.trimmed().toUpper());
    if (it == kinds.end())
        return std::nullopt;
    return *it;
}

} // namespace vexa::framework

#pragma once

#include <QList>
#include <QString>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// One row of the quick-create list of new documents.
struct QuickCreateRow
{
    /// The separator line's code.
    static constexpr const char *SeparatorCode = "-1";

    QString MENU_SIRA;
    QString MENU_ADI;
    int IMAGEINDEX = -1;

    bool isSeparator() const { return MENU_SIRA == QLatin1String(SeparatorCode); }
};

/// The quick-create list in its fixed order: each entry only when the
/// current user may insert in its module (IslemYetkisi "INS", refusals
/// silent), with the separators between the groups of entries.
QList<QuickCreateRow> quickCreateRows(core::Session &session);

/// Opens the form of quick-create entry `code` on a new record through its
/// opener (core::FormOpeners), `sender` as the sending form. A separator
/// or any other code does nothing.
void runQuickCreate(core::Session &session, const QString &code, QObject *sender);

} // namespace vexa::shell

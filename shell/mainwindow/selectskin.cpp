/*
 * Loads one theme and spreads it over two places: the application's style sheet and the colours in
 * the session's skin.
 */
#include "shell/mainwindow/selectskin.h"

#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "framework/skin/skin.h"
#include "shell/mainwindow/themes.h"

#include <QApplication>

namespace vexa::shell {

void SelectSkin(core::Session &session, int nSelect)
{
    // The database is asked for a skin name only with nSelect 1, so the default theme's name needs
    // no logged-in user.
    const QString skinName =
        nSelect == 1 ? core::DegerAl(session, QStringLiteral("KULLAN"), QStringLiteral("TEMAKOD"),
                                     platform::SqlCondition::equals(QStringLiteral("KNO"), session.KullaniciKodu))
                     : QString::fromLatin1(Theme::DefaultName);
    const std::optional<Theme> theme = Theme::load(session, skinName);
    if (!theme)
        return;
    // Without a QApplication the style sheet is skipped, but the colours are still set.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        application->setStyleSheet(theme->styleSheet);
    framework::Skin &skin = session.slot<framework::Skin>();
    // A colour the theme does not give keeps its present value.
    skin.YaziRengi = theme->ContentTextColor.value_or(skin.YaziRengi);
    skin.IcerikRengi = theme->ContentColor.value_or(skin.IcerikRengi);
    skin.GridSecimRengi = theme->SelectionColor.value_or(skin.GridSecimRengi);
    skin.VurguRengi = theme->SelectionColor.value_or(skin.VurguRengi);
    // Has to follow the IcerikRengi line, because its fallback is the new content colour.
    skin.EditRengi = theme->SpreadSheetContentColor.value_or(skin.IcerikRengi);
}

} // namespace vexa::shell

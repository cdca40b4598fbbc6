#pragma once

#include "framework/skin/windowscolor.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// A look of the program: a Qt style sheet, and the colours it gives the
/// session's skin, named in the sheet's first comment one to a line
/// ("ContentColor: #f3f3f3"): ContentTextColor, ContentColor,
/// SelectionColor and, optionally, SpreadSheetContentColor.
struct Theme
{
    static constexpr const char *DefaultName = "VisualStudio2013Light";

    QString styleSheet;
    std::optional<framework::WindowsColor> ContentTextColor;
    std::optional<framework::WindowsColor> ContentColor;
    std::optional<framework::WindowsColor> SelectionColor;
    std::optional<framework::WindowsColor> SpreadSheetContentColor;

    static Theme parse(const QString &styleSheet);

    /// The file of the theme a skin name of the user card (KULLAN.TEMAKOD,
    /// matched without regard to case) stands for; a name the table lacks
    /// has the default's.
    static QString fileName(const QString &skinName);
    /// The theme of `skinName` from the first "themes" folder that holds its
    /// file (beside the program, then in the data folders), else the default
    /// theme; none when neither file is there.
    static std::optional<Theme> load(const core::Session &session, const QString &skinName);
};

} // namespace vexa::shell

/*
 * Finds and reads the style sheet that stands for a user's skin. Theme::load maps the skin name to
 * a file name, looks for that file folder by folder, and hands its text to Theme::parse, which
 * picks the skin colours out of the sheet's first comment.
 */
#include "shell/mainwindow/themes.h"

#include "core/session/session.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vexa::shell {

namespace {

/// The skin names the user card offers, each with the theme closest to it.
struct SkinTheme
{
    const char *skin;
    const char *file;
};
const SkinTheme SkinThemes[] = {
    {"VisualStudio2013Light", "VisualStudio2013Light.qss"},
    {"MetroWhite", "VisualStudio2013Light.qss"},
    {"Office2013White", "VisualStudio2013Light.qss"},
    {"DEStyle", "VisualStudio2013Light.qss"},
    {"Black", "Dark.qss"},
    {"DarkSide", "Dark.qss"},
    {"Darkroom", "Dark.qss"},
    {"DEDarkStyle", "Dark.qss"},
    {"MetroBlack", "Dark.qss"},
    {"MetropolisDark", "Dark.qss"},
    {"Blue", "Blue.qss"},
    {"Lilian", "Blue.qss"},
    {"Caramel", "Warm.qss"},
    {"Coffee", "Warm.qss"},
    {"Valentine", "Warm.qss"},
};

// The folders in search order; the one beside the program comes first, so a file there hides one
// of the same name in a data folder.
QStringList themeFolders(const core::Session &session)
{
    QStringList folders;
    // With an empty path QDir would stand for the current directory, so the entry is left out.
    if (!session.ExeYolu.isEmpty())
        folders << QDir(session.ExeYolu).filePath(QStringLiteral("themes"));
    for (const QString &place : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        folders << QDir(place).filePath(QStringLiteral("themes"));
    return folders;
}

// A file that cannot be opened is passed over like a missing one; an empty file that opens counts
// as found.
std::optional<QString> readTheme(const QStringList &folders, const QString &fileName)
{
    for (const QString &folder : folders) {
        QFile file(QDir(folder).filePath(fileName));
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    return std::nullopt;
}

// Puts red in the lowest byte and blue in the third: #102030 becomes 0x302010.
framework::WindowsColor windowsColor(const QColor &colour)
{
    return framework::WindowsColor(colour.red()) | framework::WindowsColor(colour.green()) << 8
         | framework::WindowsColor(colour.blue()) << 16;
}

} // namespace

Theme Theme::parse(const QString &styleSheet)
{
    Theme theme;
    theme.styleSheet = styleSheet;
    const qsizetype start = styleSheet.indexOf(QLatin1String("/*"));
    const qsizetype end = start < 0 ? -1 : styleSheet.indexOf(QLatin1String("*/"), start);
    // Without a complete comment the theme keeps its style sheet and has no colours.
    if (end < 0)
        return theme;
    // The whole line must be a name, a colon and six hex digits, so prose lines and three-digit
    // colours are skipped.
    static const QRegularExpression property(QStringLiteral("^\\s*(\\w+)\\s*:\\s*(#[0-9A-Fa-f]{6})\\s*$"),
                                             QRegularExpression::MultilineOption);
    const std::pair<const char *, std::optional<framework::WindowsColor> Theme::*> colours[] = {
        {"ContentTextColor", &Theme::ContentTextColor},
        {"ContentColor", &Theme::ContentColor},
        {"SelectionColor", &Theme::SelectionColor},
        {"SpreadSheetContentColor", &Theme::SpreadSheetContentColor},
    };
    const QString comment = styleSheet.mid(start + 2, end - start - 2);
    for (auto it = property.globalMatch(comment); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Names match with case; if one is repeated, the later line wins.
        for (const auto &[name, member] : colours)
            if (match.captured(1) == QLatin1String(name))
                theme.*member = windowsColor(QColor(match.captured(2)));
    }
    return theme;
}

QString Theme::fileName(const QString &skinName)
{
    for (const SkinTheme &entry : SkinThemes)
        if (skinName.trimmed().compare(QLatin1String(entry.skin), Qt::CaseInsensitive) == 0)
            return QLatin1String(entry.file);
    // Ends after one more call, because DefaultName is itself in the table.
    return fileName(QLatin1String(DefaultName));
}

std::optional<Theme> Theme::load(const core::Session &session, const QString &skinName)
{
    const QStringList folders = themeFolders(session);
    std::optional<QString> text = readTheme(folders, fileName(skinName));
    if (!text)
        text = readTheme(folders, fileName(QLatin1String(DefaultName)));
    if (!text)
        return std::nullopt;
    return parse(*text);
}

} // namespace vexa::shell

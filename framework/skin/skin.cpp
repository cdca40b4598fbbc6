/*
 * Loads numbered PNG files into the icon lists of a session's Skin, serves those images as icons,
 * and computes the colours that depend on the skin. Each loader first settles on one folder and
 * then reads its numbered files, so a set is never mixed from several places. When no folder
 * qualifies, the session's Skin is not touched. Images are kept as QImage and become pixmaps only
 * when an icon is asked for, so the icon methods need a running GUI application.
 */
#include "framework/skin/skin.h"

#include "core/session/session.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <numeric>
#include <optional>

namespace vexa::framework {

namespace {

// Negative and too large indexes both give a null QIcon, so callers may pass -1 for "no image".
QIcon iconOf(const QList<QImage> &set, int index)
{
    return index >= 0 && index < set.size() ? QIcon(QPixmap::fromImage(set.at(index))) : QIcon();
}

} // namespace

QIcon Skin::icon24(int index) const
{
    return iconOf(pngResim24, index);
}

QIcon Skin::icon16(int index) const
{
    return iconOf(imgResim16, index);
}

QIcon Skin::iconOrMark(int index, const QColor &colour) const
{
    if (index >= 0 && index < pngResim24.size())
        return icon24(index);
    QImage mark(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this fill the area around the circle would
    // show garbage.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(130));
    // The one-pixel pen is centred on the edge from 2.5 to 13.5, so the mark covers 2 to 14 and
    // leaves a two-pixel margin.
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    painter.end();
    return QIcon(QPixmap::fromImage(mark));
}

namespace {

/// The folder to load an icon set from: `folder`, or when that is empty the
/// set called `name` beside the program, else in a data folder (the user's,
/// then the installed ones). None when it lacks the first image, which
/// leaves the images as they are.
std::optional<QDir> iconFolder(const core::Session &session, const QString &folder, const QString &name)
{
    QStringList candidates;
    if (!folder.trimmed().isEmpty()) {
        candidates << folder;
    } else {
        // The name is appended without a separator, so ExeYolu has to end with one.
        if (!session.ExeYolu.isEmpty())
            candidates << session.ExeYolu + name;
        for (const QString &place : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
            candidates << QDir(place).filePath(name);
    }
    for (const QString &candidate : candidates) {
        const QDir dir(candidate);
        if (QFileInfo::exists(dir.filePath(QStringLiteral("0.png"))))
            return dir;
    }
    return std::nullopt;
}

// The numbers 0 to count − 1: 3 gives 0, 1, 2 and 0 gives an empty list; count must not be
// negative.
QList<int> upTo(int count)
{
    QList<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

/// The images "n.png" for the given numbers, in that order, skipping the
/// files that are missing or unreadable.
QList<QImage> loadIcons(const QDir &dir, const QList<int> &numbers)
{
    QList<QImage> images;
    for (int n : numbers) {
        const QImage image(dir.filePath(QString::number(n) + QLatin1String(".png")));
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

} // namespace

void IkonSeti24Yukle(core::Session &session, const QString &folder)
{
    // The order sets the index in the short lists: with every file present, index 0 is "37.png"
    // and index 5 is "0.png".
    static const QList<int> selected = {37, 38, 39, 40, 41, 0, 1, 85, 87, 86, 10, 11, 43, 13};
    const std::optional<QDir> dir = iconFolder(session, folder, QStringLiteral("iconset24"));
    if (!dir)
        return;
    Skin &skin = session.slot<Skin>();
    skin.pngResim24 = loadIcons(*dir, upTo(204));
    skin.pngResim24_2 = loadIcons(*dir, selected);
    skin.pngResim24_2N = skin.pngResim24_2;
}

void IkonSeti16Yukle(core::Session &session, const QString &folder)
{
    const std::optional<QDir> dir = iconFolder(session, folder, QStringLiteral("iconset16"));
    if (!dir)
        return;
    session.slot<Skin>().imgResim16 = loadIcons(*dir, upTo(84));
}

std::optional<QList<QImage>> IkonSetiOku(const core::Session &session, const QString &folder, const QString &name,
                                         int count)
{
    const std::optional<QDir> dir = iconFolder(session, folder, name);
    if (!dir)
        return std::nullopt;
    // The folder check only tests that "0.png" exists, so a returned list can still be empty if no
    // file can be read.
    return loadIcons(*dir, upTo(count));
}

Skin::Skin()
{
    // The member defaults are already set here, so the derivation sees the default IcerikRengi.
    RenkleriAyarla(*this);
}

// Nothing calls this when IcerikRengi is assigned, so code that changes it must call this again or
// the derived colours stay stale.
void RenkleriAyarla(Skin &s)
{
    const WindowsColor c = s.IcerikRengi;
    s.GridSabitRengi = c;
    s.Toolbar2Rengi1 = c - 5;
    s.Toolbar2Rengi2 = c + 5;
    s.ToolbarRengi1 = c - 5;
    s.ToolbarRengi2 = c + 15;
    s.OzelRenk1 = 0x9CCA82;
    s.OzelRenk2 = 0xD7BBFF;
    s.OzelRenk3 = 0xD893CE;
    s.OzelRenk4 = 0x3B3FC5;
    s.OzelRenk5 = 0x4F6073;
    s.OzelRenk6 = 0x5850A3;
    s.OzelRenk7 = 0xE5FFE5;
    s.OzelRenk8 = 0xFFC6C3;
}

QList<WindowsColor> RenkListesiDoldur(const Skin &s)
{
    return {s.OzelRenk1, s.OzelRenk2, s.OzelRenk3, s.OzelRenk4, s.OzelRenk5, s.OzelRenk6, s.OzelRenk7, s.OzelRenk8};
}

} // namespace vexa::framework

#pragma once

#include "framework/boards/boarddescription.h"

#include "platform/db/sqlparam.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// A stage of a board with its place in a screen set: the shared columns,
/// the board's own columns by name (as stored, null as empty) and the
/// panel's rectangle (NLEFT, NTOP, NWIDTH, NHEIGHT).
struct StageRow
{
    double EKIPNO = 0;
    QString EKIPADI;
    /// DETAY, trimmed, is "E": the row is the detail panel.
    bool detail = false;
    /// Colours as stored: red in the lowest byte.
    quint32 EKIPRENK = 0;
    quint32 BTNRENK = 0;
    QRect place;
    QHash<QString, QString> columns;

    QString value(const QString &column) const { return columns.value(column); }
};

/// Where a panel stands when its set is saved.
struct PanelPlace
{
    double EKIPNO = 0;
    QRect place;
};

/// The screen sets of a board (its screen-set table): named arrangements of
/// its stages' panels, shared by every user. Each change is one
/// transaction, so a save or delete that fails leaves the set as it was.
/// A set holds one row per stage: completing it drops the rows of stages
/// that are gone and adds, for each stage it lacks, a hidden one at left
/// 200, top 200, 150 × 200.
class ScreenSets
{
public:
    ScreenSets(platform::Database &db, const BoardDescription &board);

    /// The sets' names in order (the screen-set menu); blank names left out.
    QStringList names() const;
    /// Completes set `name` (nothing for a blank name).
    void complete(const QString &name) const;
    /// Completes the set, then its shown stages in EKIPNO order.
    QList<StageRow> open(const QString &name) const;
    /// Stage `ekipno` with its row in set `name`, shown or not; none when
    /// the stage or its row is missing.
    std::optional<StageRow> stage(double ekipno, const QString &name) const;
    /// Replaces set `name` by the panels (each shown) and completes it.
    void save(const QString &name, const QList<PanelPlace> &panels) const;
    /// Deletes set `name`.
    void remove(const QString &name) const;

private:
    /// The stages with their rows in a set under `condition`, EKRSETNAME
    /// bound among `params`.
    QList<StageRow> read(const QString &condition, platform::SqlParams params) const;
    void completeIn(const QString &name) const;

    platform::Database &m_db;
    const BoardDescription &m_board;
};

} // namespace vexa::framework

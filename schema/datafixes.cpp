/*
 * Repairs desktop tiles and rights rows in two passes around a schema upgrade. The first pass
 * stores in each tile the right code its menu code has in the old menu; the second finds the
 * tile's place in the new menu by that right code, so it depends on the first. Fixes started
 * through alwaysFix ignore the previous version, and a failure they return stops nothing. The
 * versioned fixes close each pass, and their first failure ends it and goes back to the caller.
 */
#include "schema/datafixes.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "schema/upgradelog.h"

#include <QSet>

namespace vexa::schema {

namespace {

/// A tile whose menu code no longer carries its right code, and the first
/// menu code that does.
struct TileMove
{
    QString KULNO;
    QString MENU_SIRA;
    QString target;
};

// The separator keeps pairs apart that would otherwise join alike, such as "1" with "23" and "12"
// with "3".
QString tileKey(const QString &user, const QString &code)
{
    return user + QLatin1Char('\n') + code;
}

/// The rows of the new menu that a tile can open: a row only for the rights
/// editor (YTKONLY "E") opens nothing.
const QString OpeningRows = QStringLiteral("SELECT %1 FROM YMENUSYS M WHERE COALESCE(M.YTKONLY, '') <> 'E' AND %2");

// Expects tiles without an opening row for their MENU_DEFINE to be gone already; for such a tile
// the target would be NULL.
void moveTilesToTheirRightCodes(platform::Database &firm)
{
    // Several menu codes may share a right code: a tile on one of them
    // stays where it is.
    const QString stays =
        OpeningRows.arg(QStringLiteral("1"), QStringLiteral("M.MENU_SIRA = B.MENU_SIRA AND M.MENU_DEFINE = B.MENU_DEFINE"));
    const QString target = OpeningRows.arg(QStringLiteral("MIN(M.MENU_SIRA)"), QStringLiteral("M.MENU_DEFINE = B.MENU_DEFINE"));
    QSet<QString> taken;
    QList<TileMove> moves;
    {
        // The moves are collected first, so no tile is updated while this query is still reading.
        // The ORDER BY decides who wins a shared target: the user's lowest menu code.
        platform::Query q(firm, QStringLiteral("SELECT B.KULNO, B.MENU_SIRA, CASE WHEN EXISTS (%1) THEN 1 ELSE 0 END AS KALIR, "
                                               "(%2) AS YENI FROM MENUBTN B ORDER BY B.KULNO, B.MENU_SIRA")
                                    .arg(stays, target));
        q.exec();
        // A code counts as taken while any tile of the user stands on it,
        // even one about to move away: the moves never meet a tile.
        while (q.next()) {
            taken.insert(tileKey(q.text(QStringLiteral("KULNO")), q.text(QStringLiteral("MENU_SIRA"))));
            if (q.integer(QStringLiteral("KALIR")) == 0)
                moves.append({q.text(QStringLiteral("KULNO")), q.text(QStringLiteral("MENU_SIRA")), q.text(QStringLiteral("YENI"))});
        }
    }
    platform::Query move(firm, QStringLiteral("UPDATE MENUBTN SET MENU_SIRA = :YENI WHERE KULNO = :KULNO AND MENU_SIRA = :MENU_SIRA"));
    platform::Query drop(firm, QStringLiteral("DELETE FROM MENUBTN WHERE KULNO = :KULNO AND MENU_SIRA = :MENU_SIRA"));
    // With tiles on A1 and A2 that both lead to a free B1, A1 moves there and marks it taken, then
    // A2 is deleted.
    for (const TileMove &tile : std::as_const(moves)) {
        platform::SqlParams params{{QStringLiteral("KULNO"), tile.KULNO}, {QStringLiteral("MENU_SIRA"), tile.MENU_SIRA}};
        // A user has one tile per menu code.
        if (taken.contains(tileKey(tile.KULNO, tile.target))) {
            drop.exec(params);
            continue;
        }
        taken.insert(tileKey(tile.KULNO, tile.target));
        // Appended only after the drop branch, because the DELETE has no :YENI placeholder.
        params.append({QStringLiteral("YENI"), tile.target});
        move.exec(params);
    }
}

} // namespace

// `steps` may be null and is kept as a pointer, so it must outlive both passes.
DataFixes::DataFixes(platform::Database &firm, UpgradeLog &log, std::optional<QVersionNumber> previous,
                     const UpgradeSteps *steps)
    : m_firm(firm)
    , m_log(log)
    , m_previous(std::move(previous))
    , m_steps(steps)
{
}

std::optional<QString> DataFixes::SurumOncesiDuzelt()
{
    alwaysFix(QStringLiteral("Masaüstü kısayolları (eski menü)"), {QStringLiteral("MENUBTN"), QStringLiteral("YMENUSYS")}, [this] {
        m_firm.exec(QStringLiteral("DELETE FROM MENUBTN WHERE NOT EXISTS (SELECT 1 FROM YMENUSYS M "
                                   "WHERE M.MENU_SIRA = MENUBTN.MENU_SIRA) AND LEFT(MENU_SIRA, 3) <> 'WEB'"));
        // MIN keeps the subquery to one value when several menu rows share the code.
        m_firm.exec(QStringLiteral("UPDATE MENUBTN SET MENU_DEFINE = COALESCE((SELECT MIN(M.MENU_DEFINE) FROM YMENUSYS M "
                                   "WHERE M.MENU_SIRA = MENUBTN.MENU_SIRA), '')"));
    });
    return runLaterFixes(UpgradeSteps::Phase::BeforeSchema);
}

std::optional<QString> DataFixes::SurumSonrasiDuzelt()
{
    alwaysFix(QStringLiteral("Masaüstü kısayolları (yeni menü)"), {QStringLiteral("MENUBTN"), QStringLiteral("YMENUSYS")}, [this] {
        // Must run before the moves: it leaves only tiles for which a target exists.
        m_firm.exec(QStringLiteral("DELETE FROM MENUBTN WHERE NOT EXISTS (%1)")
                        .arg(OpeningRows.arg(QStringLiteral("1"), QStringLiteral("M.MENU_DEFINE = MENUBTN.MENU_DEFINE"))));
        moveTilesToTheirRightCodes(m_firm);
    });
    for (const char *rights : {"YETKI", "YETKIH"})
        alwaysFix(QStringLiteral("%1 yetkileri").arg(QLatin1String(rights)), {QLatin1String(rights), QStringLiteral("YMENUSYS")},
                  [this, rights] {
                      // Any menu row with the right code keeps the rights row, even one with
                      // YTKONLY "E", which would not keep a tile.
                      m_firm.exec(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM YMENUSYS M "
                                                 "WHERE M.MENU_DEFINE = %1.MODUL)")
                                      .arg(QLatin1String(rights)));
                  });
    // The empty table list means this step is never skipped.
    alwaysFix(QStringLiteral("İstatistikler"), {}, [this] { m_firm.dialect().updateStatistics(m_firm); });
    return runLaterFixes(UpgradeSteps::Phase::AfterCopy);
}

// One missing table skips the whole step without an entry in the log from here.
void DataFixes::alwaysFix(const QString &name, const QStringList &tables, const std::function<void()> &work)
{
    for (const QString &table : tables)
        if (!m_firm.dialect().tableExists(m_firm, table))
            return;
    runUpgradeStep(m_firm, m_log, name, work);
}

// An empty result means either that all due fixes succeeded or that none had to run.
std::optional<QString> DataFixes::runLaterFixes(UpgradeSteps::Phase phase)
{
    if (!m_steps || !m_previous)
        return std::nullopt;
    for (const UpgradeSteps::Fix &fix : m_steps->fixes(phase)) {
        // The bound is inclusive: with upTo 5.2, a previous version 5.2 still gets the fix and 5.3
        // does not.
        if (*m_previous > fix.upTo)
            continue;
        if (std::optional<QString> failure = runUpgradeStep(m_firm, m_log, fix.name, [&] { fix.step(m_firm); }))
            return failure;
    }
    return std::nullopt;
}

} // namespace vexa::schema

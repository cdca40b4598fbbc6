/*
 * Decides whether a period may be stored beside those already in DONEM and returns the first
 * refusal's message. The row's own dates are compared without the database; the comparisons with
 * stored rows run while the lock is held.
 */
#include "shell/firm/periodchecks.h"

#include "core/counters/counterlock.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace vexa::shell {

namespace {

// Both counts leave out the row's own DONEMKOD, so a changed period does not collide with its
// stored self.
std::optional<QString> refusalUnderLock(platform::Database &db, const DonemRow &row)
{
    const QString code = QStringLiteral("DONEMKOD");
    if (row.AKTIF == QLatin1String("E")
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM DONEM WHERE AKTIF = 'E' AND DONEMKOD <> :DONEMKOD"),
                     {{code, row.DONEMKOD}})
                   .toInt()
               > 0)
        return QStringLiteral("Aktif çalışma dönemi var");
    // Without both bounds there is no range to compare.
    if (!row.DBASTAR.isValid() || !row.DBITTAR.isValid())
        return std::nullopt;
    // Compared by days, whatever time of day a stored bound carries: a
    // period starting late on the last day of this one still shares it.
    const int overlapping =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DONEM WHERE DBASTAR < :SONRAKIGUN AND DBITTAR >= :DBASTAR "
                                 "AND DONEMKOD <> :DONEMKOD"),
                  {{QStringLiteral("SONRAKIGUN"), platform::civilDateTime(row.DBITTAR.addDays(1))},
                   {QStringLiteral("DBASTAR"), platform::civilDateTime(row.DBASTAR)},
                   {code, row.DONEMKOD}})
            .toInt();
    // For a row of 1 to 31 January the upper bound is 1 February: a period starting on the 31st
    // counts, one starting on 1 February does not.
    if (overlapping > 0)
        return QStringLiteral("Çalışma dönemleri çakışıyor");
    return std::nullopt;
}

} // namespace

std::optional<QString> periodRefusal(platform::Database &db, const DonemRow &row)
{
    // Equal dates pass: a period may last one day.
    if (row.DBASTAR.isValid() && row.DBITTAR.isValid() && row.DBITTAR < row.DBASTAR)
        return QStringLiteral("Dönem bitiş tarihi, başlangıç tarihinden büyük olmalı");
    platform::Transaction tx(db);
    core::lockCounter(db, QStringLiteral("DONEM"));
    const std::optional<QString> refusal = refusalUnderLock(db, row);
    tx.commit();
    return refusal;
}

} // namespace vexa::shell

#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

/// What every reader and writer of the firm's designs (YRAPHAR) shares.
namespace vexa::printing {

/// The firm's design table, and the shipped one it starts from.
inline const QString Firm = QStringLiteral("YRAPHAR");
inline const QString Shipped = QStringLiteral("YRAPHARM");
/// The counter that keys the design rows; its lock makes a change of a
/// design one step for the other workstations.
inline const QString Counter = QStringLiteral("RAPHARNO");
/// The product code of the rows the design editors make.
inline const QString EditorProduct = QStringLiteral("Vexadesk8");

/// The design kinds (SECDIZ).
inline const QString FormKind = QStringLiteral("F");
inline const QString ReportKind = QStringLiteral("R");
inline const QString ListKind = QStringLiteral("L");

/// The rows of one design: its kind, code and number.
inline platform::SqlCondition designRows(const QString &kind, const QString &code, const QString &number)
{
    return platform::SqlCondition::equals(QStringLiteral("SECDIZ"), kind)
           && platform::SqlCondition::equals(QStringLiteral("RKODU"), code)
           && platform::SqlCondition::equals(QStringLiteral("RAPNO"), number);
}

/// A design's master row; a NULL SECTIP reads as empty, an item row.
inline platform::SqlCondition isMasterRow()
{
    return platform::SqlCondition(QStringLiteral("COALESCE(SECTIP, '') = 'M'"));
}

inline platform::SqlCondition isItemRow()
{
    return platform::SqlCondition(QStringLiteral("COALESCE(SECTIP, '') = ''"));
}

} // namespace vexa::printing

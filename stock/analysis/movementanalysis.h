#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// The conditions of the movement analysis ("Stok Hareket Analiz"); an
/// empty one does not filter, a range with one side filled bounds that side.
struct MovementAnalysisOptions
{
    /// The ticked slip kinds (FISTURU); at least one.
    QStringList kinds;
    QString depot, shelf;
    QString stockFrom, stockTo;
    QDate from, to;
    QString code1From, code1To, code2From, code2To;
    QString lineCodeFrom, lineCodeTo;
    QString groupFrom, groupTo;
    QString addressFrom, addressTo;
    QString cardType, currency;
    QString accountFrom, accountTo;
    QString accountCode1, accountCode2, accountCode3;
};

/// The slip kinds that occur in the movement lines, in alphabetical order.
QStringList movementKinds(platform::Database &db);

/// One movement line per row with its incoming and outgoing quantities (in
/// the base unit), amounts, discounts and amounts with VAT, ordered by
/// stock; the account table joins only for an account condition, so without
/// one lines without an account are analysed too.
framework::SqlStatement movementAnalysisStatement(const MovementAnalysisOptions &options);

/// A column the analysis hands to the pivot: its caption, area (0 column,
/// 1 row, 2 filter, 3 data) and summary (0 sum, 1 count).
struct MovementAnalysisColumn
{
    const char *name, *caption;
    int area, summary;
};

/// The thirteen columns in the pivot's order.
const QList<MovementAnalysisColumn> &movementAnalysisColumns();

} // namespace vexa::stock

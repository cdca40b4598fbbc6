#pragma once

#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
class Dataset;
class Field;
} // namespace vexa::platform

namespace vexa::quotations {

/// The worksheet fields TEKONEAKTAR names, the first for column A: each name
/// must be a column of the worksheet other than its keys (FISNO, REFNO,
/// SIRANO); a blank layout, or a name that is none, throws
/// platform::UserError before any row is read.
QList<platform::Field *> worksheetLayoutFields(const QString &layout, const platform::Dataset &lines);

/// The customer's code of the line being edited (RSTOKKOD1, when not blank)
/// matched to the firm's stock: slot 1 takes the party, price and name of
/// the first STOKR row of that code; the other equivalents of its own stock
/// fill the slots from 2 in key order; the own stock (or the code itself
/// when no row names it) gives the code, name and prices when it has a card.
void matchEquivalent(platform::Database &db, platform::Dataset &line);

} // namespace vexa::quotations

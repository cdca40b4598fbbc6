#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::platform {

class ResultValues;

// A whole-result read's columns by position, taken where the driver keeps
// them (Query::readRows), for the reports that walk many rows.

/// A number column; 0 for NULL.
double resultNumber(const ResultValues &values, int column);
/// A text column; empty for NULL.
QString resultText(const ResultValues &values, int column);
/// A date-time column as its civil value; invalid for NULL.
QDateTime resultDateTime(const ResultValues &values, int column);

} // namespace vexa::platform

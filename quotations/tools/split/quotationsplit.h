#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// The locations (MAHAL) of quotation `fisno`'s own lines (package
/// components left out), each once as the database compares them, in
/// Turkish order; the lines without a location give the empty entry, which
/// sorts first. None for a quotation without lines.
QStringList quotationLocations(core::Session &session, double fisno);

/// What the split window's caption ends with: " [ " + the key + " , " + the
/// quotation's EVRAKNO + " ]".
QString splitCaptionSuffix(core::Session &session, double fisno);

/// "Ayır": with no location ticked "En az 1 konum seçmelisiniz" and nothing
/// else; otherwise a new sales quotation with the header of quotation
/// `fisno` and its lines of the ticked `locations` (the empty entry: the
/// lines without a location), opened unsaved in the quotation form with
/// `owner` as its sender (documents::TeklifKopyalaSecili). Returns whether
/// the copy was asked for.
bool splitQuotation(core::Session &session, double fisno, const QStringList &locations, QObject *owner);

} // namespace vexa::quotations

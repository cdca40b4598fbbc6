#pragma once

#include "edocuments/sendform/listedinvoice.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The 16-character e-invoice number: the prefix, the four-digit year and
/// the counter padded with zeros to 9 digits ("ABC", 2024, 42 give
/// "ABC2024000000042").
QString eInvoiceNumber(const QString &prefix, int year, qint64 counter);

/// What numbering one invoice gave: its number, or the warning that says
/// why it has none.
struct NumberingOutcome
{
    QString number;
    QString warning;
};

/// Gives `invoice` its e-invoice number in one transaction (a savepoint
/// inside the caller's): takes the counter's lock (`EFID`, export `EFIDH`,
/// core::lockCounter), reads the counter and the prefix there, refuses a
/// counter below 1 and a number another slip has (" benzer evrakno mevcut",
/// the counter not advanced), then writes the number into the invoice and
/// its account movements and the counter back. Two workstations numbering
/// at once wait for each other and never give one number twice. A failure
/// (a counter that is no number, a database error) rolls back and comes
/// back as the warning "Evrak no alımında hata oluştu." and its text.
NumberingOutcome numberInvoice(core::Session &session, const ListedInvoice &invoice);

} // namespace vexa::edocuments

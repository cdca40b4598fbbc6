#pragma once

#include "edocuments/sendform/listedinvoice.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

struct SendKind;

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

/// Gives the document `invoice` of `kind` its number in one transaction (a
/// savepoint inside the caller's): takes the kind's counter's lock (`EFID`,
/// export `EFIDH`; `EIID`; core::lockCounter), reads the counter and the
/// prefix there, refuses a counter below 1 and a number another document of
/// the kind's table has (" benzer evrakno mevcut", the counter not
/// advanced), then writes the number into the document (and an invoice's
/// account movements) and the counter back. Two workstations numbering
/// at once wait for each other and never give one number twice. A failure
/// (a counter that is no number, a database error) rolls back and comes
/// back as the warning "Evrak no alımında hata oluştu." and its text.
NumberingOutcome numberDocument(core::Session &session, const SendKind &kind, const ListedInvoice &invoice);

} // namespace vexa::edocuments

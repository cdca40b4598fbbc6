#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

class InvoiceCodes;

/// An invoice's UBL-TR document as written in memory.
struct InvoiceDocument
{
    /// The document's UUID; empty when none could be made (and then no bytes).
    QString uuid;
    QByteArray bytes;
    /// What the send reports beside the invoice and goes on: a design file
    /// that is missing ("… dosyası bulunamadı").
    QStringList warnings;
};

/// The UBL-TR 1.2 `Invoice` of the stored invoice `fisno` (docs/edocuments.md,
/// "The e-invoice document"): its header, account, address and lines, the
/// firm, the rates and the firm parameters as they are now; the totals as
/// the totals engine stored them. The unit codes and the buyer's item codes
/// come from `codes`. Writes nothing to the database. UserError for what
/// the document cannot be written without: a parameter naming a column the
/// invoice lacks, a currency without a session currency, a two-rate invoice
/// with a rate 0, a line priced in another currency without a quantity.
InvoiceDocument invoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes);

/// The document of `fisno` as invoiceDocument writes it, checked against
/// the published invoice schema (invoiceValidator()): a document the schema
/// refuses is a UserError naming its faults. What a send hands on.
InvoiceDocument checkedInvoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes);

/// XMLOlustur: the checked document of `fisno` written to
/// `folder`/<FISNO>.xml (replacing an older one); its UUID. The warnings of
/// the build are added to `warnings`. A document the schema refuses leaves
/// no file.
QString XMLOlustur(core::Session &session, double fisno, const QString &folder, InvoiceCodes &codes,
                   QStringList &warnings);

} // namespace vexa::edocuments

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

class InvoiceCodes;

/// The kinds of UBL-TR invoice the one writer writes: the e-invoice, and the
/// e-archive invoice of a buyer outside the e-invoice system (docs/edocuments.md,
/// "The e-archive document").
enum class InvoiceVariant { EInvoice, EArchive };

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

/// The e-archive invoice of `fisno`, profile "EARSIVFATURA": the e-invoice's
/// document with the e-archive's differences and parameters (EAXSLT …,
/// EAVADE, EAODMNOT, EANOT, EALNNOT); refused as invoiceDocument refuses.
InvoiceDocument archiveInvoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes);

/// The e-archive invoice of `fisno`, checked against the published invoice
/// schema as checkedInvoiceDocument checks the e-invoice's.
InvoiceDocument checkedArchiveInvoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes);

/// The e-archive form's XMLOlustur: the checked e-archive invoice of `fisno`
/// written to `folder`/<FISNO>.xml as XMLOlustur writes the e-invoice's; its
/// UUID, the build's warnings added to `warnings`. In the integrator's test
/// environment (`testEnvironment`) the written file's path followed by
/// "dosyası oluştu" is added to `messages`, which the form shows.
QString archiveXMLOlustur(core::Session &session, double fisno, const QString &folder, InvoiceCodes &codes,
                          bool testEnvironment, QStringList &warnings, QStringList &messages);

} // namespace vexa::edocuments

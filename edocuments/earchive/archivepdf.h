#pragma once

#include <QByteArray>
#include <QString>

namespace vexa::edocuments::services {
class ArchiveSession;
}

namespace vexa::edocuments {

struct ArchiveInvoice;

/// What became of an invoice's PDF copy.
struct PdfCopy
{
    enum class Outcome {
        Written,  ///< the PDF stands at `path`
        NotReady, ///< the service has no copy ready ("Fatura dosyası indirilemedi")
        NoPdf,    ///< the copy's package holds no PDF
    };
    Outcome outcome = Outcome::NotReady;
    QString path;
};

/// The largest PDF taken from a copy's package.
inline constexpr qint64 MaxPdfBytes = qint64(32) * 1024 * 1024;

/// Writes the first entry of the zip `package` whose name ends in ".pdf"
/// (whatever its case) as `target`, replacing an older file only once the
/// new one is whole. The entries' names never become paths; an entry that
/// inflates past MaxPdfBytes, an encrypted or damaged one, and a package
/// that is no zip are a UserError, the older file staying.
PdfCopy::Outcome writeFirstPdf(const QByteArray &package, const QString &target);

/// "Fatura Pdf İndir": asks the service for the invoice's copy (PDF_INZIP,
/// by its number) and writes its PDF as `folder`/<FISNO>.pdf
/// (writeFirstPdf). Errors of the exchange are thrown.
PdfCopy downloadArchivePdf(const services::ArchiveSession &archive, const ArchiveInvoice &invoice, const QString &folder);

} // namespace vexa::edocuments

/*
 * Turns the e-archive service's copy of an invoice into a PDF file on disk. downloadArchivePdf
 * asks for the zipped copy by invoice number and hands its bytes to writeFirstPdf, which opens
 * them as a zip in memory, inflates the first PDF entry within a size limit and saves it. A copy
 * that is not ready or holds no PDF comes back as an outcome; an unreadable package or a failed
 * write is thrown.
 */
#include "edocuments/earchive/archivepdf.h"

#include "edocuments/common/documentkey.h"
#include "edocuments/earchive/archivestatus.h"
#include "edocuments/earchive/earchivemessages.h"
#include "edocuments/services/archivesession.h"
#include "platform/usererror.h"
#include "printing/office/packagepartreader.h"

#include <QDir>
#include <QSaveFile>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

struct ZipCloser
{
    // zip_discard closes without writing anything back and reports no failure, which suits a
    // deleter.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

[[noreturn]] void unreadable()
{
    throw platform::UserError(messages::CopyUnreadable);
}

} // namespace

PdfCopy::Outcome writeFirstPdf(const QByteArray &package, const QString &target)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from `package`, which must
    // outlive the archive.
    zip_source_t *source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        unreadable();
    }
    // A successful open takes over the source; after a failed one it is still ours, hence the
    // zip_source_free below.
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        unreadable();
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (!name || !QString::fromUtf8(name).endsWith(u".pdf"_s, Qt::CaseInsensitive))
            continue;
        printing::PackageLimits limits;
        limits.partBytes = MaxPdfBytes;
        limits.packageBytes = MaxPdfBytes;
        QByteArray pdf;
        printing::PackagePartReader reader(archive.get(), limits);
        if (reader.read(zip_uint64_t(i), pdf) != printing::PackagePartReader::Outcome::Read)
            unreadable();
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
            throw platform::UserError(messages::CopyNotWritten + QDir::toNativeSeparators(target));
        return PdfCopy::Outcome::Written;
    }
    return PdfCopy::Outcome::NoPdf;
}

PdfCopy downloadArchivePdf(const services::ArchiveSession &archive, const ArchiveInvoice &invoice, const QString &folder)
{
    const auto result = archive.service().DownloadSalesInvoiceWithInvoiceNumber(
        archive.code(), services::earchive::DownloadDocumentDataTypes::PDF_INZIP, invoice.number);
    // The default PdfCopy says NotReady with an empty path, and no folder is made.
    if (!result || !result->DownloadFileReady || !result->DownloadFile_ || !result->DownloadFile_->FileData)
        return {};
    QDir().mkpath(folder);
    PdfCopy copy;
    copy.path = QDir(folder).filePath(invoiceKey(invoice.fisno) + u".pdf"_s);
    copy.outcome = writeFirstPdf(*result->DownloadFile_->FileData, copy.path);
    return copy;
}

} // namespace vexa::edocuments

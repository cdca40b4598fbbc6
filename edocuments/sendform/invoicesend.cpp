/*
 * Sends one document to the integrator and records the result. send asks earlierSend and claimSend
 * whether it may go on, then runs the checks, writes the XML, zips it, transfers the zip, archives
 * it and records the UUID. The flag ok carries a failure past the remaining steps to one common
 * exit, while ClaimHeld drops the claim on the ways out before the transfer has completed. The
 * claim, the transferred UUID and the staging files must change in the order shown, because the
 * catch block decides from them what to report and what to save.
 */
#include "edocuments/sendform/invoicesend.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/sendform/invoicesender.h"
#include "edocuments/sendform/sendclaim.h"
#include "edocuments/sendform/sendchecks.h"
#include "edocuments/sendform/sendkind.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "printing/office/officepackage.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

/// Releases an invoice's claim when the send ends before the integrator has
/// it, whichever way it ends.
class ClaimHeld
{
public:
    ClaimHeld(core::Session &session, const SendKind &kind, double fisno)
        : m_session(session)
        , m_kind(kind)
        , m_fisno(fisno)
    {
    }
    // Runs on a return and during an exception, so it must not throw itself: an exception leaving
    // a destructor ends the program.
    ~ClaimHeld()
    {
        if (!m_held)
            return;
        try {
            releaseSend(m_session, m_kind, m_fisno);
        } catch (const std::exception &) {
            // A connection that failed the send fails this too: the claim
            // expires (claimLifetime).
        }
    }
    ClaimHeld(const ClaimHeld &) = delete;
    ClaimHeld &operator=(const ClaimHeld &) = delete;

    void keep() { m_held = false; }

private:
    core::Session &m_session;
    const SendKind &m_kind;
    double m_fisno;
    bool m_held = true;
};

} // namespace

InvoiceSend::InvoiceSend(core::Session &session, const SendKind &kind, InvoiceSender &sender, SendFolders folders)
    : m_session(session)
    , m_kind(kind)
    , m_sender(sender)
    , m_folders(std::move(folders))
{
}

QString InvoiceSend::xmlPath(double fisno) const
{
    return QDir(m_folders.paket).filePath(invoiceKey(fisno) + u".xml"_s);
}

QString InvoiceSend::zipPath(double fisno) const
{
    return QDir(m_folders.paket).filePath(invoiceKey(fisno) + u".zip"_s);
}

QString InvoiceSend::archivePath(double fisno) const
{
    return QDir(m_folders.arsiv).filePath(invoiceKey(fisno) + u".zip"_s);
}

// QFile::remove just returns false for a file that does not exist, so this can be called at any
// stage of a send.
void InvoiceSend::removeStagingFiles(double fisno) const
{
    QFile::remove(xmlPath(fisno));
    QFile::remove(zipPath(fisno));
}

bool InvoiceSend::zip(double fisno) const
{
    QByteArray document = DosyaByteOku(xmlPath(fisno));
    // Adds the mark only when the file lacks it, since a second one would be content in front of
    // the XML.
    if (!document.startsWith(ByteOrderMark))
        document.prepend(ByteOrderMark);
    printing::OfficePackage package;
    package.setPart(invoiceKey(fisno) + u".xml"_s, document);
    return package.write(zipPath(fisno)) && QFile::exists(zipPath(fisno));
}

void InvoiceSend::send(const ListedInvoice &invoice, SendNotes &notes)
{
    const double fisno = invoice.fisno;
    const QString key = invoiceKey(fisno);
    // Once the integrator has the invoice, its UUID: a failure after that is
    // no failed send.
    std::optional<QString> transferred;
    try {
        bool again = false;
        switch (earlierSend(m_session, m_kind, fisno)) {
        case EarlierSend::None:
            break;
        case EarlierSend::Sent:
            notes.warn(key + m_kind.texts.sentBefore, fisno);
            return;
        case EarlierSend::Rejected:
            if (core::MesajGoster(key + m_kind.texts.sendAgain, u"Dikkat"_s, core::MesajTipi::EvetHayir)
                != core::mesajSonucu::Evet) {
                notes.warn(key + m_kind.texts.sentBefore, fisno);
                return;
            }
            again = true;
            break;
        }
        // The question is asked before the claim, so no claim waits on it.
        switch (claimSend(m_session, m_kind, fisno, again)) {
        case SendClaim::Taken:
            break;
        case SendClaim::SentBefore:
            notes.warn(key + m_kind.texts.sentBefore, fisno);
            return;
        case SendClaim::Sending:
            notes.warn(key + m_kind.texts.beingSent, fisno);
            return;
        }
        // Made only after claimSend answered Taken: on the refusals above the claim may belong to
        // another send and must not be dropped.
        ClaimHeld claim(m_session, m_kind, fisno);
        bool ok = true;
        // missingData is asked only when these checks pass, so a single fault is reported, the
        // first.
        std::optional<QString> fault = checkBeforeSending(m_session, m_kind, invoice);
        if (!fault)
            fault = m_sender.missingData(m_session, fisno);
        if (fault) {
            notes.warn(*fault, fisno);
            ok = false;
        }
        // Clears what an earlier run left, so a stale file cannot satisfy the existence tests
        // below.
        removeStagingFiles(fisno);
        InvoiceDocument built;
        if (ok) {
            built = m_sender.build(m_session, fisno);
            for (const QString &warning : std::as_const(built.warnings))
                notes.warn(warning, fisno);
            // An empty UUID counts as no document, because the record and a later earlierSend rely
            // on the UUID.
            if (built.uuid.isEmpty() || !writeWholeFile(xmlPath(fisno), built.bytes) || !QFile::exists(xmlPath(fisno))) {
                notes.warn(key + messages::NoXml, fisno);
                ok = false;
            }
        }
        if (ok && !zip(fisno)) {
            QFile::remove(xmlPath(fisno));
            notes.warn(key + messages::NoZip, fisno);
            ok = false;
        }
        int code = 0;
        if (ok) {
            const services::TransferOutcome outcome = m_sender.transfer(
                m_session, services::PackageTransfer::ofFile(
                               zipPath(fisno), m_kind.transferCarriesUuid ? std::optional(built.uuid) : std::nullopt,
                               FaturaCariDegerAl(m_session, u"EFEMAIL"_s, fisno, m_kind.table).trimmed()));
            // A refused login is shown at once in addition to the warning; like every result but
            // Completed it ends the send.
            if (outcome.result == services::TransferOutcome::Result::LoginRefused)
                core::UyariGoster(outcome.failureText());
            ok = outcome.result == services::TransferOutcome::Result::Completed;
            code = outcome.code;
        }
        if (!ok) {
            removeStagingFiles(fisno);
            notes.warn(key + m_kind.texts.notSent, fisno);
            return;
        }
        // Set before the archive and the record, so that a failure there is reported as a sent
        // document, not as a failed send.
        transferred = built.uuid;
        // The integrator has it: should the record fail, the claim keeps
        // another send away until it expires.
        claim.keep();
        // QFile::copy does not overwrite, so the package of an earlier send has to be removed
        // first.
        QFile::remove(archivePath(fisno));
        QFile::copy(zipPath(fisno), archivePath(fisno));
        if (m_kind.archiveKeepsXml) {
            const QString xmlCopy = QDir(m_folders.arsiv).filePath(invoiceKey(fisno) + u".xml"_s);
            QFile::remove(xmlCopy);
            QFile::copy(xmlPath(fisno), xmlCopy);
        }
        // Nothing is written before the integrator has the invoice, so the
        // transaction holds no lock over the exchange and no question.
        platform::Transaction tx(m_session.DBConn);
        // earlierSend reads this column first; while it is blank the document counts as unsent.
        m_session.DBConn.exec(u"UPDATE "_s + m_kind.table + u" SET "_s + m_kind.uuidColumn
                                  + u" = :UUID WHERE FISNO = :FISNO"_s,
                              {{u"UUID"_s, built.uuid}, {u"FISNO"_s, fisno}});
        KayitOnayEFYaz(m_session, m_kind.table, code, m_kind.texts.loggedSent, fisno);
        // Inside the transaction, so the claim goes only together with the record: a rollback
        // brings it back, and it holds off another send until it expires.
        releaseSend(m_session, m_kind, fisno);
        tx.commit();
        removeStagingFiles(fisno);
        notes.message(key + m_kind.texts.sent);
    } catch (const std::runtime_error &e) {
        // UserError and DbError; a fault of the integrator's client too.
        const auto *user = dynamic_cast<const platform::UserError *>(&e);
        const auto *db = dynamic_cast<const platform::DbError *>(&e);
        // The program's own exceptions carry their message in text(); other runtime errors give
        // what(), read as UTF-8.
        const QString text = user ? user->text() : db ? db->text() : QString::fromUtf8(e.what());
        // Covers a failure before the copy and a copy that did not succeed. It must come before
        // the staging files are removed, as the zip is the source.
        if (transferred && !QFile::exists(archivePath(fisno)))
            QFile::copy(zipPath(fisno), archivePath(fisno));
        removeStagingFiles(fisno);
        if (transferred)
            notes.warn(key + m_kind.texts.sentNotRecorded + *transferred + u' ' + text, fisno);
        else
            notes.warn(m_kind.texts.sendFailed + u' ' + text, fisno);
    }
}

} // namespace vexa::edocuments

#pragma once

#include "edocuments/sendform/listedinvoice.h"
#include "edocuments/sendform/sendfolders.h"

#include <QList>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

class InvoiceSender;
struct SendKind;

/// What a run of the send form leaves beside its grid: the messages, and
/// the warnings each with its invoice's key.
struct SendNotes
{
    struct Warning
    {
        QString text;
        double refno = 0;
    };
    QStringList messages;
    QList<Warning> warnings;

    void message(const QString &text) { messages << text.left(200); }
    void warn(const QString &text, double refno) { warnings << Warning{text.left(200), refno}; }
};

/// Sends documents of a kind (SendKind: invoices, waybills) to the
/// integrator one by one: a document sent before is refused (one whose last
/// verdict is the kind's rejection, "Fatura reddedildi", goes again if the
/// user says so), then the send claims it (claimSend: refused while another
/// send holds it), then the checks, the document (InvoiceSender::build) in
/// paket as KEY.xml, the zip of that one entry as KEY.zip, the transfer (a
/// waybill's without the UUID), and on success the UUID on the document
/// (the kind's column) and the event log's row (the kind's text) in one
/// transaction, which drops the claim. Nothing but the claim, in a short
/// transaction of its own, is written before the transfer, so no lock is
/// held over the exchange or a question; a send that ends before the
/// integrator has the invoice drops its claim. The package is copied to
/// arsiv as soon as the integrator has it, so a failure to record the send
/// afterwards still leaves it there, and the warning names the UUID.
/// Staging files go whatever happens. A failure of one invoice is its
/// warning; the next one is sent.
class InvoiceSend
{
public:
    InvoiceSend(core::Session &session, const SendKind &kind, InvoiceSender &sender, SendFolders folders);

    void send(const ListedInvoice &invoice, SendNotes &notes);

    QString xmlPath(double fisno) const;
    QString zipPath(double fisno) const;
    QString archivePath(double fisno) const;

private:
    /// The zip of the document as its one entry KEY.xml, with one
    /// byte-order mark; false when it was not made.
    bool zip(double fisno) const;
    void removeStagingFiles(double fisno) const;

    core::Session &m_session;
    const SendKind &m_kind;
    InvoiceSender &m_sender;
    SendFolders m_folders;
};

} // namespace vexa::edocuments

/*
 * Gives the sent e-archive list its service actions: updating states, cancelling an invoice and
 * downloading its PDF. Each action copies what it needs from the list into ArchiveInvoice values,
 * opens its own service session through openArchive and leaves the exchange to
 * updateArchiveStatuses, cancelArchiveInvoice or downloadArchivePdf. What is left here is checks,
 * questions and messages. EAGidenAc builds the form with the download folder from
 * ArchiveListOpening and shows it as a child window.
 */
#include "edocuments/earchive/tfeagiden.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "edocuments/common/documentkey.h"
#include "edocuments/earchive/archivepdf.h"
#include "edocuments/earchive/archivestatus.h"
#include "edocuments/earchive/earchivemessages.h"
#include "edocuments/services/archivesession.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/status/outgoingkind.h"
#include "edocuments/status/statusmessages.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/export/waitcursor.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"

#include <QFileInfo>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The e-archive session of one action, "Bağlantı yapılamadı" when there is none.
std::optional<services::ArchiveSession> openArchive(core::Session &session)
{
    // The user has already been warned when this comes back empty, so callers just return.
    std::optional<services::ArchiveSession> archive = services::ArchiveSession::open(session.installation());
    if (!archive)
        core::UyariGoster(services::messages::NoConnection);
    return archive;
}

} // namespace

TfEAGiden::TfEAGiden(core::Session &session, QString downloadFolder, QWidget *parent)
    : TfGiden(session, OutgoingKind::archive(), parent)
    , m_downloadFolder(std::move(downloadFolder))
{
    // The form owns the menu and the menu owns its actions, so Qt frees them with the form.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    FaturaIptal1 = PopupMenu1->addAction(u"Fatura İptal"_s);
    FaturaIptal1->setObjectName(u"FaturaIptal1"_s);
    FaturaPdfDosyandir1 = PopupMenu1->addAction(u"Fatura Pdf İndir (İmzalandı aşaması için)"_s);
    FaturaPdfDosyandir1->setObjectName(u"FaturaPdfDosyandir1"_s);
    QObject::connect(FaturaIptal1, &QAction::triggered, this,
                     [this] { framework::runControlEvent([this] { FaturaIptal(); }); });
    QObject::connect(FaturaPdfDosyandir1, &QAction::triggered, this,
                     [this] { framework::runControlEvent([this] { FaturaPdfIndir(); }); });
    // Without this policy the grid would not emit customContextMenuRequested. The signal's point
    // is relative to the widget, while popup wants screen coordinates.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid(), &QWidget::customContextMenuRequested, this,
                     [this](const QPoint &at) { PopupMenu1->popup(grid()->mapToGlobal(at)); });
}

std::optional<ArchiveInvoice> TfEAGiden::currentInvoice() const
{
    platform::QueryDataset &list = qStkFis();
    if (!list.isActive() || list.isEmpty())
        return std::nullopt;
    return ArchiveInvoice{list.fieldByName(u"FISNO"_s).asFloat(), list.fieldByName(u"EFATUUID"_s).asString(),
                          list.fieldByName(u"EVRAKNO"_s).asString(), list.fieldByName(u"TARIH"_s).asDateTime()};
}

void TfEAGiden::durum_guncelle()
{
    platform::QueryDataset &list = qStkFis();
    if (!list.isActive())
        return;
    {
        // The inner block ends the wait cursor before the closing message and the new listing.
        framework::WaitCursor busy;
        const std::optional<services::ArchiveSession> archive = openArchive(session());
        if (!archive)
            return;
        QList<ArchiveInvoice> invoices;
        // The columns are looked up once, before the loop; rows count from 1 up to and including
        // recordCount.
        const int fisno = list.fieldByName(u"FISNO"_s).index();
        const int uuid = list.fieldByName(u"EFATUUID"_s).index();
        const int number = list.fieldByName(u"EVRAKNO"_s).index();
        const int date = list.fieldByName(u"TARIH"_s).index();
        for (int r = 1; r <= list.recordCount(); ++r)
            invoices << ArchiveInvoice{list.valueAt(r, fisno).toDouble(), list.valueAt(r, uuid).toString(),
                                       list.valueAt(r, number).toString(), list.valueAt(r, date).toDateTime()};
        // A failed package query costs only its own invoice: the warning names the key, the
        // error's text is dropped, and the loop goes on with the next.
        updateArchiveStatuses(session(), *archive, invoices, [](double key, const QString &) {
            core::UyariGoster(invoiceKey(key) + u" "_s + messages::StatusQueryFailed);
        });
    }
    core::MesajGoster(messages::StatusesUpdated, u"Bilgi"_s, core::MesajTipi::Tamam);
    // Reading the list again brings in the events just logged; it happens even when some package
    // queries failed.
    fatura_listele();
}

void TfEAGiden::FaturaIptal()
{
    // A copy of the row, so the invoice confirmed in the dialog is the one cancelled, wherever the
    // list stands by then.
    const std::optional<ArchiveInvoice> invoice = currentInvoice();
    if (!invoice)
        return;
    if (!core::IslemYetkisi(session(), u"M_EARSIV"_s, u"EARSIV_SIL"_s, core::Notify::Show))
        return;
    // The cancellation itself goes by number and date, yet a row without EFATUUID stops here,
    // before the question and the service session.
    if (invoice->fisno < 1 || invoice->packageId.trimmed().isEmpty()) {
        core::UyariGoster(messages::MissingInformation);
        return;
    }
    if (core::MesajGoster(messages::CancelQuestion, messages::CancelCaption, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    const std::optional<services::ArchiveSession> archive = openArchive(session());
    if (!archive)
        return;
    // A false result and a UserError get different messages; only the latter carries a reason. The
    // list is not read again here, so the cancellation's event shows at the next listing.
    try {
        core::UyariGoster(cancelArchiveInvoice(session(), *archive, *invoice) ? messages::Cancelled
                                                                              : messages::NotCancelled);
    } catch (const platform::UserError &e) {
        core::UyariGoster(messages::CancelFailed + e.text());
    }
}

void TfEAGiden::FaturaPdfIndir()
{
    const std::optional<ArchiveInvoice> invoice = currentInvoice();
    if (!invoice)
        return;
    const std::optional<services::ArchiveSession> archive = openArchive(session());
    if (!archive)
        return;
    // Declared outside the try so that the outcome is handled after the wait cursor has gone.
    PdfCopy copy;
    try {
        framework::WaitCursor busy;
        // Caught just below, so the user reads DownloadFailed followed by NoDownloadFolder.
        if (m_downloadFolder.trimmed().isEmpty())
            throw platform::UserError(messages::NoDownloadFolder);
        copy = downloadArchivePdf(*archive, *invoice, m_downloadFolder.trimmed());
    } catch (const platform::UserError &e) {
        core::UyariGoster(messages::DownloadFailed + e.text());
        return;
    }
    switch (copy.outcome) {
    case PdfCopy::Outcome::Written:
        // DosyaAc gets folder and name apart: D:/pdf/12.pdf is passed as D:/pdf and 12.pdf.
        framework::DosyaAc(QFileInfo(copy.path).path(), QFileInfo(copy.path).fileName());
        break;
    case PdfCopy::Outcome::NotReady:
        core::UyariGoster(messages::CopyNotReady);
        break;
    case PdfCopy::Outcome::NoPdf:
        core::UyariGoster(messages::NoPdfInCopy);
        break;
    }
}

ArchiveListOpening ArchiveListOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(ArchiveListOpening{.cXMLPathG = a.text(u"cXMLPathG"_s),
                                        .cXMLPathS = a.text(u"cXMLPathS"_s),
                                        .cXMLPathT = a.text(u"cXMLPathT"_s)});
}

TfEAGiden *EAGidenAc(core::Session &session, const ArchiveListOpening &opening)
{
    // Only cXMLPathG reaches the form; the two send folders stay in `opening`.
    auto *form = new TfEAGiden(session, opening.cXMLPathG);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::edocuments

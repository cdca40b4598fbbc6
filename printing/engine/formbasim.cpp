/*
 * Prints one document from start to end: it settles the destination, loads the design, gathers the
 * datasets, has FormComposer fill the page and delivers the composed page. The destination letter
 * steers everything after it: E shows a preview, M mails, Y goes to a printer and S returns the
 * lines as message text. The engine's own datasets are locals of FormBasim that the document data
 * merely points to, so they have to outlive the composing.
 */
#include "printing/engine/formbasim.h"

#include "core/messages/messageservice.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/locatedrow.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/designs/designstore.h"
#include "printing/dialogs/tfekryaz.h"
#include "printing/dialogs/tffbasadrsor.h"
#include "printing/dialogs/tfprintsor.h"
#include "printing/engine/addressbuffer.h"
#include "printing/engine/formcomposer.h"
#include "printing/engine/pagemail.h"
#include "printing/page/rawpage.h"
#include "printing/page/tformyazici.h"
#include "printing/printingmessages.h"
#include "printing/printingparameters.h"
#include "printing/printingsettings.h"
#include "printing/routes/rawprinter.h"
#include "printing/routes/systemprinter.h"


namespace vexa::printing {

using platform::Dataset;

namespace {

// Only these two codes get the kartAdr dataset and the question about the address.
bool printsAddress(const QString &code)
{
    return code.compare(QLatin1String("F_FAT1"), Qt::CaseInsensitive) == 0
           || code.compare(QLatin1String("F_IRS1"), Qt::CaseInsensitive) == 0;
}

/// The address of an invoice or waybill, changed for this print when the
/// firm lets the user do so and the user wants to.
void askAddress(core::Session &session, platform::MemoryDataset &buffer, const FormBasimRequest &r)
{
    // Filled before the setting is read, because the design prints from this buffer whether or not
    // the user is asked.
    openAddressBuffer(session, buffer, r.LocateDataSet);
    if (!parameters::AddressAskedOnPrint.read(session))
        return;
    if (core::MesajGoster(messages::AskAddressChange, QStringLiteral("Uyarı"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    Tffbasadrsor dialog(session, buffer, r.sender);
    if (dialog.exec() == QDialog::Accepted) {
        // Posting fixes the user's changes; the edit after it puts the buffer back in the state
        // openAddressBuffer left it in. Cancelling instead returns to the address copied from the
        // account.
        buffer.post();
        buffer.edit();
    } else {
        buffer.cancel();
    }
}

void setUpPage(TFormYazici &page, const FormDesignMaster &m, const FormBasimRequest &r,
               const QString &destination)
{
    page.FKarakterBoyu = m.YCINS;
    page.FSayfaBoyu = m.XHEIGHT;
    // The printer's settings, and the page length the caller may ask for, apply to Y alone. With
    // an XHEIGHT of 66 and an nSayfaBoyu of 33 the printer gets 33 lines a page and the preview
    // keeps 66.
    if (destination != QLatin1String("Y"))
        return;
    if (r.nSayfaBoyu != 0)
        page.FSayfaBoyu = r.nSayfaBoyu;
    page.FSatirAra = m.YAZSATIRARA;
    page.FYaziciAdi = m.YAZPRNNAME.trimmed();
    page.FFontName = m.YAZFONTNAME;
    page.FFontSize = m.YAZFONTSIZE;
    page.FKagitBoyut = m.KAGITBOYUT;
    page.FKagitKaynak = m.KAGITKAYNAK;
}

/// An SMS text: the page's lines, trimmed as one text, without empty lines.
QStringList smsLines(const TFormYazici &page)
{
    // Trimming the joined text removes the blank lines at both ends and the indent of the first
    // line, while later lines keep theirs. A blank page ends as an empty list.
    QStringList lines = page.EkranaGonder(TrimRight::Yes).join(QStringLiteral("\r\n")).trimmed().split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

} // namespace

// Returns lines for destination S alone; an empty list otherwise says nothing about whether the
// print took place.
QStringList FormBasim(core::Session &session, const FormBasimRequest &r)
{
    if (r.DSetMaster && r.DSetMaster->hasUnsavedRecord()) {
        core::UyariGoster(messages::SaveFirst);
        return {};
    }
    QString destination = r.cDokum.trimmed().toUpper();
    // Remembered before the dialog fills `destination`: the question whether the printer is ready
    // and the closing message are for a user who chose here, not for a caller that named the
    // destination.
    const bool chosen = destination.isEmpty();
    if (chosen) {
        Tfprintsor choice(session, r.sender);
        choice.exec();
        destination = choice.FDokum;
        if (destination.isEmpty())
            return {};
        if (destination == QLatin1String("Y")
            && core::MesajGoster(messages::PrinterReady, QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
                   != core::mesajSonucu::Evet)
            return {};
    }

    // Has to come before askAddress, which copies the address from the same dataset and needs it
    // on the record of the key.
    const platform::LocatedRow located(r.LocateDataSet, r.LocateKeyField, r.LocateKeyValue);
    const FormDesign design = DesignStore(session).formDesign(r.cRKodu, r.cRapNo.trimmed());

    DocumentData data;
    data.code = r.cRKodu;
    data.detail = r.DSetDetail;
    data.master = r.DSetMaster;
    data.sender = r.datasets;
    platform::MemoryDataset kartAdr;
    if (printsAddress(r.cRKodu)) {
        askAddress(session, kartAdr, r);
        data.own << NamedDataset{QStringLiteral("kartAdr"), &kartAdr};
    }
    platform::QueryDataset servis(session.DBConn);
    servis.setSql(QStringLiteral("SELECT * FROM SERVIS"));
    servis.open();
    data.own << NamedDataset{QStringLiteral("servis"), &servis};

    TFormYazici page;
    setUpPage(page, design.master, r, destination);
    FormComposer composer(session, design, data);
    QStringList result;
    const PagePrompt prompt = destination == QLatin1String("S") ? PagePrompt::Skip : PagePrompt::Ask;
    composer.compose(page, prompt, [&](const TFormYazici &composed) {
        if (destination == QLatin1String("E")) {
            Tfekryaz preview(session, r.sender);
            preview.setLines(composed.EkranaGonder(TrimRight::No));
            preview.setWindowState(Qt::WindowMaximized);
            preview.exec();
        } else if (destination == QLatin1String("M")) {
            mailPage(session, composed.EkranaGonder(TrimRight::Yes));
        } else if (destination == QLatin1String("Y")) {
            // W prints through the system's printer; any other type sends raw bytes, to the
            // design's printer or, when it names none, to the one set for the installation.
            if (design.master.YAZTIP.trimmed() == QLatin1String("W"))
                printOnSystemPrinter(composed);
            else
                sendRaw(rawPageBytes(composed),
                        composed.FYaziciAdi.isEmpty()
                            ? session.installation().value(settings::RawPrinter).toString().trimmed()
                            : composed.FYaziciAdi);
        } else if (destination == QLatin1String("S")) {
            result = smsLines(composed);
        }
    });
    if (destination == QLatin1String("Y") && chosen)
        core::UyariGoster(messages::PrintFinished);
    return result;
}

} // namespace vexa::printing

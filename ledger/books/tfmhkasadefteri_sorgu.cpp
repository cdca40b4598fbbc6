/*
 * Asks for a cash account and a period and shows the cash book in a preview. The constructor adds
 * its own fields to those of the base form; listing checks the account, reads the book and passes
 * its pages on.
 */
#include "ledger/books/tfmhkasadefteri_sorgu.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/cashbook.h"
#include "ledger/books/cashbookpages.h"
#include "ledger/ledgerparameters.h"
#include "platform/db/civiltime.h"

#include <QCheckBox>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

TfmhKasaDefteri_Sorgu::TfmhKasaDefteri_Sorgu(core::Session &session, QWidget *parent)
    : BookQueryForm(session, "fmhKasaDefteri_Sorgu", u"Kasa Defteri"_s, parent)
{
    edHesapKodu = framework::codeLookupEdit(session, this, "edHesapKodu", u"MHHESAPPLAN"_s, u"HESAPKODU"_s);
    // Cuts the configured code to its first three characters, so "100.01" is offered as "100";
    // trimming first keeps leading blanks from using up those places.
    edHesapKodu->setText(parameters::CashAccount.read(session).trimmed().left(3));
    addRow(u"Hesap Kodu"_s, edHesapKodu);
    chkSayfa = new QCheckBox(u"Her gün ayrı sayfadan başlasın"_s, this);
    chkSayfa->setObjectName(u"chkSayfa"_s);
    addRow(chkSayfa);
}

void TfmhKasaDefteri_Sorgu::btnListeClick()
{
    const QString account = edHesapKodu->text().trimmed();
    // Checked before the read, so a refused account costs no book query and opens no preview.
    if (const std::optional<QString> refusal = cashBookRefusal(session(), account)) {
        core::UyariGoster(*refusal);
        return;
    }
    const CashBook book = readCashBook(session().DBConn, account, dtTarih1->date(), dtTarih2->date());
    framework::showReportPreview(cashBookPages(book, chkSayfa->isChecked(), platform::civilNow()),
                                 framework::PreviewMode::NonModal);
}

void TfmhKasaDefteri_Sorgu::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys, main and keypad, start the listing. Handled keys return here and do not
    // reach the base form.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        framework::runControlEvent([this] { btnListeClick(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    BookQueryForm::keyPressEvent(event);
}

TfmhKasaDefteri_Sorgu *mhKasaDefteri_SorguAc(core::Session &session)
{
    auto *form = new TfmhKasaDefteri_Sorgu(session);
    framework::openChildWindow(form);
    return form;
}

} // namespace vexa::ledger

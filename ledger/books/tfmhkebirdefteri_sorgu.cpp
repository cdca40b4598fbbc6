/*
 * Asks for a period and a page-break choice and shows the general ledger for them in a report
 * preview. The opener creates the form and shows it as a child window. A run reads the book for
 * the two dates first and then lays it out, so the preview receives finished pages.
 */
#include "ledger/books/tfmhkebirdefteri_sorgu.h"

#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/generalledgerbook.h"
#include "ledger/books/generalledgerbookpages.h"
#include "platform/db/civiltime.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

TfmhKebirDefteri_Sorgu::TfmhKebirDefteri_Sorgu(core::Session &session, QWidget *parent)
    : BookQueryForm(session, "fmhKebirDefteri_Sorgu", u"Defter-i Kebir"_s, parent)
{
    chkSayfa = new QCheckBox(u"Her hesap ayrı sayfadan başlasın"_s, this);
    chkSayfa->setObjectName(u"chkSayfa"_s);
    addRow(chkSayfa);
}

void TfmhKebirDefteri_Sorgu::btnListeClick()
{
    // The book is read anew at each run; the check box affects only the page layout, not what is
    // read.
    const GeneralLedgerBook book = readGeneralLedgerBook(session().DBConn, dtTarih1->date(), dtTarih2->date());
    framework::showReportPreview(generalLedgerBookPages(book, chkSayfa->isChecked(), platform::civilNow()),
                                 framework::PreviewMode::NonModal);
}

TfmhKebirDefteri_Sorgu *mhKebirDefteri_SorguAc(core::Session &session)
{
    auto *form = new TfmhKebirDefteri_Sorgu(session);
    framework::openChildWindow(form);
    return form;
}

} // namespace vexa::ledger

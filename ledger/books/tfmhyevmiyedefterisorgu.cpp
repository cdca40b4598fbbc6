/*
 * Collects the options of the journal and shows the printed journal in a preview. The constructor
 * builds the controls, the opener shows the window and then calls mastershow for the defaults, and
 * options turns the controls into a JournalOptions. A click on the list button completes that
 * value with the firm's name and the print time, reads the journal and hands its pages to the
 * preview.
 */
#include "ledger/books/tfmhyevmiyedefterisorgu.h"

#include "core/connection/connection.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/journalbook.h"
#include "ledger/books/journalreport.h"
#include "ledger/books/querycontrols.h"
#include "platform/report/pagemodel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// The entries of the yes/no boxes and the comparisons in options both use these constants. A text
// changed in only one of the two places would make options read a yes as a no.
const QString Evet = u"Evet"_s;
const QString Hayir = u"Hayır"_s;

QComboBox *yesNo(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems({Evet, Hayir});
    return box;
}

} // namespace

TfmhYevmiyeDefteri_Sorgu::TfmhYevmiyeDefteri_Sorgu(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
{
    QVBoxLayout *layout = queryWindowLayout(this, u"fmhYevmiyeDefteri_Sorgu"_s, u"Yevmiye Defteri"_s, QSize(460, 300));
    // The lambda runs only on a click, when the fields created further down already exist.
    const QueryToolBar bar =
        addQueryToolBar(this, layout, session, "btnListe", u"Liste"_s, 10, QSize(90, 47), [this] { btnListeClick(); });
    ToolBar1 = bar.bar;
    btnListe = bar.run;
    btnCikis = bar.exit;

    auto *grid = new QGridLayout;
    grid->setContentsMargins(12, 12, 12, 12);
    const DateRangeEdits dates = newDateRange(this, u"edTarih1"_s, u"edTarih2"_s);
    edTarih1 = dates.from;
    edTarih2 = dates.to;
    cbUstHesap = yesNo(this, "cbUstHesap");
    cbFisNo = yesNo(this, "cbFisNo");
    cbTarih = yesNo(this, "cbTarih");
    edSayfa = new QSpinBox(this);
    edSayfa->setObjectName(u"edSayfa"_s);
    // A QSpinBox goes from 0 to 99 by default and would cut a start page of 120 down to 99.
    edSayfa->setRange(-999999, 999999);
    const int rows = framework::addConditionRows(*grid, this,
                                                 {{"Tarih", edTarih1, edTarih2},
                                                  {"Üst hesap basılacak mı?", cbUstHesap},
                                                  {"Fiş No basılacak mı?", cbFisNo},
                                                  {"Tarih basılacak mı?", cbTarih},
                                                  {"Hangi Sayfadan Başlayacak?", edSayfa}});
    // The count of rows returned serves as the index of the row below the last one, which takes
    // the spare height.
    grid->setRowStretch(rows, 1);
    // The fields keep their widths; what the tab has more stays free.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid, 1);
}

void TfmhYevmiyeDefteri_Sorgu::mastershow()
{
    showWorkingYear({edTarih1, edTarih2}, session());
    cbUstHesap->setCurrentText(Evet);
    cbFisNo->setCurrentText(Hayir);
    cbTarih->setCurrentText(Evet);
    edSayfa->setValue(1);
}

JournalOptions TfmhYevmiyeDefteri_Sorgu::options() const
{
    // The firm's name and the print time are not filled in here, since no control holds them;
    // btnListeClick adds both before the journal is read.
    JournalOptions o;
    o.from = edTarih1->date();
    o.to = edTarih2->date();
    o.mainAccounts = cbUstHesap->currentText() == Evet;
    o.documentNumbers = cbFisNo->currentText() == Evet;
    o.printTime = cbTarih->currentText() == Evet;
    o.firstPage = edSayfa->value();
    return o;
}

void TfmhYevmiyeDefteri_Sorgu::btnListeClick()
{
    JournalOptions o = options();
    o.firm = core::ServisAlanOku(session(), u"FIRMAADI"_s).trimmed();
    o.printedAt = session().DBConn.serverNow();
    framework::showReportPreview(journalPages(readJournal(session().DBConn, o)), framework::PreviewMode::NonModal, this);
}

TfmhYevmiyeDefteri_Sorgu *mhYevmiyeDefteri_SorguAc(core::Session &session)
{
    auto *form = new TfmhYevmiyeDefteri_Sorgu(session);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::ledger

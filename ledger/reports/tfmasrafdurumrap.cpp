/*
 * Lets the user choose a cost centre range, dates and two switches, and shows the cost centre
 * status report in a preview. The constructor builds the controls, options() turns them into a
 * CostCentreStatusOptions, and tbListeClick() passes that through the query and the page builder
 * to the preview. Enter and Escape trigger the same actions as the toolbar.
 */
#include "ledger/reports/tfmasrafdurumrap.h"

#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/querycontrols.h"
#include "ledger/reports/costcentrestatus.h"
#include "ledger/reports/costcentrestatusreport.h"
#include "platform/db/civiltime.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

TfMasrafDurumRap::TfMasrafDurumRap(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
{
    setObjectName(u"fMasrafDurumRap"_s);
    setWindowTitle(u"Masraf Merkezi Durum Raporu"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QueryToolBar bar = addQueryToolBar(this, layout, session, "tbListe", u"Liste"_s, 10, QSize(75, 47),
                                             [this] { tbListeClick(); }, "tbCikis");
    ToolBar1 = bar.bar;
    tbListe = bar.run;
    tbCikis = bar.exit;

    edHes1 = framework::codeLookupEdit(session, this, "edHes1", u"MHMASRAF"_s, u"MASMERKOD"_s);
    edHes2 = framework::codeLookupEdit(session, this, "edHes2", u"MHMASRAF"_s, u"MASMERKOD"_s);
    const DateRangeEdits dates = newDateRange(this, u"dtTarih1"_s, u"dtTarih2"_s);
    showWorkingYear(dates, session);
    dtTarih1 = dates.from;
    dtTarih2 = dates.to;
    cbDetay = new QCheckBox(u"Detay Rapor"_s, this);
    cbDetay->setObjectName(u"cbDetay"_s);
    // Both boxes start checked, matching the defaults in CostCentreStatusOptions.
    cbDetay->setChecked(true);
    cbOzel = new QCheckBox(u"Özel Fişler Görünsün"_s, this);
    cbOzel->setObjectName(u"cbOzel"_s);
    cbOzel->setChecked(true);

    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 12);
    // The row layout is created without a parent; adding it to the form layout gives it an owner.
    // The stretch keeps both edits at the left.
    const auto pair = [](QWidget *a, QWidget *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        row->addStretch();
        return row;
    };
    form->addRow(u"Masraf Kodu"_s, pair(edHes1, edHes2));
    form->addRow(u"Tarih"_s, pair(dtTarih1, dtTarih2));
    form->addRow(QString(), cbDetay);
    form->addRow(QString(), cbOzel);
    layout->addLayout(form);
    layout->addStretch();
    framework::paintInContentColour(session, *this);
}

// A code field left blank or holding only spaces becomes an empty bound, which leaves that side of
// the range open. The second date is carried to 23:59:59.999, so vouchers of any time on that day
// are included.
CostCentreStatusOptions TfMasrafDurumRap::options() const
{
    return {.fromCode = edHes1->text().trimmed(),
            .toCode = edHes2->text().trimmed(),
            .from = platform::civilDateTime(dtTarih1->date()),
            .to = platform::civilDateTime(dtTarih2->date(), QTime(23, 59, 59, 999)),
            .detail = cbDetay->isChecked(),
            .specialVouchers = cbOzel->isChecked()};
}

void TfMasrafDurumRap::tbListeClick()
{
    // The controls are read once, so the query and the page layout work with the same `detail`
    // value.
    const CostCentreStatusOptions o = options();
    framework::showReportPreview(costCentreStatusPages(costCentreStatus(session().DBConn, o), o.detail, platform::civilNow()),
                                 framework::PreviewMode::Modal, this);
}

// Key presses that the focused control does not accept arrive here. Both Enter keys, main and
// keypad, run the report; a handled key returns early so that the base form does not act on it as
// well.
void TfMasrafDurumRap::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        tbCikis->trigger();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tbListe->trigger();
        return;
    }
    TfBaseForm::keyPressEvent(event);
}

// The form is built without passing a parent and then handed to openChildWindow; the caller gets a
// pointer to the form already opened.
TfMasrafDurumRap *mhMasrafDurumRapAc(core::Session &session)
{
    auto *form = new TfMasrafDurumRap(session);
    framework::openChildWindow(form);
    return form;
}

} // namespace vexa::ledger

/*
 * Collects the conditions for one cost centre's statement and turns them into a printed preview.
 * The constructor creates the fields and wires the buttons, range() reads the fields into one
 * value, and btnTamamClick() passes that value first to the query and then to the page builder.
 * The cost centre is fixed at construction, so no field is offered for it.
 */
#include "ledger/reports/tfmasrafekstresi.h"

#include "core/connection/connection.h"
#include "core/session/session.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/tadateedit.h"
#include "ledger/books/querycontrols.h"
#include "ledger/reports/costcentrestatement.h"
#include "ledger/reports/costcentrestatementreport.h"
#include "platform/db/civiltime.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

TfMasrafEkstresi::TfMasrafEkstresi(core::Session &session, const QString &costCentre, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_costCentre(costCentre.trimmed())
{
    setObjectName(u"fMasrafEkstresi"_s);
    setWindowTitle(u"Masraf Merkezi Ekstresi"_s);
    const DateRangeEdits dates = newDateRange(this, u"dtTarih1"_s, u"dtTarih2"_s);
    showWorkingYear(dates, session);
    dtTarih1 = dates.from;
    dtTarih2 = dates.to;
    edFromKod = framework::codeLookupEdit(session, this, "edFromKod", u"MHHESAPPLAN"_s, u"HESAPKODU"_s);
    edToKod = framework::codeLookupEdit(session, this, "edToKod", u"MHHESAPPLAN"_s, u"HESAPKODU"_s);
    cbOzel = new QCheckBox(u"Özel Fişler Görünsün"_s, this);
    cbOzel->setObjectName(u"cbOzel"_s);

    auto *form = new QFormLayout(this);
    // The row layout is created without a parent because addRow() takes it over; the two edits
    // remain children of the dialog.
    const auto pair = [](QWidget *a, QWidget *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        return row;
    };
    form->addRow(u"Tarih"_s, pair(dtTarih1, dtTarih2));
    form->addRow(u"Hesap Kodu"_s, pair(edFromKod, edToKod));
    form->addRow(QString(), cbOzel);
    btnTamam = new QPushButton(u"Tamam"_s, this);
    btnTamam->setObjectName(u"btnTamam"_s);
    btnTamam->setDefault(true);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnCikis);
    form->addRow(buttons);
    connect(btnTamam, &QPushButton::clicked, this, [this] { btnTamamClick(); });
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

// Codes are trimmed, and the last day runs to its final millisecond: 1 to 31 March ends at 31
// March 23:59:59.999, so entries timed late on the 31st still fall inside.
CostCentreStatementRange TfMasrafEkstresi::range() const
{
    return {.code = m_costCentre,
            .from = platform::civilDateTime(dtTarih1->date()),
            .to = platform::civilDateTime(dtTarih2->date(), QTime(23, 59, 59, 999)),
            .accountFrom = edFromKod->text().trimmed(),
            .accountTo = edToKod->text().trimmed(),
            .specialVouchers = cbOzel->isChecked()};
}

void TfMasrafEkstresi::btnTamamClick()
{
    // The fields are read once, so the rows queried and the range handed to the pages cannot
    // differ. The dialog is not closed here, which leaves it open for another range after the
    // preview.
    const CostCentreStatementRange r = range();
    framework::showReportPreview(costCentreStatementPages(costCentreStatement(m_session.DBConn, r), r,
                                                          core::ServisAlanOku(m_session, u"FIRMAADI"_s).trimmed(),
                                                          platform::civilNow()),
                                 framework::PreviewMode::Modal, this);
}

} // namespace vexa::ledger

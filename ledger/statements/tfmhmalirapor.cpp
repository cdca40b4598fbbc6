/*
 * Collects the parameters of a financial statement, runs it and shows the result in a preview. One
 * window class serves the three kinds; the form description looked up from the kind decides the
 * caption, the template filter and whether a past period can be chosen. The fields are turned into
 * a StatementRequest only when the statement is run, so each run uses what they hold at that
 * moment.
 */
#include "ledger/statements/tfmhmalirapor.h"

#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "ledger/books/querycontrols.h"
#include "ledger/statements/statementreport.h"
#include "ledger/statements/statementrun.h"
#include "ledger/statements/tfmhmalitablolistesi.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

namespace {

// Shows month and year only, but the value remains a full date whose day is not visible.
QDateEdit *monthEdit(QWidget *parent, const QString &name, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"MM.yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

// Reads the number in the user's locale, ignoring surrounding blanks. "12" gives 12; an empty or
// non-numeric text gives 0.
double keyOf(const QString &text)
{
    bool ok = false;
    const double key = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? key : 0;
}

} // namespace

// m_form is a reference, so the description returned for the kind must outlive the window.
TfmhMaliRapor::TfmhMaliRapor(core::Session &session, const QString &kind, QWidget *parent)
    : TfBaseForm(session, parent)
    , m_form(statementForm(kind))
{
    setObjectName(u"fmhMaliRapor"_s + kind);
    setWindowTitle(m_form.caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QueryToolBar bar = addQueryToolBar(this, layout, session, "tbListe", u"Liste"_s, 10, QSize(75, 47),
                                             [this] { tbListeClick(); }, "tbCikis");
    ToolBar1 = bar.bar;
    tbListe = bar.run;
    tbCikis = bar.exit;
    tbRaporTanim = new QAction(u"Rapor Tanımları"_s, this);
    tbRaporTanim->setObjectName(u"tbRaporTanim"_s);
    ToolBar1->insertAction(tbCikis, tbRaporTanim);
    connect(tbRaporTanim, &QAction::triggered, this, [this] { tbRaporTanimClick(); });

    // The list offers only templates of this kind; for "BL" the filter reads FISTURU='BL'.
    edRaporKodu = framework::codeLookupEdit(session, this, "edRaporKodu", u"MHMALIM"_s, u"FISNO"_s,
                                            u"FISTURU='%1'"_s.arg(m_form.kind));
    const QVariant lowest = session.DBConn.scalar(u"SELECT MIN(FISNO) FROM MHMALIM WHERE FISTURU = :FISTURU"_s,
                                                  {{u"FISTURU"_s, m_form.kind}});
    // MIN over no templates is null, and the field then stays empty. The key is shown as an
    // integer because a double of 1234567 would be formatted as 1.23457e+06, losing digits.
    if (!lowest.isNull())
        edRaporKodu->setText(QString::number(lowest.toLongLong()));
    const int year = session.Bugun.year();
    // The defaults are January and December of the session's year, each as the first day of its
    // month.
    dtTarih1 = monthEdit(this, u"dtTarih1"_s, QDate(year, 1, 1));
    dtTarih2 = monthEdit(this, u"dtTarih2"_s, QDate(year, 12, 1));
    edSeviye = new QSpinBox(this);
    edSeviye->setObjectName(u"edSeviye"_s);
    edSeviye->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edSeviye->setRange(0, 99);
    edSeviye->setValue(2);

    auto *fields = new QFormLayout;
    fields->setContentsMargins(12, 12, 12, 12);
    auto *months = new QHBoxLayout;
    months->addWidget(dtTarih1);
    months->addWidget(dtTarih2);
    months->addStretch();
    fields->addRow(u"Rapor Kodu"_s, edRaporKodu);
    fields->addRow(u"Tarih"_s, months);
    fields->addRow(u"Rapor Seviyesi"_s, edSeviye);
    // Only forms with a past period get this field; otherwise its pointer stays null, which
    // request() tests.
    if (m_form.pastPeriod) {
        edOncekiDonem = framework::codeLookupEdit(session, this, "edOncekiDonem", u"MHGECMISM"_s, u"FISNO"_s);
        fields->addRow(u"Önceki Dönem"_s, edOncekiDonem);
    }
    layout->addLayout(fields);
    layout->addStretch();
    framework::paintInContentColour(session, *this);
}

StatementRequest TfmhMaliRapor::request() const
{
    StatementRequest r;
    r.kind = m_form.kind;
    r.kindChecked = m_form.kindChecked;
    r.fisNo = keyOf(edRaporKodu->text());
    r.from = dtTarih1->date();
    r.to = dtTarih2->date();
    r.level = edSeviye->value();
    // Without the field, pastPeriod keeps the default of StatementRequest.
    if (edOncekiDonem)
        r.pastPeriod = keyOf(edOncekiDonem->text());
    return r;
}

void TfmhMaliRapor::tbListeClick()
{
    StatementRun run;
    runStatement(session().DBConn, request(), run);
    // The preview is not modal, so the window stays usable and another statement can be run beside
    // it. The pages are given the time of this click.
    framework::showReportPreview(statementPages(m_form, run, platform::civilNow()), framework::PreviewMode::NonModal, this);
}

void TfmhMaliRapor::tbRaporTanimClick()
{
    mhMalitabloListesiAc(session(), m_form.kind);
}

// Gets the keys that the focused field did not use up. Both shortcuts trigger the toolbar actions
// instead of calling the handlers, so a disabled action also blocks its key.
void TfmhMaliRapor::keyPressEvent(QKeyEvent *event)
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

TfmhMaliRapor *mhMaliRaporAc(core::Session &session, const QString &kind)
{
    // Each call creates a new window; one already open for the same kind is not looked for.
    auto *form = new TfmhMaliRapor(session, kind);
    framework::openChildWindow(form);
    return form;
}

TfmhMaliRapor *mhMaliBilancoAc(core::Session &session)
{
    return mhMaliRaporAc(session, u"BL"_s);
}

TfmhMaliRapor *mhMaliGelirAc(core::Session &session)
{
    return mhMaliRaporAc(session, u"GL"_s);
}

TfmhMaliRapor *mhMaliSatMalAc(core::Session &session)
{
    return mhMaliRaporAc(session, u"SM"_s);
}

} // namespace vexa::ledger::statements

/*
 * Collects conditions and ticked slip kinds, runs the movement analysis and passes its rows to a
 * pivot window. The constructor puts the check list beside the base window's conditions,
 * MasterShow fills it from the database, and options() reads both back. SorguAc warns and stops
 * when no kind is ticked; otherwise the query it opens is the pivot's data, described by
 * movementAnalysisColumns(). The check list is empty until MasterShow has run, so a listing before
 * that ends in the warning.
 */
#include "stock/analysis/tfstokanalizsor.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "printing/pivot/tfcubeanaliz2.h"
#include "stock/analysis/movementanalysis.h"
#include "stock/stockconditions.h"
#include "stock/stockmessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

// There is no page control and no list page, because the result appears in the pivot window.
const framework::ListReportDeclaration Window{
    .name = "fstokAnalizSor",
    .query = "STOKANALIZSOR",
    .pageControl = nullptr,
    .listPage = nullptr,
    .buttons = {ListReportButton::list("ToolButton3"), {}, ListReportButton::exit("ToolButton4", "Çıkış")},
};

} // namespace

TfstokAnalizSor::TfstokAnalizSor(core::Session &session, QWidget *parent)
    : ListReportWindow(session, Window, parent)
{
    // The cast is unchecked: the base window has to lay out its query page with a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(queryPage().layout());
    const int column = grid->columnCount();
    grid->addWidget(new QLabel(u"Fiş Türü"_s, &queryPage()), 0, column);
    m_kinds = new QListWidget(&queryPage());
    m_kinds->setObjectName(u"chklstIslah"_s);
    m_kinds->setMinimumWidth(180);
    // The list spans the rows below its label: 5 of 6 rows. With a single row the span would be 0,
    // so it is held at 1 or more.
    grid->addWidget(m_kinds, 1, column, std::max(grid->rowCount() - 1, 1), 1);
}

TfstokAnalizSor::~TfstokAnalizSor() = default;

void TfstokAnalizSor::MasterShow()
{
    FormShow();
    // Cleared first, so that a second call does not list the kinds twice.
    m_kinds->clear();
    for (const QString &kind : movementKinds(session().DBConn)) {
        // The list passed as parent takes the item in and owns it.
        auto *item = new QListWidgetItem(kind, m_kinds);
        // Setting a state, even Unchecked, is what gives the item its check box.
        item->setCheckState(kind == u"Alış"_s || kind == u"Satış"_s ? Qt::Checked : Qt::Unchecked);
    }
}

QListWidget &TfstokAnalizSor::chklstIslah() const
{
    return *m_kinds;
}

MovementAnalysisOptions TfstokAnalizSor::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    MovementAnalysisOptions o;
    for (int i = 0; i < m_kinds->count(); ++i)
        if (m_kinds->item(i)->checkState() == Qt::Checked)
            o.kinds << m_kinds->item(i)->text();
    readStockConditions(page, o);
    o.lineCodeFrom = text("Edit11");
    o.lineCodeTo = text("Edit12");
    o.groupFrom = text("Edit9");
    o.groupTo = text("Edit1");
    o.addressFrom = text("edcSevkYer1");
    o.addressTo = text("edcSevkYer2");
    o.cardType = text("Edit10");
    o.currency = text("edtDovKod");
    o.accountFrom = text("edcKod1");
    o.accountTo = text("edcKod2");
    o.accountCode1 = text("edcOKod1");
    o.accountCode2 = text("edcOKod2");
    o.accountCode3 = text("edcOKod3");
    return o;
}

void TfstokAnalizSor::SorguAc()
{
    const MovementAnalysisOptions o = options();
    QStringList quoted;
    for (const QString &kind : o.kinds)
        quoted << u'\'' + kind + u'\'';
    // Set before the check below, so a run without ticks leaves it empty. With the two default
    // ticks it reads 'Alış','Satış'.
    cFisturu = quoted.join(u',');
    if (o.kinds.isEmpty()) {
        core::UyariGoster(messages::ChooseSlipKind);
        throw platform::Abort();
    }
    const framework::SqlStatement statement = movementAnalysisStatement(o);
    openQuery(statement.sql, statement.params);
    QStringList names, captions;
    QList<int> areas, summaries;
    // The four lists run in parallel: the same index in each describes one pivot column, so an
    // entry has to be added to all of them.
    for (const MovementAnalysisColumn &c : movementAnalysisColumns()) {
        names << QLatin1String(c.name);
        captions << QString::fromUtf8(c.caption);
        areas << c.area;
        summaries << c.summary;
    }
    printing::pivot::cubeAnaliz2Ac(session(), query(), windowTitle(), names, captions, areas, summaries);
}

TfstokAnalizSor *stokAnalizSorAc(core::Session &session)
{
    auto *form = new TfstokAnalizSor(session);
    framework::openChildWindow(form);
    form->MasterShow();
    return form;
}

} // namespace vexa::stock

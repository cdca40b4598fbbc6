/*
 * Lays out a query window: a toolbar, then a grid of option rows with a stretch beneath that keeps
 * them at the top. The date row is made here and filled from the session's working year. A derived
 * form supplies btnListeClick, which the toolbar calls, and adds its own options through addRow.
 */
#include "ledger/books/bookqueryform.h"

#include "framework/widgets/tadateedit.h"
#include "ledger/books/querycontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

BookQueryForm::BookQueryForm(core::Session &session, const char *name, const QString &caption, QWidget *parent)
    : TfBaseForm(session, parent)
{
    QVBoxLayout *layout = queryWindowLayout(this, QString::fromLatin1(name), caption, QSize(520, 260));
    const QueryToolBar bar =
        addQueryToolBar(this, layout, session, "btnListe", u"Liste"_s, 10, QSize(96, 47), [this] { btnListeClick(); });
    ToolBar1 = bar.bar;
    btnListe = bar.run;
    btnCikis = bar.exit;

    m_options = new QGridLayout;
    m_options->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(m_options);
    layout->addStretch(1);
    const DateRangeEdits dates = newDateRange(this, u"dtTarih1"_s, u"dtTarih2"_s);
    showWorkingYear(dates, session);
    dtTarih1 = dates.from;
    dtTarih2 = dates.to;
    auto *range = new QWidget(this);
    auto *days = new QHBoxLayout(range);
    days->setContentsMargins(0, 0, 0, 0);
    days->addWidget(dtTarih1);
    days->addWidget(dtTarih2);
    days->addStretch(1);
    addRow(u"Tarih"_s, range);
}

void BookQueryForm::addRow(const QString &caption, QWidget *field)
{
    // An empty QGridLayout already reports one row, so the first option lands in row 1 and row 0
    // stays empty; later ones follow at 2, 3 and so on.
    const int row = m_options->rowCount();
    m_options->addWidget(new QLabel(caption, this), row, 0);
    m_options->addWidget(field, row, 1);
}

void BookQueryForm::addRow(QWidget *field)
{
    m_options->addWidget(field, m_options->rowCount(), 1);
}

} // namespace vexa::ledger

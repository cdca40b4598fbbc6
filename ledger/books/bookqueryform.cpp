#include "ledger/books/bookqueryform.h"

#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

BookQueryForm::BookQueryForm(core::Session &session, const char *name, const QString &caption, QWidget *parent)
    : TfBaseForm(session, parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    btnListe = framework::addFormButton(ToolBar1, session, "btnListe", u"Liste"_s, 10, button);
    btnCikis = framework::addFormButton(ToolBar1, session, "btnCikis", u"Çıkış"_s, 0, button);
    connect(btnListe, &QAction::triggered, this, [this] { framework::runControlEvent([this] { btnListeClick(); }); });
    connect(btnCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    m_options = new QGridLayout;
    m_options->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(m_options);
    layout->addStretch(1);
    const int year = (session.Bugun.isValid() ? session.Bugun : QDate::currentDate()).year();
    dtTarih1 = new framework::TaDateEdit(this);
    dtTarih1->setObjectName(u"dtTarih1"_s);
    dtTarih1->setDate(QDate(year, 1, 1));
    dtTarih2 = new framework::TaDateEdit(this);
    dtTarih2->setObjectName(u"dtTarih2"_s);
    dtTarih2->setDate(QDate(year, 12, 31));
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
    const int row = m_options->rowCount();
    m_options->addWidget(new QLabel(caption, this), row, 0);
    m_options->addWidget(field, row, 1);
}

void BookQueryForm::addRow(QWidget *field)
{
    m_options->addWidget(field, m_options->rowCount(), 1);
}

} // namespace vexa::ledger

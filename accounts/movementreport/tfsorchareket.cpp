#include "accounts/movementreport/tfsorchareket.h"

#include "accounts/codelookupedit.h"
#include "accounts/movementreport/movementreport.h"
#include "accounts/movementreport/movementreportpages.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/report/pagemodel.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::accounts {

Tfsorchareket::Tfsorchareket(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fsorchareket"));
    setWindowTitle(QStringLiteral("Cari Hareket"));
    resize(560, 330);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", QStringLiteral("    &Liste    "), 10, button);
    ToolButton4 = framework::addFormButton(ToolBar1, session, "ToolButton4", QStringLiteral("Çı&kış"), 0, button);
    connect(ToolButton3, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton3Click(); }); });
    connect(ToolButton4, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton4Click(); }); });
    layout->addWidget(ToolBar1);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxTabSheet1 = new QWidget(cxPageControl1);
    cxTabSheet1->setObjectName(QStringLiteral("cxTabSheet1"));
    cxPageControl1->addTab(cxTabSheet1, QStringLiteral("Sorgu "));
    QWidget *page = cxTabSheet1;
    auto *grid = new QGridLayout(page);
    aDateEdit1 = new framework::TaDateEdit(page);
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    aDateEdit2 = new framework::TaDateEdit(page);
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    const QString kart = QStringLiteral("KART");
    const QString okod = QStringLiteral("OKOD");
    Edit1 = codeLookupEdit(session, page, "Edit1", kart, QStringLiteral("KODU"));
    Edit2 = codeLookupEdit(session, page, "Edit2", kart, QStringLiteral("KODU"));
    Edit3 = codeLookupEdit(session, page, "Edit3", okod, okod, QStringLiteral("falan='MOZELKOD1'"));
    Edit4 = codeLookupEdit(session, page, "Edit4", okod, okod, QStringLiteral("falan='MOZELKOD1'"));
    Edit8 = codeLookupEdit(session, page, "Edit8", okod, okod, QStringLiteral("falan='CARIHAR'"));
    Edit9 = codeLookupEdit(session, page, "Edit9", okod, okod, QStringLiteral("falan='CARIHAR'"));
    Edit5 = codeLookupEdit(session, page, "Edit5", okod, okod, QStringLiteral("falan='CKARTGRUP'"));
    Edit6 = codeLookupEdit(session, page, "Edit6", okod, okod, QStringLiteral("falan='CKARTGRUP'"));
    Edit7 = new QLineEdit(page);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setMaximumWidth(40);
    const int row = addConditionRows(*grid, page, {
        {"Tarih", aDateEdit1, aDateEdit2},
        {"Cari Kodu", Edit1, Edit2},
        {"Cari Özel Kod", Edit3, Edit4},
        {"Cari H.Özel Kod", Edit8, Edit9},
        {"Cari Grup Kod", Edit5, Edit6},
        {"İşlem", Edit7, nullptr},
    });
    grid->addWidget(new QLabel(QStringLiteral("[N/F/D]"), page), row - 1, 2);
    grid->setRowStretch(row, 1);
    layout->addWidget(cxPageControl1, 1);
}

Tfsorchareket::~Tfsorchareket() = default;

MovementReportOptions Tfsorchareket::options() const
{
    MovementReportOptions o;
    o.from = aDateEdit1->date();
    o.to = aDateEdit2->date();
    o.codeFrom = Edit1->text();
    o.codeTo = Edit2->text();
    o.cardSpecialFrom = Edit3->text();
    o.cardSpecialTo = Edit4->text();
    o.specialFrom = Edit8->text();
    o.specialTo = Edit9->text();
    o.groupFrom = Edit5->text();
    o.groupTo = Edit6->text();
    o.kind = Edit7->text();
    return o;
}

void Tfsorchareket::ToolButton3Click()
{
    framework::showReportPreview(movementReportPages(runMovementReport(m_session, options())),
                                 framework::PreviewMode::NonModal);
}

void Tfsorchareket::ToolButton4Click()
{
    close();
}

void Tfsorchareket::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        ToolButton4->trigger();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ToolButton3->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tfsorchareket::showEvent(QShowEvent *event)
{
    framework::paintInContentColour(m_session, *this);
    QWidget::showEvent(event);
}

void registerMovementReport(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfsorchareket"), [](core::Session &session) {
        return new Tfsorchareket(session);
    });
}

} // namespace vexa::accounts

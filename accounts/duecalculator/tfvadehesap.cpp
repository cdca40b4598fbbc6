/*
 * Calculates a due date and a delay in days in a small window without database access. Each of the
 * two groups has its own input fields and a read-only result, and a change to an input's text
 * recalculates only that group. FormShow sets the starting dates and has to run after
 * construction; the registered factory does this before handing the form out.
 */
#include "accounts/duecalculator/tfvadehesap.h"

#include "accounts/duecalculator/duedates.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vexa::accounts {

Tfvadehesap::Tfvadehesap(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fvadehesap"));
    setWindowTitle(QStringLiteral("Vade Hesabı"));
    resize(420, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", QStringLiteral("     Çıkış     "), 0,
                                           QSize(96, 47));
    // The click runs inside runControlEvent, and Esc triggers this same action, so both ways of
    // closing take one path.
    connect(ToolButton3, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton3Click(); }); });
    layout->addWidget(ToolBar1);

    auto *panel = new QWidget(this);
    auto *groups = new QVBoxLayout(panel);
    // Adds a titled box to the panel and returns the grid inside it. Widgets created with the
    // panel as parent move into the box when they are added to that grid.
    const auto group = [panel, groups](const QString &title) {
        auto *box = new QGroupBox(title, panel);
        groups->addWidget(box);
        return new QGridLayout(box);
    };
    const auto dateEdit = [panel](const char *name) {
        auto *edit = new framework::TaDateEdit(panel);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    QGridLayout *due = group(QStringLiteral("Vade Hesabı"));
    aCalcEdit1 = new framework::TaCalcEdit(panel);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    aCalcEdit1->setDecimals(0);
    aDateEdit1 = dateEdit("aDateEdit1");
    aDateEdit2 = dateEdit("aDateEdit2");
    // The due date is a result: only code writes it, and its text changes are not connected, so
    // setting it starts no further calculation.
    aDateEdit2->setReadOnly(true);
    due->addWidget(new QLabel(QStringLiteral("Gün"), panel), 0, 0);
    due->addWidget(aCalcEdit1, 0, 1);
    due->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), panel), 1, 0);
    due->addWidget(aDateEdit1, 1, 1);
    due->addWidget(new QLabel(QStringLiteral("Vade Tarihi"), panel), 2, 0);
    due->addWidget(aDateEdit2, 2, 1);
    QGridLayout *delay = group(QStringLiteral("Gecikme Hesabı"));
    aDateEdit3 = dateEdit("aDateEdit3");
    aDateEdit4 = dateEdit("aDateEdit4");
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);
    delay->addWidget(new QLabel(QStringLiteral("1. Tarih"), panel), 0, 0);
    delay->addWidget(aDateEdit3, 0, 1);
    delay->addWidget(new QLabel(QStringLiteral("2. Tarih"), panel), 1, 0);
    delay->addWidget(aDateEdit4, 1, 1);
    delay->addWidget(new QLabel(QStringLiteral("Gün Farkı"), panel), 2, 0);
    delay->addWidget(Edit1, 2, 1);
    // The stretch takes the spare height, keeping both groups together at the top.
    groups->addStretch(1);
    layout->addWidget(panel, 1);

    // The results follow the texts as they are typed; a text that is no
    // date (yet) leaves its result empty.
    connect(aCalcEdit1, &QLineEdit::textChanged, this, &Tfvadehesap::aCalcEdit1Change);
    connect(aDateEdit1, &QLineEdit::textChanged, this, &Tfvadehesap::aCalcEdit1Change);
    // The delay group has its own handler, so typing here leaves the due date alone.
    connect(aDateEdit3, &QLineEdit::textChanged, this, &Tfvadehesap::aDateEdit3Change);
    connect(aDateEdit4, &QLineEdit::textChanged, this, &Tfvadehesap::aDateEdit3Change);
}

void Tfvadehesap::FormShow()
{
    framework::paintInContentColour(m_session, *this);
    aDateEdit1->setDate(m_session.Bugun);
    aDateEdit4->setDate(m_session.Bugun);
    // The results are cleared last, because setting the start date above can already run
    // aCalcEdit1Change through textChanged. With 0 days that would leave the working date standing
    // as the due date.
    aDateEdit2->setDate(QDate());
    Edit1->clear();
}

void Tfvadehesap::aCalcEdit1Change()
{
    // dueDate takes whole days, so the value is rounded to the nearest one; a plain cast would
    // turn 29.9999 into 29. With 30 days and a start of 1 March the due date is 31 March.
    const int days = int(std::lround(aCalcEdit1->value()));
    aDateEdit2->setDate(dueDate(framework::TaDateEdit::readDate(aDateEdit1->text()), days));
}

void Tfvadehesap::aDateEdit3Change()
{
    // The order of the dates sets the sign. With 1 March first and 11 March second the difference
    // is 10, shown as "10,00" if CarDec is 2; an unreadable date on either side clears the field.
    Edit1->setText(delayText(framework::TaDateEdit::readDate(aDateEdit3->text()),
                             framework::TaDateEdit::readDate(aDateEdit4->text()),
                             m_session.slot<core::Formats>().CarDec));
}

void Tfvadehesap::ToolButton3Click()
{
    close();
}

void Tfvadehesap::keyPressEvent(QKeyEvent *event)
{
    // Esc is consumed here and does not reach the base class; other keys are passed on.
    if (event->key() == Qt::Key_Escape) {
        ToolButton3->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void registerDueCalculator(core::Registry &registry)
{
    // The factory creates the form without a parent and returns the bare pointer, so its lifetime
    // is up to the receiver.
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfvadehesap"), [](core::Session &session) {
        auto *form = new Tfvadehesap(session);
        form->FormShow();
        return form;
    });
}

} // namespace vexa::accounts

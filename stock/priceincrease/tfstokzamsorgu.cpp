/*
 * Asks for the rule of a new price increase batch and hands it to the batch form. The conditions
 * page is built from a query design read from the database and is reset when the dialog is shown.
 * Accepting reads the page into a rule, checks it, and only then writes zam and byenikayit in the
 * batch form, so refusing or leaving changes nothing there. The caller goes on with the new batch
 * only when the dialog was accepted.
 */
#include "stock/priceincrease/tfstokzamsorgu.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/screens/conditionpage.h"
#include "framework/screens/querydesign.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "stock/priceincrease/priceincreasemessages.h"
#include "stock/priceincrease/tfstokzam.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString QueryName = u"STOKZAMSORGU"_s;

} // namespace

struct TfStokZamSorgu::Private
{
    Private(core::Session &session, TfStokZam &batch)
        : batch(batch)
        , design(framework::QueryDesign::read(session.DBConn, QueryName))
    {
    }

    // A reference, so the batch form must outlive the dialog; StokZamSorguAc ensures this by
    // running the dialog within one call.
    TfStokZam &batch;
    framework::QueryDesign design;
    QWidget *page = nullptr;
    // Declared after design and therefore destroyed before it. The page widget belongs to the
    // dialog and goes later still, with the QDialog base.
    std::unique_ptr<framework::ConditionPage> conditions;
};

TfStokZamSorgu::TfStokZamSorgu(core::Session &session, TfStokZam &batch, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>(session, batch))
{
    setObjectName(u"fStokZamSorgu"_s);
    setWindowTitle(d->design.caption);
    setModal(true);
    if (d->design.size.isValid())
        resize(d->design.size);
    framework::paintInContentColour(session, *this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolButton1 = framework::addFormButton(ToolBar1, session, "ToolButton1", u"     Tamam    "_s, 2, QSize(80, 47));
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", u"Çıkış"_s, 6, QSize(80, 47));
    // This handler can throw Abort, so it runs inside runControlEvent; the one below merely
    // rejects and needs no such frame.
    connect(ToolButton1, &QAction::triggered, this, [this] { framework::runControlEvent([this] { ToolButton1Click(); }); });
    connect(ToolButton3, &QAction::triggered, this, [this] { ToolButton3Click(); });
    layout->addWidget(ToolBar1);
    d->page = new QWidget(this);
    d->page->setObjectName(u"pnlSorgu"_s);
    d->conditions = std::make_unique<framework::ConditionPage>(session, d->design, *d->page);
    layout->addWidget(d->page, 1);
}

TfStokZamSorgu::~TfStokZamSorgu() = default;

framework::ConditionPage &TfStokZamSorgu::conditions() const
{
    return *d->conditions;
}

void TfStokZamSorgu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfStokZamSorgu::FormShow()
{
    d->conditions->reset();
}

void TfStokZamSorgu::ToolButton1Click()
{
    const framework::ConditionPage &page = *d->conditions;
    PriceIncreaseRule rule;
    rule.zamorani = page.number(u"zamorani"_s);
    rule.sabittutar = page.number(u"sabittutar"_s);
    // Tested before the batch form is written. Abort skips accept(), so the dialog stays open with
    // the entries in place.
    if (!hasOneIncrease(rule)) {
        core::UyariGoster(messages::PriceRuleNeeded);
        throw platform::Abort();
    }
    // An index other than that of Sales, such as -1 for no choice, counts as Purchase.
    rule.tabanfiyat = page.index(u"tabanfiyat"_s) == int(BasePrice::Sales) ? BasePrice::Sales : BasePrice::Purchase;
    rule.lIthalat = page.isChecked(u"cbIthalat"_s);
    rule.cStokKod = page.text(u"edStokKod"_s).trimmed();
    rule.cok1 = page.text(u"okod1"_s).trimmed();
    rule.cok2 = page.text(u"okod2"_s).trimmed();
    rule.cgrupkod = page.text(u"grup"_s).trimmed();
    rule.cmarka = page.text(u"marka"_s).trimmed();
    // The rule is in place before the permission is given and the dialog closes, because the
    // new-record event reads both.
    d->batch.zam = rule;
    d->batch.byenikayit = true;
    accept();
}

void TfStokZamSorgu::ToolButton3Click()
{
    reject();
}

bool StokZamSorguAc(core::Session &session, TfStokZam &batch)
{
    // The dialog lives on the stack although it has a parent: it is destroyed on return and takes
    // itself off the parent's children, so it is not deleted twice.
    TfStokZamSorgu dialog(session, batch, &batch);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vexa::stock

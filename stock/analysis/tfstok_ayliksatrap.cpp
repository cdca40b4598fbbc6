/*
 * Lists monthly sales or purchases, per stock item in one window and per account or account group
 * in a second one derived from it. The base class holds the whole flow: options become a
 * statement, the statement becomes the window's query, and the query feeds both the grid and the
 * fixed print. The derived window changes only what goes in and how it is titled, by overriding
 * options(), caption() and printedTitle(). The kind in cTur is fixed at construction and steers
 * both the statement and the titles.
 */
#include "stock/analysis/tfstok_ayliksatrap.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/displayformatter.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "stock/analysis/analysispages.h"
#include "stock/analysis/monthlydistribution.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

// Used by both declarations below. The handlers belong to the base class and still serve the
// per-account window, because they reach its conditions and titles through virtual calls.
QList<ListReportButton> buttons()
{
    // "Rapor" of the conditions prints the rows at once; "Rapor" of the list
    // prints the grid. Each works on its own page only.
    return {ListReportButton::list("tbListe"),
            {"tbRapor3", "Rapor", 10, &Tfstok_ayliksatrap::tbRapor3Click, framework::ButtonRole::Always},
            {},
            {"tbRapor1", "Rapor", 10, &Tfstok_ayliksatrap::tbRapor1Click},
            ListReportButton::excel("tbRapor2"),
            ListReportButton::listDesign("tbdizayn"),
            ListReportButton::exit("tbCikis")};
}

const framework::ListReportDeclaration PerItem{
    .name = "fstok_ayliksatrap",
    .query = "STOK_AYLIK",
    .buttons = buttons(),
    .listDesign = "L_STOK_AYLIK",
    .indicator = true,
};

const framework::ListReportDeclaration PerAccount{
    .name = "fstok_aylikrap_cari",
    .query = "STOK_AYLIK2",
    .buttons = buttons(),
    .listDesign = "L_STOK_AYLIK2",
    .indicator = true,
};

} // namespace

MonthlyOpening MonthlyOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    MonthlyOpening opening;
    // A missing or empty kind keeps the default "S".
    if (const QString kind = a.text(u"cTur"_s); !kind.isEmpty())
        opening.cTur = kind;
    return a.checked(opening);
}

Tfstok_ayliksatrap::Tfstok_ayliksatrap(core::Session &session, const MonthlyOpening &opening, QWidget *parent)
    : Tfstok_ayliksatrap(session, PerItem, opening, parent)
{
}

// Both windows are constructed through here, each with its own declaration. The label is a child
// of listPage(), so Qt deletes it with that page and the raw pointer needs no delete.
Tfstok_ayliksatrap::Tfstok_ayliksatrap(core::Session &session, const framework::ListReportDeclaration &declaration,
                                       const MonthlyOpening &opening, QWidget *parent)
    : ListReportWindow(session, declaration, parent)
    , cTur(opening.cTur)
    , m_count(new QLabel(listPage()))
{
    m_count->setObjectName(u"lblKayitsay"_s);
    listLayout().addWidget(m_count);
    // Each tab change sets the state again, so the button that reads and prints in one go is
    // enabled only while the conditions are showing.
    connect(pageControl(), &QTabWidget::currentChanged, this,
            [this] { button(u"tbRapor3"_s)->setEnabled(showsQuery()); });
}

QLabel &Tfstok_ayliksatrap::lblKayitsay() const
{
    return *m_count;
}

// A kind other than "S" and "A" gets the general distribution title here, whereas printedTitle()
// treats it as sales.
QString Tfstok_ayliksatrap::caption() const
{
    if (cTur == u"S"_s)
        return u"Aylık Satış Raporu"_s;
    if (cTur == u"A"_s)
        return u"Aylık Alım Raporu"_s;
    return u"Aylara Göre Satış Dağılımı"_s;
}

void Tfstok_ayliksatrap::FormShow()
{
    ListReportWindow::FormShow();
    // caption() is virtual: called from the base constructor it would not yet reach the derived
    // override, so the title is set here, after the base has run.
    setWindowTitle(caption());
    // Without a valid working date in the session the system date decides the year. A working date
    // of 15 August puts 1 January of the same year into the field.
    const QDate today = session().Bugun.isValid() ? session().Bugun : QDate::currentDate();
    conditionPage().setDate(u"aDateEdit1"_s, QDate(today.year(), 1, 1));
}

MonthlyDistributionOptions Tfstok_ayliksatrap::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    MonthlyDistributionOptions o;
    o.kind = cTur;
    o.year = page.date(u"aDateEdit1"_s);
    o.depot = text("edtDepoKod");
    o.stockFrom = text("Edit3");
    o.stockTo = text("Edit4");
    o.stockGroup = text("Edit9");
    o.brand = text("edMarka");
    o.code1 = text("Edit5");
    o.code2 = text("Edit7");
    o.code3 = text("Edit33");
    o.account = text("edtKodu");
    o.accountGroup = text("edCgrup");
    o.region = text("edtBolgeKodu");
    o.representative = text("edtPkodu");
    o.amounts = text("ComboBox1") == u"Tutar Bazlı"_s;
    o.byCode = text("ComboBox2") == u"Stok Kod Bazlı"_s;
    return o;
}

void Tfstok_ayliksatrap::SorguAc()
{
    const MonthlyDistributionOptions o = options();
    const framework::SqlStatement statement = monthlyDistributionStatement(o);
    openQuery(statement.sql, statement.params);
    // The per-account options always set amounts, so that window takes the first branch every
    // time.
    if (o.amounts)
        framework::FormatAyarlaUni(query(), session());
    else
        framework::MiktarFormatAyarla(query(), session());
    m_count->setText(u"Kayıt Sayısı : "_s
                     + platform::DisplayFormatter::formatNumber(qint64(query().recordCount()), u",0"_s));
}

QString Tfstok_ayliksatrap::printedTitle() const
{
    return cTur == u"A"_s ? u"Aylık Alım Raporu"_s : u"Aylık Satış Raporu"_s;
}

// Runs the query first, so the print follows the conditions as they stand and works even if
// nothing has been listed yet. An invalid year date prints under the current year.
void Tfstok_ayliksatrap::tbRapor3Click()
{
    SorguAc();
    const MonthlyDistributionOptions o = options();
    const int year = (o.year.isValid() ? o.year : QDate::currentDate()).year();
    framework::showReportPreview(monthlyDistributionPages(query(), o.rows, printedTitle(), year, platform::civilNow()),
                                 framework::PreviewMode::NonModal, this);
}

void Tfstok_ayliksatrap::tbRapor1Click()
{
    titledGridReportClick();
}

Tfstok_aylikrap_cari::Tfstok_aylikrap_cari(core::Session &session, const MonthlyOpening &opening, QWidget *parent)
    : Tfstok_ayliksatrap(session, PerAccount, opening, parent)
{
    // The base constructor has to be done first, as the combo box is looked up on its condition
    // page. The signal's text is dropped; the slot reads the box itself.
    connect(&conditionPage().control<QComboBox>(u"ComboBox1"_s), &QComboBox::currentTextChanged, this,
            &Tfstok_aylikrap_cari::ComboBox1Click);
}

void Tfstok_aylikrap_cari::ComboBox1Click()
{
    const framework::ConditionPage &page = conditionPage();
    const bool accounts = page.text(u"ComboBox1"_s) != u"Cari Grup Kod Bazlı"_s;
    for (const QString &name : {u"Edit3"_s, u"Edit4"_s}) {
        // options() reads both fields even while they are disabled, so a range left in them would
        // still go into the query for account groups.
        if (!accounts)
            page.setText(name, QString());
        page.control<QWidget>(name).setEnabled(accounts);
    }
}

QString Tfstok_aylikrap_cari::printedTitle() const
{
    // The qualified name matters: a plain call would enter this override again without end.
    const QString title = Tfstok_ayliksatrap::printedTitle();
    return options().rows == MonthlyRows::AccountGroup ? title + u" (Cari Bazlı)"_s : title;
}

QString Tfstok_aylikrap_cari::caption() const
{
    if (cTur == u"S"_s)
        return u"Cari Bazlı Aylık Satış Raporu"_s;
    if (cTur == u"A"_s)
        return u"Cari Bazlı Aylık Alım Raporu"_s;
    return Tfstok_ayliksatrap::caption();
}

// Replaces the base version instead of extending it, because the same control names serve other
// conditions here: Edit3 and Edit4 hold an account range and not a stock range, Edit9 an account
// group and not a stock group, and ComboBox1 picks the row type and not amounts or quantities. The
// stock and depot conditions keep their defaults.
MonthlyDistributionOptions Tfstok_aylikrap_cari::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    MonthlyDistributionOptions o;
    o.kind = cTur;
    o.amounts = true;
    o.year = page.date(u"aDateEdit1"_s);
    o.rows = text("ComboBox1") == u"Cari Grup Kod Bazlı"_s ? MonthlyRows::AccountGroup : MonthlyRows::Account;
    o.accountFrom = text("Edit3");
    o.accountTo = text("Edit4");
    o.accountGroup = text("Edit9");
    o.region = text("edtBolgeKodu");
    o.representative = text("edtPkodu");
    return o;
}

Tfstok_ayliksatrap *stok_ayliksatrapAc(core::Session &session, const MonthlyOpening &opening)
{
    auto *form = new Tfstok_ayliksatrap(session, opening);
    framework::openChildWindow(form);
    // The year and the window title are set in FormShow and not in the constructor, so the opener
    // has to call it.
    form->FormShow();
    return form;
}

Tfstok_aylikrap_cari *stok_aylikrap_cariAc(core::Session &session, const MonthlyOpening &opening)
{
    auto *form = new Tfstok_aylikrap_cari(session, opening);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock

/*
 * Drives the cost calculator's window: it fills the condition page, has the CostCalculation cost
 * the copied lines and puts the totals under the grid. The calculation is made in the constructor,
 * which hands its rows to the list once; a later SorguAc computes into that same calculation. The
 * opener has to copy the lines, then set the terms, then run FormShow, because FormShow takes the
 * title from the terms. The footers ask the calculation for its totals when they are read, so they
 * follow the last computation.
 */
#include "stock/costcalculator/tfstokmaliyet.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/columnfooter.h"
#include "framework/grid/gridlevel.h"
#include "framework/progress/progresswindow.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/memorydataset.h"
#include "stock/costcalculator/costcalculatorparameters.h"

#include <QComboBox>

namespace vexa::stock {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;
using framework::SummaryKind;

const framework::ListReportDeclaration CostCalculatorWindow{
    .name = "fstokmaliyet",
    .query = "STOKMALIYET",
    .buttons = {{"tbListe", "Liste", 10, &Tfstokmaliyet::tbListeClick, ButtonRole::List},
                {},
                ListReportButton::gridReport("tbRapor1", "&Rapor"),
                ListReportButton::excel("tbRapor2"),
                ListReportButton::listDesign("tbDizayn", "Liste &Dizaynı"),
                {},
                {"tbCikis", "Çıkış", 0, &Tfstokmaliyet::tbCikisClick, ButtonRole::Exit}},
    .listDesign = "L_STOKMALIYET",
    .indicator = true,
};

/// Lines the calculator costs without showing its progress box.
constexpr int QuietLines = 200;

// Removes blanks at the end only; leading blanks stay and count in a comparison.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString amountFormat(int decimals)
{
    // Two decimals give ",0.00"; 0 or a negative count gives ",0" without a decimal point.
    return decimals > 0 ? u",0."_s + QString(decimals, u'0') : u",0"_s;
}

} // namespace

Tfstokmaliyet::Tfstokmaliyet(core::Session &session, QWidget *parent)
    : ListReportWindow(session, CostCalculatorWindow, parent)
    , m_calculation(std::make_shared<CostCalculation>())
{
    // The rows need their fields before the list receives them. They live inside the calculation,
    // which is why its shared pointer is passed along with the reference.
    m_calculation->makeFields(session);
    setRows(m_calculation->rows(), m_calculation);
}

CostCalculation &Tfstokmaliyet::calculation() const
{
    return *m_calculation;
}

void Tfstokmaliyet::FormShow()
{
    ListReportWindow::FormShow();
    setWindowTitle(terms.cBaslik);
    framework::ConditionPage &page = conditionPage();
    auto &methods = page.control<QComboBox>(u"cmbMaliyet"_s);
    // Emptied first, so that running FormShow again does not list the methods twice.
    methods.clear();
    methods.addItems(calculatorMethodTexts());
    methods.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The firm's texts keep no trailing blank, so the one of "Ortalama (Tarih
    // Kontrol) " is left out of the comparison.
    const QString wanted = withoutTrailingBlanks(parameters::CostMethodOnOpening.read(session()));
    // Filling an empty combo box selects its first entry. Clearing the selection leaves no method
    // chosen when the parameter's text matches none of them.
    methods.setCurrentIndex(-1);
    for (int i = 0; i < methods.count(); ++i)
        if (withoutTrailingBlanks(methods.itemText(i)).compare(wanted, Qt::CaseInsensitive) == 0)
            methods.setCurrentIndex(i);
    page.setText(u"cbDoviz"_s, session().slot<core::Formats>().DovKod1);
}

void Tfstokmaliyet::tbListeClick()
{
    framework::ConditionPage &page = conditionPage();
    // Done before listClick, so that both the computation and the title below find a currency code
    // in the box.
    if (page.text(u"cbDoviz"_s).trimmed().isEmpty())
        page.setText(u"cbDoviz"_s, session().slot<core::Formats>().DovKod1);
    listClick();
    // The title changes only when the list has replaced the conditions; if they still show after
    // listClick, it stays as it was.
    if (!showsQuery())
        setWindowTitle(terms.cBaslik + u" - Maliyet hesabı: "_s + page.text(u"cmbMaliyet"_s) + u" - Rapor Döviz Cinsi: "_s
                       + page.text(u"cbDoviz"_s));
}

void Tfstokmaliyet::tbCikisClick()
{
    exitClick();
    if (showsQuery())
        setWindowTitle(terms.cBaslik);
}

void Tfstokmaliyet::SorguAc()
{
    const framework::ConditionPage &page = conditionPage();
    // The text is passed untrimmed, since calculatorMethodOf counts trailing blanks: without its
    // last blank "Ortalama (Tarih Kontrol) " would be no method and the purchase columns would
    // come out 0.
    const std::optional<CalculatorMethod> method = calculatorMethodOf(page.text(u"cmbMaliyet"_s));
    const QString currency = page.text(u"cbDoviz"_s);
    if (m_calculation->lines().recordCount() <= QuietLines) {
        framework::Progress quiet;
        m_calculation->compute(session(), terms, method, currency, quiet);
        return;
    }
    const auto progress = framework::ShowProgress(this, terms.cBaslik);
    m_calculation->compute(session(), terms, method, currency, *progress);
}

void Tfstokmaliyet::showListDesign()
{
    ListReportWindow::showListDesign();
    framework::GridLevel &shown = level();
    const QString amounts = amountFormat(session().slot<core::Formats>().CarDec);
    const auto footer = [&shown](const QString &field, SummaryKind kind, const QString &format) {
        return framework::setColumnFooter(shown, field, kind, format);
    };
    for (const char *field : {"TUTAR", "INDIRIM", "NETFIYAT", "ALISTUTAR", "ALISINDIRIM", "ALISMASRAF", "ALISNET", "KAR",
                              "DIPFIYAT", "DIPTUTAR"})
        footer(QLatin1String(field), SummaryKind::Sum, amounts);
    footer(u"ALISKATSAYI"_s, SummaryKind::Sum, u",0.####"_s);
    // The footer functions hold their own share of the calculation, so it lives as long as they
    // do.
    const std::shared_ptr<CostCalculation> calculation = m_calculation;
    if (framework::GridColumn *kary = footer(u"KARY"_s, SummaryKind::Average, amounts)) {
        kary->summaryFormat = u",0.00"_s;
        // The overall ratio is not the mean of the lines' percentages: costs of 100 and 900 with
        // profits of 50 and 90 give 50% and 10%, a mean of 30, but 140 ÷ 1000 = 14% overall. The
        // records passed in are ignored.
        kary->footerValue = [calculation](const std::vector<int> &) { return QVariant(calculation->tnKary()); };
    }
    // Looked up once per design: a design that lacks either column shows 0 as its ratio.
    const bool bothColumns = shown.findColumn(u"NETFIYAT"_s, framework::GridLevel::NameMatch::IgnoreCase) >= 0
                             && shown.findColumn(u"DIPTUTAR"_s, framework::GridLevel::NameMatch::IgnoreCase) >= 0;
    if (framework::GridColumn *satDip = footer(u"SAT_DIP"_s, SummaryKind::Average, amounts))
        satDip->footerValue = [calculation, bothColumns](const std::vector<int> &records) {
            // Unlike KARY this follows the records passed in: NETFIYAT 90 and 60 over DIPTUTAR 100
            // and 50 give 150 ÷ 150 = 1.
            return QVariant(bothColumns ? calculation->satDip(records) : 0.0);
        };
    showLevel();
}

Tfstokmaliyet *stokmaliyetAc(core::Session &session, const platform::Dataset &lines, const CostCalculatorTerms &terms)
{
    auto *form = new Tfstokmaliyet(session);
    form->calculation().takeLines(lines);
    framework::openChildWindow(form);
    form->terms = terms;
    form->FormShow();
    return form;
}

} // namespace vexa::stock

/*
 * Gathers the ranges of the movement report from the condition page and shows the result as a
 * preview. SorguAc runs the whole chain in one statement: options, reading and balancing, page
 * layout, preview. registerMovementReport makes the window available under its class name.
 */
#include "accounts/movementreport/tfsorchareket.h"

#include "accounts/movementreport/movementreport.h"
#include "accounts/movementreport/movementreportpages.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/report/pagemodel.h"

#include <memory>

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ListReportButton;

// There is no list page: the result goes to the preview, not to a grid in this window.
const framework::ListReportDeclaration MovementReportWindow{
    .name = "fsorchareket",
    .query = "SORCHAREKET",
    .pageControl = "cxPageControl1",
    .queryPage = "cxTabSheet1",
    .queryCaption = "Sorgu ",
    .listPage = nullptr,
    .buttons = {ListReportButton::list("ToolButton3", "    &Liste    "), ListReportButton::exit("ToolButton4", "Çı&kış")},
};

} // namespace

Tfsorchareket::Tfsorchareket(core::Session &session, QWidget *parent)
    : ListReportWindow(session, MovementReportWindow, parent)
{
}

MovementReportOptions Tfsorchareket::options() const
{
    const framework::ConditionPage &page = conditionPage();
    MovementReportOptions o;
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    o.codeFrom = page.text(u"Edit1"_s);
    o.codeTo = page.text(u"Edit2"_s);
    o.cardSpecialFrom = page.text(u"Edit3"_s);
    o.cardSpecialTo = page.text(u"Edit4"_s);
    // The edit numbers do not follow the order of the ranges: Edit8 and Edit9 hold the movement's
    // special code, Edit5 and Edit6 the card's group.
    o.specialFrom = page.text(u"Edit8"_s);
    o.specialTo = page.text(u"Edit9"_s);
    o.groupFrom = page.text(u"Edit5"_s);
    o.groupTo = page.text(u"Edit6"_s);
    o.kind = page.text(u"Edit7"_s);
    return o;
}

void Tfsorchareket::SorguAc()
{
    // The temporary report lives until the end of this statement, which covers the layout that
    // reads its rows by reference.
    framework::showReportPreview(movementReportPages(runMovementReport(session(), options())),
                                 framework::PreviewMode::NonModal);
}

void registerMovementReport(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(u"Tfsorchareket"_s, [](core::Session &session) {
        // The unique_ptr deletes the form if FormShow throws; after that, release hands the
        // ownership to the caller.
        auto form = std::make_unique<Tfsorchareket>(session);
        form->FormShow();
        return form.release();
    });
}

} // namespace vexa::accounts

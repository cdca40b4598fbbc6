#pragma once

#include "stock/status/tfstokbilgi_ithalat.h"
#include "stock/stockmodule.h"

#include "core/settings/formats.h"
#include "framework/definitions/definitioncards.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/forms/listreportwindow.h"
#include "framework/forms/tfbaseform.h"
#include "framework/report/reportpreview.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/rates/paracevir.h"

namespace vexa::testing {

/// A session of the stock windows: money in TL with two decimals,
/// quantities with two, the openers of the stock module and of the
/// definition cards, the currency conversion of the rates in the firm and
/// the dialogs scripted. The windows a test opens are deleted after it.
class StockWindowTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        auto &formats = session().slot<core::Formats>();
        formats.DovKod1 = QStringLiteral("TL");
        formats.CarDec = 2;
        formats.StkMikDec = 2;
        framework::DefinitionCards().registerInto(session().registry());
        stock::StockModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        deleteWindows<framework::TfBaseForm, framework::ListReportWindow, framework::ReportPreview,
                      stock::Tfstokbilgi_ithalat>();
        SessionTest::TearDown();
    }

    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    /// A moment of the tests' month, March 2024.
    static QDateTime at(int day, int hour = 12) { return QDateTime(QDate(2024, 3, day), QTime(hour, 0)); }

    framework::ScriptedDialogs dialogs;
};

} // namespace vexa::testing

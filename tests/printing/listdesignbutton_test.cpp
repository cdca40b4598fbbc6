/*
 * Opens the list design editor through ListeDizaynAc, first without and then with the
 * M_TNM_LISTDIZ right, and checks that it starts on design 01 of the asked list.
 */
#include "framework/lists/listdesigneditor.h"

#include "printing/designs/tfrapharm_lst.h"
#include "tests/printing/designlisttest.h"
#include "tests/support/screenshot.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

using ListDesignButton = vexa::testing::DesignListTest;

TEST_P(ListDesignButton, NeedsTheMenuRightThenOpensTheEditorOnNumberOne)
{
    QString opened;
    // The step is queued before the calls because the editor is modal: without the btnCikis
    // trigger the second call would not return. The refused first call opens no window, so the
    // step is still waiting for the second.
    vexa::testing::ModalSteps steps;
    steps.then([&](QWidget &window) {
        auto &editor = dynamic_cast<printing::Tfrapharm_lst &>(window);
        opened = QStringList{editor.Rkodu, editor.Rapno, editor.Secdiz, editor.windowTitle()}.join(QLatin1Char('|'));
        vexa::testing::saveScreenshot(editor, QStringLiteral("listdesigneditor"));
        editor.btnCikis->trigger();
    });
    EXPECT_FALSE(framework::ListeDizaynAc(session(), QStringLiteral("L_KART"), QStringLiteral("Cari Kartlar Liste Dizaynı"), nullptr));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bu bölüm için yetkiniz yok")});
    EXPECT_TRUE(opened.isEmpty());

    db().exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TNM_LISTDIZ', 'E')");
    EXPECT_TRUE(framework::ListeDizaynAc(session(), QStringLiteral("L_KART"), QStringLiteral("Cari Kartlar Liste Dizaynı"), nullptr));
    EXPECT_EQ(opened, QStringLiteral("L_KART|01|L|Cari Kartlar Liste Dizaynı"));
    EXPECT_EQ(firmRows(), 10);
}

VEXA_INSTANTIATE_BACKENDS(ListDesignButton);

} // namespace

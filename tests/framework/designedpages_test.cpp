/*
 * Builds a list grid and an entry page from design rows in the database, puts both on one
 * QueryDataset and checks that they show the same record. SetUp stores the users and the two
 * designs, which must be there before the test asks for the list setup and the page. The list
 * setup comes first because its column list completes the query; the dataset is then opened, and
 * the grid and the page are attached to it. Moving the dataset is all that moves the two views.
 */
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

/// A list page and an entry page, both built from stored designs, side by
/// side in one window as a user sees them. With VEXA_SCREENSHOT_DIR set the
/// window is also saved as a picture.
class DesignedPages : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The inserts below need the database that the base class prepares, so a skipped backend
        // must leave here.
        if (IsSkipped())
            return;
        // The names hold letters outside Latin-1, such as "ş" and "ğ", so they have to be read as
        // UTF-8 or the comparison with "Çağrı Öztürk" would fail.
        const char *users[][3] = {{"10", "Ayşe Yılmaz", "ayse@ornek.com.tr"},
                                  {"11", "Çağrı Öztürk", "cagri@ornek.com.tr"},
                                  {"12", "İsmail Işık", "ismail@ornek.com.tr"}};
        for (const auto &u : users)
            db().exec("INSERT INTO KULLAN (KNO, ADI, EMAIL, AKTIF) VALUES (:KNO, :ADI, :EMAIL, 'E')",
                      {{"KNO", QString::fromUtf8(u[0])}, {"ADI", QString::fromUtf8(u[1])}, {"EMAIL", QString::fromUtf8(u[2])}});

        // Gives the design rows the keys 1 to 4, in the order they are listed.
        int n = 1;
        // In order: SECTIP, SADI, SAHA, BOY and TOPLAM. The "M" row names no field, and its empty
        // width becomes 0 through toInt(); the other three name the columns of the list.
        const char *list[][5] = {{"M", "Kullanıcılar", "", "", ""},
                                 {"", "Kodu", "KNO", "70", ""},
                                 {"", "Adı", "ADI", "160", ""},
                                 {"", "E-Posta", "EMAIL", "170", ""}};
        for (const auto &r : list)
            db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY, TOPLAM) "
                      "VALUES (:N, 'L_KULLAN', '01', 'L', :SECTIP, :SADI, :SAHA, :BOY, :TOPLAM)",
                      {{"N", n++},
                       {"SECTIP", QString::fromUtf8(r[0])},
                       {"SADI", QString::fromUtf8(r[1])},
                       {"SAHA", QString::fromUtf8(r[2])},
                       {"BOY", QString::fromUtf8(r[3]).toInt()},
                       {"TOPLAM", QString::fromUtf8(r[4])}});

        // In order: XITM, XTYP, XITMGET, a flag and XITMSAY. The flag goes to XINDEX as "E" for
        // KNO and as "H" for the rest.
        const char *screen[][5] = {{"0001", "label", "", "", "Kullanıcı Kodu"}, {"0002", "dbedit", "KNO", "E", ""},
                                   {"0003", "label", "", "", "Adı"},            {"0004", "dbedit", "ADI", "", ""},
                                   {"0005", "label", "", "", "E-Posta"},        {"0006", "dbedit", "EMAIL", "", ""},
                                   {"0007", "dbchkbx", "AKTIF", "", "Aktif"}};
        // Counts items, not lines on the page. A label and its edit share a line through the
        // whole-number division in XTOP: items 0 and 1 give 16, items 2 and 3 give 46, and the
        // check box, item 6, stands alone at 106. The same counter is the tab order.
        int row = 0;
        for (const auto &item : screen) {
            // Labels run from 12 to 112 and the other controls start at 120, so the two columns do
            // not overlap.
            const bool label = qstrcmp(item[1], "label") == 0;
            db().exec("INSERT INTO YITMLKD (XOBJ, XITM, XTYP, XLEFT, XTOP, XWIDTH, XHEIGHT, XITMGET, XITMSAY, XINDEX, "
                      "XREADONLY, XNULL, XTAB) VALUES ('0099', :XITM, :XTYP, :XLEFT, :XTOP, :XWIDTH, 0, :XITMGET, "
                      ":XITMSAY, :XINDEX, 'H', :XNULL, :XTAB)",
                      {{"XITM", QString::fromUtf8(item[0])},
                       {"XTYP", QString::fromUtf8(item[1])},
                       {"XLEFT", label ? 12 : 120},
                       {"XTOP", 16 + 30 * (row / 2)},
                       {"XWIDTH", label ? 100 : 200},
                       {"XITMGET", QString::fromUtf8(item[2])},
                       {"XITMSAY", QString::fromUtf8(item[4])},
                       {"XINDEX", qstrcmp(item[3], "E") == 0 ? "E" : "H"},
                       {"XNULL", qstrcmp(item[2], "ADI") == 0 ? "E" : "H"},
                       {"XTAB", row}});
            ++row;
        }
    }
};

TEST_P(DesignedPages, ListGridAndEntryPageShowTheSameRecord)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kullanıcılar"));
    auto *layout = new QHBoxLayout(&window);

    platform::QueryDataset users(db());
    framework::GridLevel level(QStringLiteral("tvKullan"), users);
    // Has to run before setSql(), which takes its select list from the result.
    const framework::ListSetup setup = framework::GridListeAyarla(session(), &level, QStringLiteral("L_KULLAN"));
    users.setSql(QStringLiteral("SELECT %1 FROM KULLAN ORDER BY KNO").arg(setup.columnList));
    framework::openListQuery(users);
    // The three users and the administrator the firm was created with.
    ASSERT_EQ(users.recordCount(), 4);

    auto *grid = new framework::DataGrid(&window);
    grid->setLevel(&level);
    layout->addWidget(grid, 1);

    auto *page = new QWidget(&window);
    // This name becomes the start of the names of the controls built on the page, which is how
    // "pnlGiris_N_0004_ADI" is found below for item 0004 on field ADI.
    page->setObjectName(QStringLiteral("pnlGiris"));
    page->setMinimumSize(360, 160);
    layout->addWidget(page);
    framework::EkranItemleriOlustur(session(), window, QStringLiteral("0099"), &users, *page, framework::FormRow::Ignore,
                                    framework::ScreenSource::Firm);

    // Records count from 1 and grid rows from 0, so record 2 is row 1. It is user 11, which means
    // that the administrator sorts after the first two users.
    users.setRecNo(2);
    auto *name = page->findChild<QLineEdit *>(QStringLiteral("pnlGiris_N_0004_ADI"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Çağrı Öztürk"));
    EXPECT_EQ(grid->view(level)->currentIndex().row(), 1);

    window.resize(900, 260);
    window.show();
    // The backend is part of the name, so that the picture of one run does not replace that of the
    // other.
    vexa::testing::saveScreenshot(window, QStringLiteral("designed-pages-%1").arg(isPostgres() ? "pg" : "sqlite"));
}

VEXA_INSTANTIATE_BACKENDS(DesignedPages);

} // namespace

#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"

#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::GridLevel;
using framework::SummaryKind;

namespace {

class ListGridLayout : public vexa::testing::SessionTest
{
protected:
    void design(const QString &rkodu, const QList<QStringList> &rows)
    {
        double key = 1 + db().scalar("SELECT COALESCE(MAX(RAPHARNO), 0) FROM YRAPHAR").toDouble();
        for (const QStringList &r : rows)
            db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY, TOPLAM, GETDEC, "
                      "TIP) VALUES (:N, :RKODU, '01', 'L', :SECTIP, :SADI, :SAHA, :BOY, :TOPLAM, :GETDEC, :TIP)",
                      {{"N", key++},
                       {"RKODU", rkodu},
                       {"SECTIP", r.value(0)},
                       {"SADI", r.value(1)},
                       {"SAHA", r.value(2)},
                       {"BOY", r.value(3).toInt()},
                       {"TOPLAM", r.value(4)},
                       {"GETDEC", r.value(5).isEmpty() ? QVariant() : QVariant(r.value(5).toInt())},
                       {"TIP", r.value(6)}});
    }
    QStringList fields(const GridLevel &level)
    {
        QStringList names;
        for (int i = 0; i < level.columnCount(); ++i)
            names << level.column(i).fieldName;
        return names;
    }
    platform::MemoryDataset data;
};

TEST_P(ListGridLayout, ViewColumnsGoIntoTheTableViewWithTheirSums)
{
    design("L_CARIHAR", {{"M", "Cari Hareketler"},
                         {"", "Kodu", "KODU", "80"},
                         {"", "Tutar", "TUTAR", "90", "E", "2"},
                         {"", "Döviz", "DOVTUTAR", "90", "E"},
                         {"", "Adet", "ADET", "50", "E", "0"},
                         {"", "Not", "NOTLAR", "200", "", "", "T"}});
    GridLevel table("table", data), banded("banded", data);
    const framework::ListSetup setup = framework::CxGridListeAyarla(db(), &table, &banded, "L_CARIHAR");
    EXPECT_EQ(setup.title, QStringLiteral("Cari Hareketler"));
    EXPECT_EQ(setup.columnList, QStringLiteral("KODU,TUTAR,DOVTUTAR,ADET,NOTLAR"));
    EXPECT_EQ(fields(table), QStringList({"KODU", "TUTAR", "DOVTUTAR", "ADET", "NOTLAR"}));
    EXPECT_EQ(banded.columnCount(), 0);
    EXPECT_EQ(table.column(0).caption, QStringLiteral("Kodu"));
    EXPECT_EQ(table.column(0).width, 80);
    EXPECT_EQ(table.column(0).footer, SummaryKind::None);
    EXPECT_EQ(table.column(1).footer, SummaryKind::Sum);
    EXPECT_EQ(table.column(1).groupFooter, SummaryKind::Sum);
    EXPECT_EQ(table.column(1).summaryFormat, QStringLiteral(",0.00"));
    EXPECT_EQ(table.column(2).summaryFormat, QString());
    EXPECT_EQ(table.column(3).summaryFormat, QStringLiteral(",0"));
    EXPECT_EQ(table.column(4).kind, framework::ColumnKind::RichText);
    EXPECT_TRUE(table.hasFooter());

    framework::CxGridListeAyarla(db(), nullptr, &banded, "L_CARIHAR");
    EXPECT_EQ(banded.columnCount(), 5);
    framework::CxGridKolonSil(banded);
    EXPECT_EQ(banded.columnCount(), 0);
}

TEST_P(ListGridLayout, AViewWithoutADesignShowsTheDictionaryColumns)
{
    GridLevel view("view", data);
    const framework::ListSetup setup = framework::CxGridListeAyarla(db(), &view, nullptr, "L_KULLAN");
    EXPECT_EQ(setup.columnList, QString());
    EXPECT_EQ(fields(view).mid(0, 3), QStringList({"KNO", "ADI", "SIFRE"}));
    EXPECT_EQ(view.column(1).caption, QStringLiteral("ADI"));

    // The plain grid gets nothing.
    GridLevel grid("grid", data);
    EXPECT_EQ(framework::GridListeAyarla(db(), &grid, "L_KULLAN").columnList, QString());
    EXPECT_EQ(grid.columnCount(), 0);
}

TEST_P(ListGridLayout, HistoryGridLeadsWithTheLogColumnsAfterTheGridsOwn)
{
    design("L_TEKLIF", {{"M", "Teklifler"}, {"", "Fiş No", "FISNO", "60"}, {"", "Tutar", "TUTAR", "90", "E"}});
    GridLevel grid("grid", data);
    grid.addColumn("SECIM");
    const framework::ListSetup setup = framework::GridListeAyarla(db(), &grid, "L_TEKLIF_LOG");
    EXPECT_EQ(fields(grid), QStringList({"SECIM", "LOGREFNO", "LOGUSER", "LOGTARIH", "LOGTIP", "FISNO", "TUTAR"}));
    EXPECT_EQ(grid.column(2).caption, QStringLiteral("İşlemi Yapan"));
    EXPECT_EQ(grid.column(6).footer, SummaryKind::Sum);
    EXPECT_TRUE(setup.columnList.startsWith(QStringLiteral("LOGREFNO,LOGUSER,LOGTARIH,(case")));
    EXPECT_TRUE(setup.columnList.endsWith(QStringLiteral(" as LOGTIP,FISNO,TUTAR")));
    EXPECT_FALSE(framework::GridListeAyarla(db(), nullptr, "L_TEKLIF_LOG").columnList.contains("LOGREFNO"));
}

TEST_P(ListGridLayout, ColumnFindersCompareAsEachGridDoes)
{
    GridLevel level("level", data);
    level.addColumn("KODU");
    level.addColumn("STOKKOD");
    EXPECT_EQ(framework::CxGridKolonBul(level, "stokkod"), 1);
    EXPECT_EQ(framework::GridKolonBul(level, "stokkod"), -1);
    EXPECT_EQ(framework::CxBandedKolonBul(level, "stokkod"), -1);
    EXPECT_EQ(framework::GridKolonBul(level, "STOKKOD"), 1);
    EXPECT_EQ(framework::CxBandedKolonBul(level, "YOK"), -1);
}

VEXA_INSTANTIATE_BACKENDS(ListGridLayout);

} // namespace

/*
 * Checks how shipped print designs are copied from YRAPHARM into the firm's own YRAPHAR.
 * RaporSatirAktar is called directly for the copying itself; RaporListesiAc is called for the rule
 * around it, which is to copy when the firm has no such design yet and then call the PrintList
 * opener. The tests fill YRAPHARM themselves, so the counts do not depend on the shipped data. The
 * last one runs a second process on the same database to let two first prints meet.
 */
#include "framework/lists/designseed.h"
#include "core/registry/registry.h"
#include "framework/lists/printlist.h"

#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/core/sessiontest.h"
#include "tests/support/testpaths.h"
#include "tests/support/workerconnection.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace vexa;
using framework::PrintListRequest;

namespace {

class DesignSeed : public vexa::testing::SessionTest
{
protected:
    // Returned by reference, so that a test installs its print list by assigning to it. While
    // nothing is assigned, RaporListesiAc refuses the request.
    framework::PrintListOpener &printList() { return session().registry().part<framework::PrintList>().opener; }
    /// One shipped row; positions and the sort left NULL unless given.
    void ship(double key, const QString &rkodu, const QString &secdiz, const QString &sectip, const QString &sadi,
              const QVariant &xleft = QVariant(), const QVariant &getdec = 3, const QVariant &lsira = QVariant())
    {
        // An empty QVariant is stored as NULL: row 8 below gets XLEFT 120, GETDEC NULL and LSIRA
        // 1, while row 7 has NULL for XLEFT and LSIRA and 3 for GETDEC.
        db().exec("INSERT INTO YRAPHARM (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, XLEFT, GETDEC, LSIRA) "
                  "VALUES (:N, :RKODU, '01', :SECDIZ, :SECTIP, :SADI, :XLEFT, :GETDEC, :LSIRA)",
                  {{"N", key},
                   {"RKODU", rkodu},
                   {"SECDIZ", secdiz},
                   {"SECTIP", sectip},
                   {"SADI", sadi},
                   {"XLEFT", xleft},
                   {"GETDEC", getdec},
                   {"LSIRA", lsira}});
    }
    void shipInvoiceForms()
    {
        // The shipped designs are the test's own.
        db().exec("DELETE FROM YRAPHARM");
        // The rows are chosen so that each filter gives its own count: code F_FAT1 alone matches
        // three rows, kind F alone matches three others in part, and both together match only 7
        // and 8.
        ship(7, "F_FAT1", "F", "M", "Fatura");
        ship(8, "F_FAT1", "F", "", "Tutar", 120, QVariant(), 1);
        ship(9, "F_FAT1", "R", "M", "Fatura Raporu");
        ship(10, "F_TEK1", "F", "M", "Teklif");
    }
    int firmRows(const QString &condition = QStringLiteral("1=1"))
    {
        // The condition is joined to the statement as it stands, so it must be complete SQL with
        // its values quoted; the default counts the whole table.
        return db().scalar("SELECT COUNT(*) FROM YRAPHAR WHERE " + condition).toInt();
    }
};

TEST_P(DesignSeed, CopiesTheChosenRowsWithNewKeysAndZeroPositions)
{
    shipInvoiceForms();
    // Sets the highest key in use to 40, so the two copies must get 41 and 42 and not their
    // shipped keys 7 and 8.
    db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU) VALUES (40, 'BASKA')");
    const int copied = framework::RaporSatirAktar(
        session(), platform::SqlCondition::equals("RKODU", "F_FAT1") && platform::SqlCondition::equals("SECDIZ", "F"));
    EXPECT_EQ(copied, 2);

    platform::Query q(db(), "SELECT RAPHARNO, SADI, XLEFT, XTOP, DOSYA, GETDEC, LSIRA FROM YRAPHAR "
                            "WHERE RKODU = 'F_FAT1' ORDER BY RAPHARNO");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("RAPHARNO"), 41);
    EXPECT_EQ(q.text("SADI"), QStringLiteral("Fatura"));
    EXPECT_EQ(q.integer("XLEFT"), 0);
    EXPECT_FALSE(q.value("XTOP").isNull());
    // Checked apart from the text, because an empty string and NULL would both read as empty text.
    EXPECT_FALSE(q.value("DOSYA").isNull());
    EXPECT_EQ(q.text("DOSYA"), QString());
    // The decimals and the sort are copied as shipped, NULL staying NULL:
    // a NULL GETDEC is the grid's own sum format, 0 is no decimals.
    EXPECT_EQ(q.integer("GETDEC"), 3);
    EXPECT_TRUE(q.value("LSIRA").isNull());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("RAPHARNO"), 42);
    EXPECT_EQ(q.integer("XLEFT"), 120);
    EXPECT_TRUE(q.value("GETDEC").isNull());
    EXPECT_EQ(q.integer("LSIRA"), 1);
    EXPECT_FALSE(q.next());

    // No check for copies made before: a second call copies again.
    framework::RaporSatirAktar(session(), platform::SqlCondition::equals("RKODU", "F_FAT1"));
    // Two rows from the first call and three from this one, which has no condition on the kind and
    // so takes the "R" row too.
    EXPECT_EQ(firmRows("RKODU = 'F_FAT1'"), 5);
    framework::RaporSatirAktar(session(), {});
    // An empty condition copies all four shipped rows: 5 and 4, and the row 'BASKA' that was there
    // before.
    EXPECT_EQ(firmRows(), 10);
}

TEST_P(DesignSeed, AFailureMidwayLeavesNothingSeeded)
{
    shipInvoiceForms();
    // Kind F now covers rows 7, 8, 10 and 11. Rows 7 and 11 share the text "Fatura", so under the
    // unique index they cannot both be copied.
    ship(11, "F_FAT1", "F", "", "Fatura");
    // The third row copied collides with the first.
    db().exec("CREATE UNIQUE INDEX IX_TEST_YRAPHAR_SADI ON YRAPHAR (SADI)");
    EXPECT_THROW(framework::RaporSatirAktar(session(), platform::SqlCondition::equals("SECDIZ", "F")),
                 platform::DbError);
    EXPECT_EQ(firmRows(), 0);
    // A transaction left open by the error would take later statements into it, so the depth is
    // checked as well as the rows.
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(DesignSeed, PrintListSeedsTheDesignsOnceThenOpens)
{
    shipInvoiceForms();
    // Never opened; only their addresses matter, to show that the request reaches the opener
    // unchanged.
    platform::MemoryDataset master, detail;
    QList<PrintListRequest> opened;
    // The count is taken inside the opener, which proves that the designs are already there when
    // the list opens.
    printList() = [&](core::Session &, const PrintListRequest &r) {
        opened << r;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU = 'F_FAT1' AND SECDIZ = 'F'").toInt(), 2);
    };
    PrintListRequest request;
    request.FRkodu = "F_FAT1";
    request.FcSecDiz = "F";
    request.FDSetMaster = &master;
    request.FDSetDetail = &detail;
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    request.FnMasterFisNo = 15;

    // The second call must find the two rows and leave them; copying again, as RaporSatirAktar
    // alone does, would make four.
    EXPECT_TRUE(framework::RaporListesiAc(session(), request));
    EXPECT_TRUE(framework::RaporListesiAc(session(), request));
    EXPECT_EQ(firmRows(), 2);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].FDSetMaster, &master);
    EXPECT_EQ(opened[0].FDokumTipi, framework::TDokumTipleri::dtExcel);
    EXPECT_EQ(opened[0].FnMasterFisNo, 15);

    // A code without shipped designs copies nothing and still opens.
    request.FRkodu = "F_YOK";
    EXPECT_TRUE(framework::RaporListesiAc(session(), request));
    EXPECT_EQ(firmRows(), 2);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(DesignSeed, WithoutAPrintListItSaysSoAndCopiesNothing)
{
    shipInvoiceForms();
    PrintListRequest request;
    request.FRkodu = "F_FAT1";
    request.FcSecDiz = "F";
    EXPECT_FALSE(framework::RaporListesiAc(session(), request));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Rapor listesi kullanılamıyor"));
    // The check for an opener must come before the copying, or a refused print would still leave
    // designs behind.
    EXPECT_EQ(firmRows(), 0);
}

TEST_P(DesignSeed, FirstPrintOnTwoWorkstationsAtOnceCopiesTheDesignsOnce)
{
    shipInvoiceForms();
    const platform::ConnectionSettings settings = firm().settings();
    // The order the worker reads them in: code, kind, then the connection.
    const QStringList arguments = QStringList{QStringLiteral("F_FAT1"), QStringLiteral("F")}
                                + vexa::testing::workerConnectionArguments(settings);
    QProcess second;
    second.start(vexa::testing::testPath("designSeedWorker"), arguments);
    ASSERT_TRUE(second.waitForReadyRead(30000)) << second.readAllStandardError().toStdString();
    // The worker prints this once it is connected, so starting the process and connecting do not
    // count in the wait measured below.
    ASSERT_EQ(second.readLine().trimmed(), "ready");

    printList() = [](core::Session &, const PrintListRequest &) {};
    PrintListRequest request;
    request.FRkodu = "F_FAT1";
    request.FcSecDiz = "F";
    // This workstation copies first and is still in its transaction when
    // the other one presses the button.
    platform::Transaction first(session().DBConn);
    // Runs inside the outer transaction, so its copies stay uncommitted until first.commit().
    ASSERT_TRUE(framework::RaporListesiAc(session(), request));
    second.write("go\n");
    second.waitForBytesWritten();
    // False means that the worker is still running after 1.5 seconds, held up by the open
    // transaction. Had it gone ahead, it would have seen no designs and copied its own.
    EXPECT_FALSE(second.waitForFinished(1500)) << "the second print did not wait for the first";
    first.commit();

    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // "ready" was read earlier, so this is all that is left in the output.
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), "opened");
    // Four rows here would mean that both workstations had copied.
    EXPECT_EQ(firmRows("RKODU = 'F_FAT1' AND SECDIZ = 'F'"), 2);
}

VEXA_INSTANTIATE_BACKENDS(DesignSeed);

} // namespace

// The quotation boards without a window: what each column of the
// approval-based and of the group board lists, the screen sets, the layout
// file, the detail panel's statement and the group board's writes, on both
// backends; the standard arrangements of both boards by their tables.

#include "core/locks/recordkeylock.h"
#include "core/session/session.h"
#include "framework/boards/boardgeometry.h"
#include "framework/boards/boardlayoutfile.h"
#include "framework/boards/detailstatement.h"
#include "framework/boards/screensets.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/dberror.h"
#include "quotations/boards/approvalboard.h"
#include "quotations/boards/boarddescriptions.h"
#include "quotations/boards/groupboard.h"
#include "tests/quotations/model/boardsessiontest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using framework::StageRow;
using quotations::ApprovalColumn;
using quotations::BoardQuotation;
using quotations::GroupTarget;

namespace {

class QuotationBoardsModel : public vexa::testing::BoardSessionTest
{
protected:
    /// The quotations a statement lists, by FISNO.
    QStringList listed(const framework::SqlStatement &statement) { return keys(statement.sql, statement.params); }

    QStringList approvalColumn(const ApprovalColumn &column, const QString &sort = u"FISNO"_s)
    {
        return listed(quotations::approvalColumnStatement(column, u"KODU"_s, sort));
    }

    QStringList groupColumn(double team, const QString &status = {}, const QString &sort = u"FISNO"_s)
    {
        return listed(quotations::groupColumnStatement(session(), {team, status}, quotations::GroupStatusCodes::read(session()),
                                                       u"KODU"_s, sort));
    }

    QList<BoardQuotation> groupRows(double team)
    {
        platform::Query q(db(), u"SELECT FISNO, FISTURU, ISSIRANO FROM TEKLIF WHERE EKIPNO = :EKIPNO ORDER BY ISSIRANO, FISNO"_s);
        q.exec({{u"EKIPNO"_s, quotations::teamText(team)}});
        QList<BoardQuotation> rows;
        while (q.next())
            rows << BoardQuotation{q.number(u"FISNO"_s), q.text(u"FISTURU"_s), int(q.integer(u"ISSIRANO"_s))};
        return rows;
    }

    void storeStage(double ekipno, const QString &title, const QString &code = {})
    {
        db().exec(u"INSERT INTO TEKSTEP (EKIPNO, EKIPADI, ONAYKOD, DETAY, EKIPRENK, BTNRENK) VALUES (:N, :A, :K, 'H', 1, 2)"_s,
                  {{u"N"_s, ekipno}, {u"A"_s, title}, {u"K"_s, code}});
    }

    const framework::BoardDescription approvalBoard = quotations::approvalBoardDescription();
};

// Each column lists the quotations of its code by their latest approval
// step only; a pending step by its approver; "SB" by the account's shipping
// block, an account without the flag among the unblocked; a key of seven
// digits joins as well as a small one.
TEST_P(QuotationBoardsModel, ApprovalColumnsListQuotationsByTheirLatestStep)
{
    for (const auto &[fisno, account] : {std::pair{1.0, u"121"_s}, {2.0, u"121"_s}, {3.0, u"121"_s}, {4.0, u"120"_s},
                                         {5.0, u"121"_s}, {6.0, u"122"_s}, {1000001.0, u"121"_s}})
        storeQuotation(fisno, account);
    storeChain(1, {u"Y P01"_s, u"- P01"_s});
    storeChain(2, {u"Y P01"_s, u"O P01"_s, u"- P02"_s});
    storeChain(3, {u"Y P01"_s, u"O P01"_s, u"BB P01"_s});
    storeChain(4, {u"BB P01"_s, u"GB P01"_s, u"SB P01"_s});
    storeChain(5, {u"SB P01"_s});
    storeChain(6, {u"SB P01"_s});
    storeChain(1000001, {u"BB P01"_s, u"GB P01"_s});

    EXPECT_EQ(approvalColumn({{}, u"P01"_s, false}), QStringList{u"1"_s});
    EXPECT_EQ(approvalColumn({{}, u"P02"_s, false}), QStringList{u"2"_s});
    EXPECT_EQ(approvalColumn({{}, {}, false}), QStringList{});
    EXPECT_EQ(approvalColumn({u"BB"_s, {}, false}), QStringList{u"3"_s});
    EXPECT_EQ(approvalColumn({u"GB"_s, {}, false}), QStringList{u"1000001"_s});
    EXPECT_EQ(approvalColumn({u"SB"_s, {}, true}), QStringList{u"4"_s});
    EXPECT_EQ(approvalColumn({u"SB"_s, {}, false}), (QStringList{u"5"_s, u"6"_s}));

    const quotations::ApprovalColumnKey pending = quotations::approvalColumnKeyOf(session(), 2);
    EXPECT_EQ(pending.person, u"P02"_s);
    EXPECT_EQ(pending.code, QString());
    EXPECT_TRUE(pending.shownBy(u"P02"_s, QString()));
    EXPECT_FALSE(pending.shownBy(QString(), QString()));
    const quotations::ApprovalColumnKey ordered = quotations::approvalColumnKeyOf(session(), 4);
    EXPECT_TRUE(ordered.shownBy(QString(), u"SB"_s));
    EXPECT_TRUE(quotations::approvalColumnKeyOf(session(), 99).isEmpty());
}

// The view holds each chain's latest row, its key a number only when the
// text after the first "=" is a whole number of up to 15 digits.
TEST_P(QuotationBoardsModel, TheApprovalViewHoldsEachChainsLatestStepByItsNumber)
{
    int refno = 1000;
    for (const auto &[xwhere, code] : {std::pair{u"FISNO=7"_s, u"Y"_s}, {u"FISNO=7"_s, u"BB"_s}, {u"FISNO=123456789012345"_s, u"GB"_s},
                                       {u"FISNO=1234567890123456"_s, u"GB"_s}, {u"FISNO=12a"_s, u"GB"_s}, {u"FISNO="_s, u"GB"_s},
                                       {u"125"_s, u"GB"_s}, {u"A=1=2"_s, u"GB"_s}})
        db().exec(u"INSERT INTO KAYITONAY (REFNO, DOSYA, XWHERE, ONAYKOD) VALUES (:R, 'TEKLIF', :X, :K)"_s,
                  {{u"R"_s, double(++refno)}, {u"X"_s, xwhere}, {u"K"_s, code}});
    platform::Query q(db(), u"SELECT XWHERE, ONAYKOD, KAYITNO FROM KAYITONAYVIEW ORDER BY REFNO"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << q.text(u"XWHERE"_s) + u' ' + q.text(u"ONAYKOD"_s) + u' '
                    + (q.value(u"KAYITNO"_s).isNull() ? u"-"_s : QString::number(q.number(u"KAYITNO"_s), 'f', 0));
    EXPECT_EQ(rows, (QStringList{u"FISNO=7 BB 7"_s, u"FISNO=123456789012345 GB 123456789012345"_s,
                                 u"FISNO=1234567890123456 GB -"_s, u"FISNO=12a GB -"_s, u"FISNO= GB -"_s, u"125 GB -"_s,
                                 u"A=1=2 GB -"_s}));
}

// With the account's title shown the grid has it, and "C.H.Kodu" still
// sorts by the code: Zeta (120) before Alfa (121).
TEST_P(QuotationBoardsModel, TheTitleShowsWhileTheCodeSorts)
{
    storeQuotation(1, u"121"_s);
    storeQuotation(2, u"120"_s);
    storeChain(1, {u"BB P01"_s});
    storeChain(2, {u"BB P01"_s});
    platform::QueryDataset rows(db());
    const framework::SqlStatement statement =
        quotations::approvalColumnStatement({u"BB"_s, {}, false}, u"FIRMA"_s, u"KODU"_s);
    rows.setSql(statement.sql, statement.params);
    rows.open();
    QStringList titles;
    for (rows.first(); !rows.eof(); rows.next())
        titles << rows.fieldByName(u"FIRMA"_s).asString();
    EXPECT_EQ(titles, (QStringList{u"Zeta Makina"_s, u"Alfa Yapı"_s}));
    EXPECT_EQ(listed(quotations::approvalColumnStatement({u"BB"_s, {}, false}, u"FIRMA"_s, u"FISNO"_s)),
              (QStringList{u"1"_s, u"2"_s}));
}

// A set opens its shown stages in EKIPNO order; a stage added after the
// set was saved gets a hidden row at 200, 200, 150 × 200 when it next
// opens; a stage removed loses its row.
TEST_P(QuotationBoardsModel, ScreenSetsKeepOneRowPerStage)
{
    for (double n : {3.0, 1.0, 2.0})
        storeStage(n, u"Aşama %1"_s.arg(n));
    const framework::ScreenSets sets(db(), approvalBoard);
    sets.save(u"Genel"_s, {{3, QRect(10, 20, 300, 400)}, {1, QRect(5, 6, 7, 8)}});
    EXPECT_EQ(sets.names(), QStringList{u"Genel"_s});
    QList<double> shown;
    for (const StageRow &row : sets.open(u"Genel"_s))
        shown << row.EKIPNO;
    EXPECT_EQ(shown, (QList<double>{1, 3}));
    EXPECT_EQ(sets.open(u"Genel"_s).last().place, QRect(10, 20, 300, 400));

    storeStage(20, u"Yeni Aşama"_s, u"FB"_s);
    ASSERT_EQ(sets.open(u"Genel"_s).size(), 2);
    const std::optional<StageRow> added = sets.stage(20, u"Genel"_s);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->place, QRect(200, 200, 150, 200));
    EXPECT_EQ(added->value(u"ONAYKOD"_s), u"FB"_s);
    EXPECT_EQ(db().scalar(u"SELECT COALESCE(AKTIF, '') FROM TEKSTEPEKR WHERE EKRSETNAME = 'Genel' AND EKIPNO = 20"_s).toString(),
              QString());

    db().exec(u"DELETE FROM TEKSTEP WHERE EKIPNO = 2"_s);
    sets.complete(u"Genel"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TEKSTEPEKR WHERE EKRSETNAME = 'Genel'"_s).toInt(), 3);

    sets.remove(u"Genel"_s);
    EXPECT_EQ(sets.names(), QStringList{});
}

// A save that fails half-way (the second row refused) leaves the set as it
// was saved before.
TEST_P(QuotationBoardsModel, ASaveThatFailsKeepsThePreviousSet)
{
    storeStage(1, u"Bir"_s);
    storeStage(2, u"İki"_s);
    const framework::ScreenSets sets(db(), approvalBoard);
    sets.save(u"Genel"_s, {{1, QRect(1, 1, 100, 100)}});
    EXPECT_THROW(sets.save(u"Genel"_s, {{2, QRect(2, 2, 100, 100)}, {2, QRect(3, 3, 100, 100)}}), platform::DbError);
    const QList<StageRow> rows = sets.open(u"Genel"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().EKIPNO, 1);
    EXPECT_EQ(rows.first().place, QRect(1, 1, 100, 100));
}

// The layout file holds "set;column"; a set alone has no column; a missing
// or unreadable file opens nothing.
TEST_P(QuotationBoardsModel, TheLayoutFileKeepsTheSetAndTheSortColumn)
{
    QTemporaryDir folder;
    session().SistemYolu = folder.path();
    session().KullaniciKodu = u"7"_s;
    const QString path = framework::boardLayoutPath(session(), u"DefEkrTekTakip.txt"_s);
    EXPECT_EQ(path, QDir(folder.path()).filePath(u"7DefEkrTekTakip.txt"_s));
    EXPECT_FALSE(framework::readBoardLayout(path));
    ASSERT_TRUE(framework::writeBoardLayout(path, {u"Şube"_s, u"TARIH"_s, {}}));
    const std::optional<framework::BoardLayout> written = framework::readBoardLayout(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->screenSet, u"Şube"_s);
    EXPECT_EQ(written->sortColumn, u"TARIH"_s);

    QFile alone(path);
    ASSERT_TRUE(alone.open(QIODevice::WriteOnly));
    alone.write("Genel\r\n");
    alone.close();
    const std::optional<framework::BoardLayout> set = framework::readBoardLayout(path);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->screenSet, u"Genel"_s);
    EXPECT_EQ(framework::acceptedSortColumn(approvalBoard, set->sortColumn), u"FISNO"_s);
    EXPECT_EQ(framework::acceptedSortColumn(approvalBoard, u"evrakno"_s), u"EVRAKNO"_s);
    EXPECT_EQ(framework::acceptedSortColumn(approvalBoard, u"ACIKLAMA"_s), u"FISNO"_s);

    ASSERT_TRUE(QDir(folder.path()).mkpath(u"7DefEkrTekTakip2.txt"_s));
    EXPECT_FALSE(framework::readBoardLayout(framework::boardLayoutPath(session(), u"DefEkrTekTakip2.txt"_s)));
    session().KullaniciKodu = u"../7"_s;
    EXPECT_EQ(framework::boardLayoutPath(session(), u"DefEkrTekTakip.txt"_s), QString());
}

// Only rows naming a dictionary column of the quotation or of its account
// reach the detail statement, a column named twice once; it reads the
// record by its key.
TEST_P(QuotationBoardsModel, TheDetailStatementTakesOnlyDictionaryColumns)
{
    storeQuotation(7, u"120"_s);
    db().exec(u"INSERT INTO TEKSTEPH (TEKSTEPHNO, DOSYA, SAHA, ACIKLAMA) VALUES (1, 'KART', 'firma', 'Firma'), "
              "(2, 'TEKLIF', 'EVRAKNO', 'Evrak No'), (3, 'KART', 'YOKBOYLE', 'Yok'), (4, 'STOK', 'CINSI', 'Cinsi'), "
              "(5, 'KART', 'SEMT', 'Semt'), (6, 'TEKLIF', 'FIRMA', 'Tekrar')"_s);
    const framework::DetailStatement statement = framework::detailStatement(db(), approvalBoard);
    QStringList fields;
    for (const framework::DetailField &field : statement.fields)
        fields << field.column + u'=' + field.caption;
    EXPECT_EQ(fields, (QStringList{u"FIRMA=Firma :"_s, u"EVRAKNO=Evrak No :"_s, u"SEMT=Semt :"_s}));
    platform::QueryDataset record(db());
    record.setSql(statement.sql, {{u"FISNO"_s, 7.0}});
    record.open();
    ASSERT_EQ(record.recordCount(), 1);
    EXPECT_EQ(record.fieldByName(u"FIRMA"_s).asString(), u"Zeta Makina"_s);
    EXPECT_EQ(record.fieldByName(u"EVRAKNO"_s).asString(), u"T-7"_s);
    EXPECT_EQ(record.fieldByName(u"SEMT"_s).asString(), u"Kadıköy"_s);
}

// A group lists its quotations in the three codes, a status column the
// quotations of no group in its code; the user's authorisation codes
// narrow both.
TEST_P(QuotationBoardsModel, GroupColumnsListTheirQuotationsInTheThreeCodes)
{
    storeQuotation(1, u"120"_s, u"3"_s, u"A"_s);
    storeQuotation(2, u"120"_s, u"3"_s, u"*"_s);
    storeQuotation(3, u"120"_s, u"3"_s, u"X"_s);
    storeQuotation(4, u"120"_s, QString(), u"B"_s);
    storeQuotation(5, u"120"_s, u"0"_s, u"B"_s);
    storeQuotation(6, u"120"_s, u"4"_s, u"B"_s);
    EXPECT_EQ(groupColumn(3), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(groupColumn(0, u"B"_s), (QStringList{u"4"_s, u"5"_s}));
    EXPECT_EQ(groupColumn(0, u"X"_s), QStringList{});
    db().exec(u"UPDATE TEKLIF SET YETKIKODU = 'GIZLI' WHERE FISNO = 2"_s);
    EXPECT_EQ(groupColumn(3), QStringList{u"1"_s});
}

// A drop on group 3 (first preparer P01, no second) gives the quotation
// the group and P01, keeps its second preparer and its status and takes it
// out of the sequence, so that the numbering puts it first; a drop on
// status "B" clears the group and keeps the preparers.
TEST_P(QuotationBoardsModel, ADropAssignsTheGroupOrTheStatus)
{
    grant(u"M_TEKLIF"_s, {u"UPD"_s});
    storeQuotation(1, u"120"_s, u"3"_s, u"A"_s, 1);
    storeQuotation(2, u"120"_s, u"3"_s, u"A"_s, 2);
    storeQuotation(9, u"121"_s, u"5"_s, u"B"_s, 4);
    quotations::GroupBoardWrites writes(session());
    ASSERT_TRUE(writes.drop({9, u"Verilen"_s, 4}, GroupTarget{3, {}, u"P01"_s, {}}));
    EXPECT_EQ(column(9, u"EKIPNO"_s), u"3"_s);
    EXPECT_EQ(column(9, u"HAZIRLAYAN"_s), u"P01"_s);
    EXPECT_EQ(column(9, u"HAZIRLAYA2"_s), u"H2"_s);
    EXPECT_EQ(column(9, u"ISLAH"_s), u"B"_s);
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toInt(), 0);
    EXPECT_EQ(groupColumn(3, {}, u"ISSIRANO"_s), (QStringList{u"9"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(writes.numberSequence(groupRows(3)), (QList<int>{0, 1, 2}));
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toInt(), 1);
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toInt(), 3);
    // Numbered, the group writes nothing at its next reload.
    EXPECT_EQ(writes.numberSequence(groupRows(3)), QList<int>{});

    ASSERT_TRUE(writes.drop({1, u"Verilen"_s, 2}, GroupTarget{0, u"B"_s, {}, {}}));
    EXPECT_EQ(column(1, u"EKIPNO"_s), u"0"_s);
    EXPECT_EQ(column(1, u"ISLAH"_s), u"B"_s);
    EXPECT_EQ(column(1, u"HAZIRLAYAN"_s), u"H1"_s);
    EXPECT_EQ(column(1, u"HAZIRLAYA2"_s), u"H2"_s);
    EXPECT_EQ(groupColumn(0, u"B"_s), QStringList{u"1"_s});

    ASSERT_TRUE(writes.setUrgent({2, u"Verilen"_s, 3}, u"E"_s));
    ASSERT_TRUE(writes.setUrgent({2, u"Verilen"_s, 3}, u"H"_s));
    EXPECT_EQ(column(2, u"ACIL"_s), u"H"_s);
    ASSERT_TRUE(writes.swapSequence({2, u"Verilen"_s, 3}, {9, u"Verilen"_s, 1}));
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toInt(), 1);
    EXPECT_EQ(column(9, u"ISSIRANO"_s).toInt(), 3);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// Without the module's UPD right nothing is written: not a drop, not the
// sequence's numbering (silently), not a purchase quotation under a sales
// quotation's right.
TEST_P(QuotationBoardsModel, AWriteNeedsTheRightOfTheQuotationsModule)
{
    grant(u"M_TEKLIF"_s, {u"INS"_s});
    storeQuotation(1, u"120"_s, u"3"_s, u"A"_s, 5);
    storeQuotation(2, u"120"_s, u"3"_s, u"A"_s, 7, u"Alınan"_s);
    quotations::GroupBoardWrites writes(session());
    EXPECT_FALSE(writes.drop({1, u"Verilen"_s, 5}, GroupTarget{4, {}, u"P01"_s, {}}));
    EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
    EXPECT_EQ(column(1, u"EKIPNO"_s), u"3"_s);
    EXPECT_EQ(column(1, u"ISSIRANO"_s).toInt(), 5);
    EXPECT_EQ(writes.numberSequence(groupRows(3)), QList<int>{});

    grant(u"M_TEKLIF"_s, {u"UPD"_s});
    messages.clear();
    EXPECT_FALSE(writes.reassign({{1, u"Verilen"_s, 5}, {2, u"Alınan"_s, 7}}, GroupTarget{3, {}, u"P02"_s, {}}));
    EXPECT_EQ(messages.lastText(), u"Bu bölüm için yetkiniz yok"_s);
    EXPECT_EQ(column(1, u"HAZIRLAYAN"_s), u"H1"_s);
    EXPECT_EQ(writes.numberSequence(groupRows(3)), QList<int>{0});
}

// While another workstation holds a quotation's record lock, a drop on it
// is refused naming the holder and writes nothing; once released, it goes.
TEST_P(QuotationBoardsModel, ADropOnAQuotationAnotherSessionHoldsWritesNothing)
{
    grant(u"M_TEKLIF"_s, {u"UPD"_s});
    storeQuotation(1, u"120"_s, u"3"_s, u"A"_s, 5);
    quotations::GroupBoardWrites writes(session());
    {
        const std::unique_ptr<core::Session> other = newSession(u"8"_s);
        const core::RecordKeyLock held(*other, u"TEKLIF"_s, u"FISNO"_s, 1);
        ASSERT_TRUE(held.held());
        EXPECT_FALSE(writes.drop({1, u"Verilen"_s, 5}, GroupTarget{4, {}, u"P01"_s, {}}));
        EXPECT_EQ(messages.lastText(), u"Kayıt şu an kullanımdadır.\nKullanıcı kodu: 8"_s);
        EXPECT_FALSE(writes.setUrgent({1, u"Verilen"_s, 5}, u"E"_s));
        EXPECT_EQ(column(1, u"EKIPNO"_s), u"3"_s);
        EXPECT_EQ(column(1, u"ISSIRANO"_s).toInt(), 5);
        EXPECT_EQ(column(1, u"ACIL"_s), u"H"_s);
    }
    EXPECT_TRUE(writes.drop({1, u"Verilen"_s, 5}, GroupTarget{4, {}, u"P01"_s, {}}));
    EXPECT_EQ(column(1, u"EKIPNO"_s), u"4"_s);
    // The board's own lock went with the write.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'TEKLIF'"_s).toInt(), 0);
}

// The numbering at a reload passes over a quotation another workstation
// holds, silently, and numbers it once it is free.
TEST_P(QuotationBoardsModel, TheNumberingLeavesAQuotationAnotherSessionHoldsAsItIs)
{
    grant(u"M_TEKLIF"_s, {u"UPD"_s});
    storeQuotation(1, u"120"_s, u"3"_s, u"A"_s, 7);
    storeQuotation(2, u"120"_s, u"3"_s, u"A"_s, 8);
    quotations::GroupBoardWrites writes(session());
    {
        const std::unique_ptr<core::Session> other = newSession(u"8"_s);
        const core::RecordKeyLock held(*other, u"TEKLIF"_s, u"FISNO"_s, 1);
        ASSERT_TRUE(held.held());
        EXPECT_EQ(writes.numberSequence(groupRows(3)), QList<int>{1});
        EXPECT_EQ(column(1, u"ISSIRANO"_s).toInt(), 7) << "the held quotation keeps its number";
        EXPECT_EQ(column(2, u"ISSIRANO"_s).toInt(), 2);
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    }
    // Released, it follows the one numbered before it.
    EXPECT_EQ(writes.numberSequence(groupRows(3)), (QList<int>{0, 1}));
    EXPECT_EQ(column(2, u"ISSIRANO"_s).toInt(), 1);
    EXPECT_EQ(column(1, u"ISSIRANO"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'TEKLIF'"_s).toInt(), 0);
}

VEXA_INSTANTIATE_BACKENDS(QuotationBoardsModel);

/// The standard arrangement of a board on a host of 1206 × 606: C = 197,
/// R = 300; `panels` are (key, code, value) and their places in the table's
/// order.
struct ArrangedCase
{
    double key;
    const char16_t *code;
    const char16_t *value;
    QRect place;
};

void expectArranged(const framework::BoardDescription &board, std::initializer_list<ArrangedCase> cases)
{
    const QSize host(1206, 606);
    for (const ArrangedCase &c : cases) {
        const framework::ArrangedPanel panel{c.key, QString::fromUtf16(c.code), QString::fromUtf16(c.value)};
        EXPECT_EQ(framework::standardColumnPlace(board.arrangement, panel, QRect(999, 9, 10, 10), host), c.place)
            << c.key << " " << panel.code.toStdString();
    }
    EXPECT_EQ(framework::standardDetailPlace(host), QRect(3, 3 * 150 + 34 + 3, 3 * 197, 300 - 150 - 33));
}

TEST(QuotationBoardArrangement, TheApprovalBoardPlacesItsStagesByItsTable)
{
    expectArranged(quotations::approvalBoardDescription(),
                   {{1, u"", u"", QRect(3, 3, 197, 300)},
                    {2, u"", u"", QRect(200, 3, 197, 300)},
                    {3, u"", u"", QRect(397, 3, 197, 300)},
                    {4, u"", u"", QRect(594, 3, 197, 300)},
                    {10, u"BB", u"", QRect(811, 3, 197, 300)},
                    {11, u"GB", u"", QRect(1008, 3, 197, 300)},
                    {5, u"", u"", QRect(3, 303, 197, 183)},
                    {6, u"", u"", QRect(200, 303, 197, 183)},
                    {7, u"", u"", QRect(397, 303, 197, 183)},
                    {8, u"FB", u"", QRect(614, 303, 197, 300)},
                    {13, u"SB", u"E", QRect(811, 303, 197, 300)},
                    {12, u"SB", u"H", QRect(1008, 303, 197, 300)},
                    {9, u"", u"", QRect(999, 303, 197, 300)}});
}

TEST(QuotationBoardArrangement, TheGroupBoardPlacesItsGroupsAndStatusesByItsTable)
{
    expectArranged(quotations::groupBoardDescription(u"KODU"_s),
                   {{1, u"", u"", QRect(3, 3, 197, 300)},
                    {5, u"", u"", QRect(791, 3, 197, 300)},
                    {0, u"A", u"", QRect(1008, 3, 197, 300)},
                    {6, u"", u"", QRect(3, 303, 197, 183)},
                    {8, u"", u"", QRect(397, 303, 197, 183)},
                    {9, u"", u"", QRect(594, 303, 197, 300)},
                    {0, u"*", u"", QRect(811, 303, 197, 300)},
                    {0, u"B", u"", QRect(1008, 303, 197, 300)},
                    {0, u"C", u"", QRect(999, 303, 197, 300)}});
}


/// A firm as the upgrade makes it, with the boards' shipped layouts.
class ShippedQuotationBoards : public vexa::testing::SessionTest
{
protected:
    /// The stages set "Genel" shows, each where the standard arrangement
    /// puts it on a host of 890 x 690; no stage it shows is one the
    /// arrangement leaves where it stands.
    void expectStandardSet(const framework::BoardDescription &board, const QString &codeColumn, const QList<double> &shown)
    {
        const QSize host(890, 690);
        const QList<framework::StageRow> rows = framework::ScreenSets(db(), board).open(u"Genel"_s);
        QList<double> stages;
        for (const framework::StageRow &row : rows) {
            stages << row.EKIPNO;
            if (row.detail) {
                EXPECT_EQ(row.place, framework::standardDetailPlace(host)) << row.EKIPNO;
                continue;
            }
            QString code = row.value(codeColumn).trimmed();
            if (code == u"-"_s)
                code.clear();
            const bool team = board.arrangement.key == framework::StandardArrangement::Key::Team;
            const framework::ArrangedPanel panel{team && !code.isEmpty() ? 0 : row.EKIPNO, code, row.value(u"SEVKENGEL"_s)};
            EXPECT_EQ(framework::standardColumnPlace(board.arrangement, panel, QRect(-1, -1, 1, 1), host), row.place)
                << row.EKIPNO;
        }
        EXPECT_EQ(stages, shown);
        EXPECT_EQ(framework::ScreenSets(db(), board).names(), QStringList{u"Genel"_s});
    }
};

// A new firm's boards open on "Genel": on the approval board the stages its
// standard arrangement places (1 to 7, the printing, sending and two order
// columns, the detail panel), on the group board the groups 1 to 8, the
// state "A" and the detail panel.
TEST_P(ShippedQuotationBoards, TheScreenSetsStandWhereTheStandardArrangementPutsThem)
{
    expectStandardSet(quotations::approvalBoardDescription(), u"ONAYKOD"_s, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14});
    expectStandardSet(quotations::groupBoardDescription(u"FIRMA"_s), u"ISLAH"_s, {1, 2, 3, 4, 5, 6, 7, 8, 11, 14});
}

VEXA_INSTANTIATE_BACKENDS(ShippedQuotationBoards);

} // namespace

// The source records of a posted voucher on both backends: each letter's
// list holds the records stamped with the voucher, and a record opens the
// form it belongs to.
#include "ledger/reports/sourcerecords.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Turns lists and openings into short texts, so that a whole expectation fits in one table row of
// a test.
class SourceRecords : public vexa::testing::SessionTest
{
protected:
    QStringList listed(const QString &letter, double voucher)
    {
        // A letter without a list gives a null pointer, reported as "none" to keep it apart from a
        // list that finds no records.
        const ledger::SourceList *list = ledger::sourceList(letter);
        if (!list)
            return {u"none"_s};
        platform::Query q(db(), list->sql);
        q.bind(u"MHFISNO"_s, voucher).exec();
        QStringList keys;
        while (q.next())
            keys << QString::number(q.number(u"REFNO"_s));
        return keys;
    }

    // Writes an opening as opener, key field, values in brackets and page. Check 31 becomes "cekAc
    // BOREFNO [31]".
    static QString text(const std::optional<ledger::SourceRecordOpening> &o)
    {
        if (!o)
            return u"nothing"_s;
        // The values bound to the condition come first in their own order, followed by the named
        // extras.
        QStringList extras;
        for (auto it = o->csorgu.params().cbegin(); it != o->csorgu.params().cend(); ++it)
            extras << it->value.toString();
        // Sorted so that the text does not depend on the order in which the container returns its
        // keys.
        QStringList names = o->extras.keys();
        names.sort();
        for (const QString &name : names)
            extras << name + u'=' + o->extras.value(name).toString();
        // The first word of the condition is the key field. Trimming removes the blank left behind
        // when cActivePage is empty.
        return u"%1 %2 [%3] %4"_s.arg(o->opener, o->csorgu.sql().section(u' ', 0, 0), extras.join(u','), o->cActivePage)
            .trimmed();
    }
};

TEST_P(SourceRecords, EachLetterListsTheRecordsOfItsVoucherByDateAndMAndKNone)
{
    // Record 12 has the earlier date, so the expected order 12, 11 can come only from the date and
    // not from the key. Record 13 belongs to voucher 8 and must stay out.
    db().exec(u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, MHFISNO, CFISNO) VALUES (12, '2024-03-02', 'C1', 7, 0), "
              "(11, '2024-03-03', 'C1', 7, 4), (13, '2024-03-01', 'C1', 8, 0)"_s);
    db().exec(u"INSERT INTO BANKAH (BREFNO, TARIH, MHFISNO) VALUES (21, '2024-03-01', 7), (22, '2024-03-01', NULL)"_s);
    db().exec(u"INSERT INTO CEKB (BOREFNO, TARIH, MHFISNO) VALUES (31, '2024-03-01', 7), (32, '2024-03-01', 6)"_s);
    db().exec(u"INSERT INTO SENB (BOREFNO, TARIH, MHFISNO) VALUES (41, '2024-03-01', 7)"_s);
    db().exec(u"INSERT INTO KKM (REFNO, TARIH, MHFISNO) VALUES (51, '2024-03-01', 7)"_s);
    // Inserted with the later date first, and with two values of FISTURU, since letter F lists
    // both.
    db().exec(u"INSERT INTO STKFIS (FISNO, TARIH, FISTURU, MHFISNO) VALUES (62, '2024-03-05', 'Satış', 7), "
              "(61, '2024-03-04', 'Alış', 7)"_s);
    const struct
    {
        QString letter;
        QString caption;
        QString layout;
        QStringList keys;
    } cases[] = {
        {u"C"_s, u"Cari Hareketleri"_s, u"L_MHENTCARI"_s, {u"12"_s, u"11"_s}},
        {u"B"_s, u"Banka Hareketleri"_s, u"L_MHENTBANKA"_s, {u"21"_s}},
        {u"E"_s, u"Çek Hareketleri"_s, u"L_MHENTCEKB"_s, {u"31"_s}},
        {u"R"_s, u"Kredi Kartı Hareketleri"_s, u"L_MHENTKKM"_s, {u"51"_s}},
        {u"F"_s, u"Fatura Hareketleri"_s, u"L_MHENTFAT"_s, {u"61"_s, u"62"_s}},
        {u"S"_s, u"Senet Hareketleri"_s, u"L_MHENTSENB"_s, {u"41"_s}},
    };
    for (const auto &c : cases) {
        const ledger::SourceList *list = ledger::sourceList(c.letter);
        // Stops the test here on a null list, before the pointer is used.
        ASSERT_TRUE(list) << qPrintable(c.letter);
        EXPECT_EQ(list->caption, c.caption);
        EXPECT_EQ(list->layout, c.layout);
        EXPECT_EQ(listed(c.letter, 7), c.keys) << qPrintable(c.letter);
    }
    // Record 22 has a null MHFISNO, and asking for voucher 0 finds it, so null counts as 0 in this
    // list.
    EXPECT_EQ(listed(u"B"_s, 0), QStringList{u"22"_s});
    for (const QString &letter : {u"M"_s, u"K"_s, QString()})
        EXPECT_EQ(listed(letter, 7), QStringList{u"none"_s}) << qPrintable(letter);
}

TEST_P(SourceRecords, ARecordOpensItsOwnFormWithItsKey)
{
    // For letter F the opening depends on the stored FISTURU and FISTURU2, so these rows must
    // exist. The other letters open without any record being inserted here.
    db().exec(u"INSERT INTO STKFIS (FISNO, FISTURU, FISTURU2) VALUES (1, 'Alış', 'T'), (2, 'Alış', NULL), (3, 'Satış', ''), "
              "(4, 'Gider Faturası', ''), (5, 'Konsinye çıkış', ''), (6, 'Sayım', '')"_s);
    const struct
    {
        QString letter;
        // A cFisNo other than 0 matters for letter C: with 4 the opening goes by CFISNO 4 and no
        // longer by the record's own key 11.
        double refNo, cFisNo;
        // Among the F cases, cFisturu2 appears only when FISTURU2 has text; null and empty both
        // leave it out. Record 6 exists but its FISTURU has no form, while 0 and 99 have no
        // record, and all three open nothing.
        QString opens;
    } cases[] = {
        {u"C"_s, 11, 0, u"cariharAc CREFNO [11,cModul=M_CARI_HAREKET,cObjKod=0061]"_s},
        {u"C"_s, 11, 4, u"caritopluhareketAc CFISNO [4]"_s},
        {u"B"_s, 21, 0, u"bnkh01Ac BREFNO [21,lKK=false]"_s},
        {u"E"_s, 31, 0, u"cekAc BOREFNO [31]"_s},
        {u"R"_s, 51, 0, u"kredikAc REFNO [51]"_s},
        {u"S"_s, 41, 0, u"senAc BOREFNO [41]"_s},
        {u"F"_s, 1, 0, u"furetimharAc FISNO [1,cFisturu2=T,cObjKod=0050,cno=03] 1"_s},
        {u"F"_s, 2, 0, u"furetimharAc FISNO [2,cObjKod=0050,cno=03] 1"_s},
        {u"F"_s, 3, 0, u"furetimharAc FISNO [3,cObjKod=0050,cno=04] 1"_s},
        {u"F"_s, 4, 0, u"furetimharAc FISNO [4,cObjKod=0053,cno=16] 1"_s},
        {u"F"_s, 5, 0, u"furetimharAc FISNO [5,cObjKod=0050,cno=10] 1"_s},
        {u"F"_s, 6, 0, u"nothing"_s},
        {u"F"_s, 0, 0, u"nothing"_s},
        {u"F"_s, 99, 0, u"nothing"_s},
        {u"M"_s, 1, 0, u"nothing"_s},
        {u"K"_s, 1, 0, u"nothing"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(ledger::sourceRecordOpening(db(), c.letter, c.refNo, c.cFisNo)), c.opens)
            << qPrintable(c.letter) << ' ' << c.refNo;
}

VEXA_INSTANTIATE_BACKENDS(SourceRecords);

} // namespace

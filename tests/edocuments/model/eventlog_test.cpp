// The e-documents' event log: its rows as written, the latest row of each
// document in KONAYEFSD_VIEW, and the account's values of an invoice.
#include "edocuments/common/eventlog.h"

#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Writes log rows through KayitOnayEFYaz on the session's connection and reads them back with
// plain SQL, so the checks see what the database holds. The tests rely on KAYITONAYEF being empty
// at their start: one expects a single row in it, another none. rows() turns a result set into a
// list of strings, so a whole result is compared with one literal.
class EventLog : public vexa::testing::SessionTest
{
protected:
    // Cells are joined in SELECT order and a NULL becomes an empty cell: IRSM|42|1000|İRSALİYE
    // GÖNDERİLDİ| ends in a bar because ACIKLAMA4 has no text. The list is compared in order, so a
    // query giving several rows needs an ORDER BY.
    QStringList rows(const QString &sql)
    {
        platform::Query q(db(), sql);
        q.exec();
        QStringList found;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            found << cells.join(u'|');
        }
        return found;
    }
};

TEST_P(EventLog, WritesOneRowWithItsTextsCut)
{
    // Both bounds come from the database server's clock, with a second to spare on each side, so a
    // TARIH stored without its fraction still falls between them.
    const QDateTime before = db().serverNow().addSecs(-1);
    // Three texts are longer than what is kept: 300 is cut to 250, 800 to 750 and 260 to 250. A
    // different letter in each shows which argument lands in which column.
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, -101, QString(300, u'a'), 42, QString(800, u'b'),
                               QString(260, u'c'), u"Fatura reddedildi"_s);
    platform::Query q(db(), u"SELECT REFNO, FISNO, DOSYA, TARIH, KNO, ONAYKOD, ACIKLAMA, ACIKLAMA2, ACIKLAMA3, ACIKLAMA4 "
                            "FROM KAYITONAYEF"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.number(u"REFNO"_s), 0);
    EXPECT_EQ(q.number(u"FISNO"_s), 42);
    EXPECT_EQ(q.text(u"DOSYA"_s), u"STKFIS"_s);
    EXPECT_EQ(q.text(u"KNO"_s), u"7"_s);
    EXPECT_EQ(q.text(u"ONAYKOD"_s), u"-101"_s);
    EXPECT_EQ(q.text(u"ACIKLAMA"_s), QString(250, u'a'));
    EXPECT_EQ(q.text(u"ACIKLAMA2"_s), QString(750, u'b'));
    EXPECT_EQ(q.text(u"ACIKLAMA3"_s), QString(250, u'c'));
    EXPECT_EQ(q.text(u"ACIKLAMA4"_s), u"Fatura reddedildi"_s);
    const QDateTime written = platform::Query::toDateTime(q.value(u"TARIH"_s));
    EXPECT_GE(written, before) << qPrintable(written.toString(Qt::ISODate));
    EXPECT_LE(written, db().serverNow().addSecs(1)) << qPrintable(written.toString(Qt::ISODate));
    EXPECT_FALSE(q.next());
}

TEST_P(EventLog, TheViewGivesEachDocumentsLatestRow)
{
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1000, u"FATURA GÖNDERİLDİ"_s, 42);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1200, u"Kabul"_s, 42, {}, {}, u"Fatura kabul edildi"_s);
    // The waybill shares number 42 with the invoice, so the view has to tell documents apart by
    // DOSYA and FISNO together.
    edocuments::KayitOnayEFYaz(session(), edocuments::WaybillTable, 1000, u"İRSALİYE GÖNDERİLDİ"_s, 42);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1300, u"Ret"_s, 42, {}, {}, u"Fatura reddedildi"_s);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1000, u"FATURA GÖNDERİLDİ"_s, 43);
    EXPECT_EQ(rows(u"SELECT DOSYA, FISNO, ONAYKOD, ACIKLAMA, ACIKLAMA4 FROM KONAYEFSD_VIEW ORDER BY DOSYA, FISNO"_s),
              (QStringList{u"IRSM|42|1000|İRSALİYE GÖNDERİLDİ|"_s, u"STKFIS|42|1300|Ret|Fatura reddedildi"_s,
                           u"STKFIS|43|1000|FATURA GÖNDERİLDİ|"_s}));
}

TEST_P(EventLog, ARowWrittenInATransactionGoesWithIt)
{
    {
        // The log writes on the session's connection, in its transaction.
        platform::Transaction t(session().DBConn);
        // Nothing commits t, so leaving the block rolls the row back. A log written on another
        // connection would survive and make the count 1.
        edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1000, u"FATURA GÖNDERİLDİ"_s, 42);
    }
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM KAYITONAYEF"_s), QStringList{u"0"_s});
}

TEST_P(EventLog, TheInvoicesAccountGivesItsMailbox)
{
    db().exec(u"INSERT INTO KART (KODU, FIRMA, EFEMAIL, EFATSEN) VALUES ('120', 'Alıcı', 'urn:mail:defaultpk@alici.com', '3')"_s);
    // Invoice 43 names an account that has no KART row, and 44 is not inserted at all. Both
    // lookups give an empty text, not an error.
    db().exec(u"INSERT INTO STKFIS (FISNO, KODU) VALUES (42, '120'), (43, '999')"_s);
    EXPECT_EQ(edocuments::FaturaCariDegerAl(session(), u"EFEMAIL"_s, 42), u"urn:mail:defaultpk@alici.com"_s);
    EXPECT_EQ(edocuments::FaturaCariDegerAl(session(), u"EFATSEN"_s, 42), u"3"_s);
    EXPECT_EQ(edocuments::FaturaCariDegerAl(session(), u"EFEMAIL"_s, 43), QString()) << "an account without a card";
    EXPECT_EQ(edocuments::FaturaCariDegerAl(session(), u"EFEMAIL"_s, 44), QString()) << "no such invoice";
    // The second argument is a column's name, not a value; a text that is no such name ends in
    // LogicError.
    EXPECT_THROW(edocuments::FaturaCariDegerAl(session(), u"FIRMA; DROP TABLE KART"_s, 42), platform::LogicError);
}

VEXA_INSTANTIATE_BACKENDS(EventLog);

} // namespace

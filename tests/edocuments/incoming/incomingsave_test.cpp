// A received document's draft saved as a purchase document: the checks
// before, the rows in one transaction, the UUID stored once however many
// save it, the XML copy named by the UUID.
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "tests/edocuments/incoming/incomingfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <future>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::testing;
using namespace vexa::edocuments;
using namespace Qt::StringLiterals;

namespace {

class IncomingSaveTest : public IncomingFixture
{
protected:
    int count(const QString &sql, const platform::SqlParams &params = {})
    {
        return db().scalar(sql, params).toInt();
    }

    /// Each STOKHAR row of the document: REFNO, FISNO, IFISNO, SIRANO,
    /// NETTUTAR, in key order.
    QList<QVariantList> linesOf(const char *link, double key)
    {
        platform::Query q(db(), u"SELECT REFNO, FISNO, IFISNO, SIRANO, NETTUTAR, NETFIYAT FROM STOKHAR WHERE %1 = :KEY "
                                "ORDER BY REFNO"_s.arg(QLatin1String(link)));
        q.exec({{u"KEY"_s, key}});
        QList<QVariantList> rows;
        while (q.next())
            rows << QVariantList{q.number(u"REFNO"_s), q.number(u"FISNO"_s), q.number(u"IFISNO"_s),
                                 q.number(u"SIRANO"_s), q.number(u"NETTUTAR"_s), q.number(u"NETFIYAT"_s)};
        return rows;
    }

    /// The draft of the invoice from a supplier without a card.
    IncomingDraft newSupplierInvoice()
    {
        return readInvoice(invoiceXml().replace(">5555555555<", ">9999999999<"));
    }
};

// The checks before saving, in their order, each in the invoice's and the
// waybill's words; a draft they pass has none.
TEST_P(IncomingSaveTest, TheChecksBeforeSavingSayWhatIsMissing)
{
    const IncomingDraft invoice = readInvoice(invoiceXml());
    const IncomingDraft waybill = read(ReceivedKind::Waybill, waybillXml());
    const auto with = [](const IncomingDraft &draft, auto change) {
        SaveRequest request = requestFor(draft);
        change(request);
        return saveRefusal(draft, request).value_or(u"-"_s);
    };
    const struct
    {
        const char *name;
        std::function<void(SaveRequest &)> change;
        const char *invoiceText, *waybillText;
    } cases[] = {
        {"nothing missing", [](SaveRequest &) {}, "-", "-"},
        {"the row was stored", [](SaveRequest &r) { r.listKey = u"12"_s; }, "Fatura daha önce kaydedilmiş",
         "İrsaliye daha önce kaydedilmiş"},
        {"a blank key is none", [](SaveRequest &r) { r.listKey = u" "_s; }, "-", "-"},
        {"no account", [](SaveRequest &r) { r.accountCode = u" "_s; }, "C.H.Kodu giriniz.", "C.H.Kodu giriniz."},
        {"no depot", [](SaveRequest &r) { r.depot = QString(); }, "Depo kod giriniz.", "Depo kod giriniz."},
        {"a sales kind", [](SaveRequest &r) { r.kind = u"Satış"_s; }, "Fatura tür bilgisi giriniz.",
         "İrsaliye tür bilgisi giriniz."},
        {"a returned purchase", [](SaveRequest &r) { r.kind = u"İade alınan"_s; }, "-", "-"},
        {"an expense invoice", [](SaveRequest &r) { r.kind = u"Gider Faturası"_s; }, "-",
         "İrsaliye tür bilgisi giriniz."},
        {"another row selected", [](SaveRequest &r) { r.listUuid = u"0000"_s; },
         "Okunmayan fatura ile incelenen fatura farklıdır.", "Okunmayan irsaliye ile incelenen irsaliye farklıdır."},
        {"the first check first", [](SaveRequest &r) { r.listKey = u"1"_s; r.accountCode.clear(); r.depot.clear(); },
         "Fatura daha önce kaydedilmiş", "İrsaliye daha önce kaydedilmiş"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(with(invoice, c.change), QString::fromUtf8(c.invoiceText));
        EXPECT_EQ(with(waybill, c.change), QString::fromUtf8(c.waybillText));
    }
    EXPECT_EQ(saveRefusal(IncomingDraft(), requestFor(invoice)), u"Okunmayan fatura ile incelenen fatura farklıdır."_s)
        << "nothing read";
    EXPECT_EQ(saveQuestion(invoice, requestFor(invoice)),
              InvoiceUuid + u"\nReferans numaralı fatura <Alış> olarak kaydedilecektir. Devam?"_s);
}

// An invoice of three lines from a new supplier: its header under a new
// key, three lines each under a fresh key with the totals engine's net
// amounts, the supplier's card and the log row 200; the values the window
// holds at saving (kind, account, depot) are the ones written.
TEST_P(IncomingSaveTest, SavingAnInvoiceWritesItsRowsInOneGo)
{
    insert("STOKHAR", {{"REFNO", 500}, {"FISNO", 0}, {"STOKKOD", "VIDA"}});
    const IncomingDraft draft = newSupplierInvoice();
    SaveRequest request = requestFor(draft);
    request.kind = u"İade alınan"_s;
    request.depot = u"D2"_s;
    const double key = saveReceivedDocument(session(), draft, request);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :K AND EFATUUID = :U AND FISTURU = :T AND DEPOKOD = "
                    "'D2' AND KODU = :C AND EVRAKNO = 'TED2025000000123' AND GC = 'G'"_s,
                    {{u"K"_s, key}, {u"U"_s, InvoiceUuid}, {u"T"_s, u"İade alınan"_s}, {u"C"_s, draft.accountCode}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :K AND KDVTOP = 32 AND GENTOP = 234.25 AND KKEG1 = 1.5 "
                    "AND ARATUTAR1 = 200 AND KDVFARK IS NULL"_s,
                    {{u"K"_s, key}}),
              1)
        << "the totals engine's totals, the further taxes with them";
    const QList<QVariantList> lines = linesOf("FISNO", key);
    ASSERT_EQ(lines.size(), 3);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_GT(lines[i][0].toDouble(), 500) << "a key of the counter, above those stored";
        EXPECT_EQ(lines[i][2].toDouble(), 0) << "IFISNO";
    }
    EXPECT_NE(lines[0][0], lines[1][0]);
    EXPECT_NE(lines[1][0], lines[2][0]);
    EXPECT_EQ((QVariantList{lines[0][4], lines[1][4], lines[2][4]}), (QVariantList{100.0, 20.0, 80.0}));
    EXPECT_EQ((QVariantList{lines[0][5], lines[1][5], lines[2][5]}), (QVariantList{2.5, 1.6, 10.0}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :K AND FISTURU = :T AND DEPOKOD = 'D2' AND KODU = :C"_s,
                    {{u"K"_s, key}, {u"T"_s, u"İade alınan"_s}, {u"C"_s, draft.accountCode}}),
              3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KART WHERE KODU = :C AND VNUMARA = '9999999999' AND CMD = 'T' AND CKP = 'K'"_s,
                    {{u"C"_s, draft.accountCode}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF WHERE DOSYA = 'STKFIS' AND FISNO = :K AND ONAYKOD = '200' "
                    "AND ACIKLAMA = 'FATURA ALINDI'"_s,
                    {{u"K"_s, key}}),
              1);

    // The same UUID again, from a list that does not know it was stored.
    try {
        saveReceivedDocument(session(), draft, requestFor(draft));
        ADD_FAILURE() << "saved twice";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), u"Fatura daha önce kaydedilmiş"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR"_s), 4);
}

// An account code the user changed to an existing card writes no card; a
// draft of a known supplier writes none either.
TEST_P(IncomingSaveTest, AnExistingAccountGetsNoSecondCard)
{
    const int cards = count(u"SELECT COUNT(*) FROM KART"_s);
    const IncomingDraft drafted = newSupplierInvoice();
    SaveRequest request = requestFor(drafted);
    request.accountCode = u"120"_s;
    const double key = saveReceivedDocument(session(), drafted, request);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KART"_s), cards);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :K AND KODU = '120'"_s, {{u"K"_s, key}}), 1);
}

// A failure once the lines are written (here the log's table is gone)
// leaves nothing of the document: no header, no line, no card.
TEST_P(IncomingSaveTest, AFailureAfterTheLinesLeavesNoneOfThem)
{
    const int cards = count(u"SELECT COUNT(*) FROM KART"_s);
    const IncomingDraft draft = newSupplierInvoice();
    db().exec(u"ALTER TABLE KAYITONAYEF RENAME TO KAYITONAYEF_YOK"_s);
    EXPECT_ANY_THROW(saveReceivedDocument(session(), draft, requestFor(draft)));
    db().exec(u"ALTER TABLE KAYITONAYEF_YOK RENAME TO KAYITONAYEF"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KART"_s), cards);
    // Nothing is held either: the document saves afterwards.
    EXPECT_NO_THROW(saveReceivedDocument(session(), draft, requestFor(draft)));
}

// Two workstations saving one document at the same moment store it once:
// the second waits for the first's transaction and then finds its UUID.
TEST_P(IncomingSaveTest, TwoWorkstationsSavingOneDocumentStoreIt)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's write lock already makes one wait for the other";
    const QByteArray xml = invoiceXml();
    std::promise<void> read;
    std::promise<void> started;
    std::future<QString> second;
    {
        const IncomingDraft draft = readInvoice(xml);
        // The first workstation's save inside a transaction it keeps open a
        // moment longer.
        platform::Transaction tx(session().DBConn);
        saveReceivedDocument(session(), draft, requestFor(draft));
        second = std::async(std::launch::async, [&] {
            const std::unique_ptr<core::Session> other = newSession(u"8"_s);
            const IncomingDraft same = readReceivedDocument(*other, ReceivedKind::Invoice, xml, InvoiceUuid,
                                                            u"Alış"_s, u"D1"_s);
            started.set_value();
            try {
                saveReceivedDocument(*other, same, requestFor(same));
            } catch (const platform::UserError &e) {
                return e.text();
            }
            return QString();
        });
        started.get_future().wait();
        QThread::msleep(500);
        tx.commit();
    }
    EXPECT_EQ(second.get(), u"Fatura daha önce kaydedilmiş"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE EFATUUID = :U"_s, {{u"U"_s, InvoiceUuid}}), 1);
}

// A waybill of three lines: lines linked by IFISNO, FISNO 0, each line's
// SIRANO its REFNO; its log row is the waybill's.
TEST_P(IncomingSaveTest, SavingAWaybillLinksItsLinesByIfisno)
{
    const IncomingDraft draft = read(ReceivedKind::Waybill, waybillXml());
    const double key = saveReceivedDocument(session(), draft, requestFor(draft));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM IRSM WHERE FISNO = :K AND EIRSUUID = :U AND FATFISNO = 0"_s,
                    {{u"K"_s, key}, {u"U"_s, WaybillUuid}}),
              1);
    const QList<QVariantList> lines = linesOf("IFISNO", key);
    ASSERT_EQ(lines.size(), 3);
    for (const QVariantList &line : lines) {
        EXPECT_EQ(line[1].toDouble(), 0) << "FISNO";
        EXPECT_EQ(line[3], line[0]) << "SIRANO is the REFNO";
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF WHERE DOSYA = 'IRSM' AND FISNO = :K AND ONAYKOD = '200' "
                    "AND ACIKLAMA = :T"_s,
                    {{u"K"_s, key}, {u"T"_s, u"İRSALİYE ALINDI"_s}}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KART WHERE VNUMARA = '7777777777'"_s), 1) << "the new supplier's card";
}

// The copy of the document is named by its UUID, whatever the sender put
// in its number; a UUID that is no plain name names no file.
TEST_P(IncomingSaveTest, TheCopyIsNamedByTheUuidAlone)
{
    QTemporaryDir root;
    const QString gelen = QDir(root.path()).filePath(u"gelen"_s);
    ASSERT_TRUE(QDir().mkpath(gelen));
    IncomingDraft draft = readInvoice(invoiceXml().replace(">TED2025000000123<", ">../x<"));
    const QString path = storeReceivedCopy(draft, gelen);
    EXPECT_EQ(path, QDir(gelen).filePath(InvoiceUuid + u".xml"_s));
    EXPECT_EQ(QDir(gelen).entryList(QDir::Files), QStringList{InvoiceUuid + u".xml"_s});
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList()) << "nothing beside the folder";
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), draft.xml);

    draft.uuid = u"../x"_s;
    EXPECT_THROW(storeReceivedCopy(draft, gelen), platform::UserError);
    draft.uuid = InvoiceUuid;
    EXPECT_THROW(storeReceivedCopy(draft, QDir(root.path()).filePath(u"yok"_s)), platform::UserError)
        << "a missing folder";
    EXPECT_EQ(copyFailureText(draft, 42, u"disk dolu"_s),
              u"Fatura oluşturuldu (Fiş No: 42, Evrak No: ../x), ancak XML kopyası saklanamadı: disk dolu"_s);
    EXPECT_EQ(savedNotice(draft), u"Oluşan faturayı kaydediniz. Evrak No: ../x"_s);
}

VEXA_INSTANTIATE_BACKENDS(IncomingSaveTest);

} // namespace

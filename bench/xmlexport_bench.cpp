// The accounting package's XML export of 10,000 sales invoices of 10 lines,
// on SQLite and on PostgreSQL:
//
// - Export/Writer: the export window's listing opened and every invoice
//   written into the file's bytes by the program's writer (each invoice's
//   lines read, an item's and a rate's accounts looked up once).
// - Export/BareStatements: the same statements on the raw driver, their
//   values in plain structs, and the same file appended by a plain string
//   writer.
//
// The set-up checks that the bare export writes the writer's bytes.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "edocuments/exchange/exportdocument.h"
#include "edocuments/exchange/exportkinds.h"
#include "edocuments/exchange/xmlexport.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

// Has to stay at 100 or less: fill() gives line n of invoice f the key f * 100 + n, and more lines
// would run into the next invoice's keys.
constexpr int LinesEach = 10;
constexpr int Items = 200;

int invoices()
{
    return bench::scaled(10000);
}

// A fixed moment instead of the clock: both exports write it into TIME, HOUR_CREATED and PROCDATE,
// and their bytes could not be compared if it moved between them.
QDateTime exportTime()
{
    return platform::civilDateTime(QDate(2024, 12, 14), QTime(9, 30, 15));
}

QString itemCode(int n)
{
    return u"S%1"_s.arg(n, 3, 10, QLatin1Char('0'));
}

// The values follow from the loop counters alone, so both backends get the same rows. All inserts
// share one transaction, and the bulk inserts are finished before the commit.
void fill(Database &db)
{
    platform::Transaction tx(db);
    bench::BulkInsert items(db, u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, MUHKODUA, MUHKODUS) VALUES"_s,
                            u"(?, ?, 'ADET', 20, ?, ?)"_s);
    // Items 0, 3, 6 and so on get a null sales account, so the export also meets lines whose
    // GL_CODE1 is empty.
    for (int n = 0; n < Items; ++n)
        items.add({itemCode(n), u"Ürün %1 & çeşidi"_s.arg(n), u"153.%1"_s.arg(n), n % 3 ? u"600.%1"_s.arg(n) : QString()});
    items.finish();
    db.exec(u"INSERT INTO XMLKDV (FISTIPI, KDVORAN, HESAPKODU) VALUES ('8', 20, '391.20'), ('8', 10, '391.10')"_s);
    bench::BulkInsert headers(db,
                              u"INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, KODU, TARIH, FVADE, FKDV, KDVTOP, ISKTUTAR, "
                              "TOPTUTAR, ARATUTAR, GENTOP, DOVKOD, GENTOPC) VALUES"_s,
                              u"(?, 'Satış', ?, ?, ?, ?, 20, ?, 0, ?, ?, ?, 'TL', ?)"_s, 100);
    bench::BulkInsert lines(db,
                            u"INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, STOKKOD, MIKTAR, FIYAT, TUTAR, BIRIM, BCARPAN, KDV) "
                            "VALUES"_s,
                            u"(?, ?, 0, ?, ?, ?, ?, 'ADET', 1, ?)"_s);
    for (int f = 1; f <= invoices(); ++f) {
        double total = 0, vat = 0;
        for (int n = 0; n < LinesEach; ++n) {
            const double quantity = 1 + (f + n) % 5;
            const double price = 10 + ((f * 3 + n) % 13) * 1.25;
            const double rate = n % 4 ? 20 : 10;
            total += quantity * price;
            vat += quantity * price * rate / 100;
            lines.add({f * 100 + n, f, itemCode((f * 7 + n * 3) % Items), quantity, price, quantity * price, rate});
        }
        // Days 1 to 28 of December, inside the range the listings ask for: invoice 27 falls on the
        // 28th, invoice 28 on the 1st.
        const QDateTime day = platform::civilDateTime(QDate(2024, 12, 1 + f % 28));
        headers.add({f, u"FS%1"_s.arg(f, 8, 10, QLatin1Char('0')), u"C%1"_s.arg(f % 50), day, day.addDays(30), vat,
                     total, total, total + vat, total + vat});
    }
    headers.finish();
    lines.finish();
    tx.commit();
}

// Times the listing query as well as the writing: the dataset is built and opened anew in each
// iteration, so no rows carry over from the last one.
void writer(benchmark::State &state, bench::Workstation &workstation)
{
    const edocuments::ExportKind &kind = edocuments::exportKind(3);
    for (auto _ : state) {
        const edocuments::ExportListing listing = edocuments::exportListing(kind, QDate(2024, 12, 1), QDate(2024, 12, 31), false);
        platform::QueryDataset list(workstation.session.DBConn);
        list.setSql(listing.sql, listing.params);
        list.open();
        QList<int> all;
        for (int r = 1; r <= list.recordCount(); ++r)
            all << r;
        benchmark::DoNotOptimize(edocuments::exportDocument(workstation.session, kind, list, all, exportTime()).size());
    }
    state.SetItemsProcessed(state.iterations() * invoices());
}

/// The bare export's writing: plain appends of Latin-5 text.
struct PlainText
{
    QByteArray bytes;
    // Levels open at this point, two spaces of indent each. open() and close() have to balance, or
    // later lines shift and the byte comparison fails.
    int depth = 0;

    void text(const QString &t)
    {
        // Six Turkish letters lie above 0xFF in Unicode but have one byte in ISO-8859-9, such as
        // U+011E as 0xD0. Here continue moves on to the next character of the text, not out of the
        // switch.
        for (const QChar c : t) {
            switch (c.unicode()) {
            case u'&': bytes.append("&amp;"); continue;
            case u'<': bytes.append("&lt;"); continue;
            case u'>': bytes.append("&gt;"); continue;
            case 0x011E: bytes.append(char(0xD0)); continue;
            case 0x0130: bytes.append(char(0xDD)); continue;
            case 0x015E: bytes.append(char(0xDE)); continue;
            case 0x011F: bytes.append(char(0xF0)); continue;
            case 0x0131: bytes.append(char(0xFD)); continue;
            case 0x015F: bytes.append(char(0xFE)); continue;
            default:
                // A code below 0x100 goes out as one byte. Others become a decimal character
                // reference: the euro sign, U+20AC, is written with the number 8364.
                if (c.unicode() < 0x100)
                    bytes.append(char(c.unicode()));
                else
                    bytes.append("&#").append(QByteArray::number(c.unicode())).append(';');
            }
        }
    }
    // Indents first and then goes one level deeper; close() steps back before it indents, which
    // lines the end tag up with its start tag.
    void open(const char *tag)
    {
        bytes.append(depth++ * 2, ' ').append('<').append(tag).append(">\r\n");
    }
    void close(const char *tag) { bytes.append(--depth * 2, ' ').append("</").append(tag).append(">\r\n"); }
    void empty(const char *tag) { bytes.append(depth * 2, ' ').append('<').append(tag).append("/>\r\n"); }
    // Null and empty text both become a self-closing element, as for an item without a sales
    // account. The tag is written raw; the text alone is escaped.
    void value(const char *tag, const QString &t)
    {
        if (t.isEmpty())
            return empty(tag);
        bytes.append(depth * 2, ' ').append('<').append(tag).append('>');
        text(t);
        bytes.append("</").append(tag).append(">\r\n");
    }
    void value(const char *tag, const char *fixed) { value(tag, QString::fromLatin1(fixed)); }
};

// Fifteen significant digits hide the binary residue of a double: 0.1 + 0.2 comes out as 0,3.
// Format g also drops trailing zeros, so 13.75 gives 13,75 and 20.0 gives 20.
QString number(double value)
{
    QString t = QString::number(value, 'g', 15);
    t.replace(u'.', u',');
    return t;
}

QString date(qint64 civil)
{
    return platform::civilFromMsecs(civil).toString(u"dd.MM.yyyy"_s);
}

struct Header
{
    double fisno;
    QString number, account;
    qint64 date, due;
    double fkdv, kdv, discount, gross, net;
};

struct Line
{
    QString stock, unit;
    double quantity, price, amount, factor, vat;
};

// Collects the headers, then reads each invoice's lines with a query of their own and appends the
// file as it goes. Tags, their order and their fixed values have to stay those of the writer,
// because registerFor() stops the program on any difference.
QByteArray bareExport(bench::RawConnection &raw)
{
    const edocuments::ExportListing listing =
        edocuments::exportListing(edocuments::exportKind(3), QDate(2024, 12, 1), QDate(2024, 12, 31), false);
    QList<Header> headers;
    // Columns are taken by index from the listing's SELECT, and Header is filled by position, so a
    // change of either order has to be followed here.
    raw.run(listing.sql, listing.params, [&headers](const bench::RawRow &row) {
        headers << Header{row.number(1), row.text(3), row.text(6), row.dateTime(4), row.dateTime(5),
                          row.number(7), row.number(8), row.number(9), row.number(10), row.number(11)};
    });
    // Accounts found so far, by item code and by VAT rate. An empty answer is stored too, so an
    // item without an account is not asked for again. With the data of fill() one export makes at
    // most 200 item and 2 rate lookups.
    QHash<QString, QString> items;
    QHash<double, QString> rates;
    const QDateTime now = exportTime();
    const QString time = now.toString(u"HH:mm:ss"_s), today = now.toString(u"dd.MM.yyyy"_s);
    const QString hour = now.toString(u"HH"_s), minute = now.toString(u"mm"_s), second = now.toString(u"ss"_s);
    PlainText x;
    x.bytes.reserve(64 * 1024);
    x.bytes.append("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\r\n");
    x.open("SALES_INVOICES");
    for (const Header &h : std::as_const(headers)) {
        const QString day = date(h.date);
        // Milliseconds to whole days, rounded down: 2,592,000,000 ms give a term of 30. A due date
        // before the invoice date gives 0.
        const double days = double(h.due - h.date) / 86400000.0;
        const QString term = QString::number(days < 0 ? 0 : int(std::floor(days)));
        // Invoice 1 becomes 5000001. Without the cast to an integer the double would be printed as
        // 5e+06.
        const QString ref = QString::number(qint64(h.fisno) + 5000000);
        const QString discount = number(h.discount), vat = number(h.kdv), gross = number(h.gross), net = number(h.net);
        // Written by hand for its attribute, at the indent of level 1, so depth has to be raised
        // by hand to balance the close at the end of the invoice.
        x.bytes.append("  <INVOICE DBOP=\"INS\">\r\n");
        ++x.depth;
        x.value("TYPE", "8");
        x.value("NUMBER", h.number);
        x.value("DATE", day);
        x.value("TIME", time);
        x.value("DOC_NUMBER", h.number);
        x.value("ARP_CODE", h.account);
        x.value("OHP_CODE", "1");
        x.value("GL_CODE", h.account);
        x.value("GL_POSTED", "1");
        x.value("POST_FLAGS", QString::number(qint64(h.fisno) + 1000000));
        x.value("VAT_RATE", QString::number(qint64(std::lround(h.fkdv))));
        auto totals = [&] {
            x.value("TOTAL_DISCOUNTED", discount);
            x.value("TOTAL_VAT", vat);
            x.value("TOTAL_GROSS", gross);
            x.value("TOTAL_NET", net);
        };
        // Shared by the invoice and its dispatch, like totals. DATE_CREATED is the invoice's day,
        // while hour, minute and second come from the export time.
        auto created = [&] {
            x.value("CREATED_BY", "5");
            x.value("DATE_CREATED", day);
            x.value("HOUR_CREATED", hour);
            x.value("MIN_CREATED", minute);
            x.value("SEC_CREATED", second);
            x.value("CURRSEL_TOTALS", "1");
            x.value("DATA_REFERENCE", "0");
        };
        totals();
        x.value("TC_NET", net);
        x.value("PAYMENT_CODE", term);
        x.value("ACCFICHEREF", ref);
        created();
        x.open("DISPATCHES");
        x.open("DISPATCHE");
        x.value("TYPE", "8");
        x.value("NUMBER", h.number);
        x.value("DATE", day);
        x.value("TIME", time);
        x.value("DOC_NUMBER", h.number);
        x.value("INVOICE_NUMBER", h.number);
        x.value("ARP_CODE", h.account);
        x.value("GL_CODE", h.account);
        x.value("OHP_CODE", "1");
        x.value("INVOICED", "1");
        totals();
        x.value("PAYMENT_CODE", term);
        created();
        x.value("ORIG_NUMBER", h.number);
        x.empty("ORGLOGOID");
        x.value("DEDUCTIONPART1", "2");
        x.value("DEDUCTIONPART2", "3");
        x.value("AFFECT_RISK", "0");
        x.close("DISPATCHE");
        x.close("DISPATCHES");
        // The ORDER BY is needed for the comparison: without it the database may return the lines
        // in another order than the writer puts them.
        QList<Line> lines;
        raw.run(u"SELECT STOKKOD, MIKTAR, FIYAT, TUTAR, BIRIM, BCARPAN, KDV FROM STOKHAR WHERE FISNO = :FISNO ORDER BY "
                "REFNO"_s,
                {{u"FISNO"_s, h.fisno}}, [&lines](const bench::RawRow &row) {
                    lines << Line{row.text(0), row.text(4), row.number(1), row.number(2), row.number(3), row.number(5),
                                  row.number(6)};
                });
        // Cut out of dd.MM.yyyy: 05.12.2024 gives 12 from position 3 and 2024 from position 6.
        const QString month = date(h.date).mid(3, 2), year = date(h.date).mid(6);
        x.open("TRANSACTIONS");
        for (const Line &l : std::as_const(lines)) {
            auto item = items.constFind(l.stock);
            if (item == items.cend())
                item = items.insert(l.stock, raw.scalar(u"SELECT MUHKODUS FROM STOK WHERE STOKKOD = :STOKKOD"_s,
                                                        {{u"STOKKOD"_s, l.stock}})
                                                 .toString());
            auto rate = rates.constFind(l.vat);
            if (rate == rates.cend())
                rate = rates.insert(l.vat, raw.scalar(u"SELECT HESAPKODU FROM XMLKDV WHERE KDVORAN = :KDVORAN AND "
                                                      "FISTIPI = :FISTIPI"_s,
                                                      {{u"KDVORAN"_s, l.vat}, {u"FISTIPI"_s, u"8"_s}})
                                               .toString());
            x.open("TRANSACTION");
            x.value("TYPE", "0");
            x.value("MASTER_CODE", l.stock);
            x.value("GL_CODE1", *item);
            x.value("GL_CODE2", *rate);
            x.value("QUANTITY", number(l.quantity));
            x.value("PRICE", number(l.price));
            x.value("TOTAL", number(l.amount));
            x.value("UNIT_CODE", l.unit);
            x.value("UNIT_CONV1", number(l.factor));
            x.value("UNIT_CONV2", number(l.factor));
            x.value("VAT_RATE", QString::number(qint64(std::lround(l.vat))));
            x.value("VAT_AMOUNT", number(l.amount * l.vat / 100));
            x.value("VAT_BASE", number(l.amount));
            x.value("BILLED", "1");
            x.value("TOTAL_NET", number(l.amount));
            x.value("DATA_REFERENCE", "0");
            x.value("DISPATCH_NUMBER", h.number);
            x.empty("DETAILS");
            x.value("DIST_ORD_REFERENCE", "0");
            x.open("CAMPAIGN_INFOS");
            x.empty("CAMPAIGN_INFO");
            x.close("CAMPAIGN_INFOS");
            x.value("EDT_CURR", "1");
            x.empty("ORGLOGOID");
            x.empty("DEFNFLDSLIST");
            x.value("MONTH", month);
            x.value("YEAR", year);
            x.close("TRANSACTION");
        }
        x.close("TRANSACTIONS");
        x.open("PAYMENT_LIST");
        x.open("PAYMENT");
        x.value("DATE", day);
        x.value("MODULENR", "4");
        x.value("TRCODE", "8");
        x.value("TOTAL", net);
        x.value("PROCDATE", today);
        x.value("DATA_REFERENCE", "0");
        x.value("DISCOUNT_DUEDATE", today);
        x.value("PAY_NO", "1");
        x.empty("DISCTRLIST");
        x.value("DISCTRDELLIST", "0");
        x.close("PAYMENT");
        x.close("PAYMENT_LIST");
        x.value("ACCOUNTED_CNT", "1");
        x.empty("ORGLOGOID");
        x.empty("DEFNFLDSLIST");
        x.value("ACCFICHEREF", ref);
        x.value("DEDUCTIONPART1", "2");
        x.value("DEDUCTIONPART2", "3");
        x.value("DATA_LINK_REFERENCE", "0");
        x.open("INTEL_LIST");
        x.empty("INTEL");
        x.close("INTEL_LIST");
        x.value("AFFECT_RISK", "0");
        x.close("INVOICE");
    }
    x.close("SALES_INVOICES");
    return x.bytes;
}

void bare(benchmark::State &state, bench::Workstation &workstation)
{
    // Made before the loop, so connecting is not part of the measured time. The account caches
    // live inside bareExport() and start empty in each iteration.
    bench::RawConnection raw(workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareExport(raw).size());
    state.SetItemsProcessed(state.iterations() * invoices());
}

// Checks the data and the bare export first and registers the benchmarks only when both checks
// hold, as qFatal ends the program.
void registerFor(const char *backend, Database &db)
{
    auto workstation = std::make_shared<bench::Workstation>(db);
    const edocuments::ExportKind &kind = edocuments::exportKind(3);
    const edocuments::ExportListing listing = edocuments::exportListing(kind, QDate(2024, 12, 1), QDate(2024, 12, 31), false);
    platform::QueryDataset list(workstation->session.DBConn);
    list.setSql(listing.sql, listing.params);
    list.open();
    QList<int> all;
    for (int r = 1; r <= list.recordCount(); ++r)
        all << r;
    // If the listing missed invoices, both exports could still agree, while the benchmarks would
    // go on counting invoices() items per iteration.
    if (list.recordCount() != invoices())
        qFatal("%s: %d invoices listed of %d", backend, list.recordCount(), invoices());
    const QByteArray ours = edocuments::exportDocument(workstation->session, kind, list, all, exportTime());
    list.close();
    QByteArray theirs;
    {
        bench::RawConnection raw(workstation->session.DBConn);
        theirs = bareExport(raw);
    }
    if (ours != theirs) {
        // Splits both files to name the first differing line, counted from 1. If one file is the
        // start of the other, value(n) gives an empty text for the shorter one instead of reading
        // past its end.
        const QList<QByteArray> a = ours.split('\n'), b = theirs.split('\n');
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n])
            ++n;
        qFatal("%s: the bare export writes other bytes than the writer at line %lld: %s against %s", backend,
               qlonglong(n + 1), a.value(n).constData(), b.value(n).constData());
    }
    bench::registerTimed(backend, workstation, {{"Export/BareStatements", bare}, {"Export/Writer", writer}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema);
}

/*
 * Sets up a small trading firm in the test database and stores invoices there, so that tests can
 * build e-invoices from rows they control. SetUp fills the firm, customer, stock, code and rate
 * tables; write then passes a TestInvoice through the totals engine and inserts a header row and a
 * row per line with the amounts it returns. The session formats set in SetUp and the settings from
 * totalsSettings have to agree, as both describe the same decimals and currencies. Free helpers
 * read, search and normalise finished documents.
 */
#pragma once

#include "core/settings/formats.h"
#include "edocuments/einvoice/invoicecodes.h"
#include "invoicing/totals/documenttotals.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QFile>
#include <QHash>

#include <utility>

namespace vexa::testing {

/// The document with its UUID, which is new at each build, fixed.
inline QByteArray withFixedUuid(QByteArray bytes)
{
    // The search text is 10 bytes long and a UUID's text 36, so at + 10 is the first byte of the
    // value and exactly the value is replaced. Just the first UUID element is touched.
    const qsizetype at = bytes.indexOf("<cbc:UUID>");
    EXPECT_GE(at, 0);
    // EXPECT_GE records the miss but does not leave the function, and an ASSERT cannot be used
    // where a value is returned. Without this guard at = -1 would overwrite bytes 9 to 44.
    if (at >= 0)
        bytes.replace(at + 10, 36, "00000000-0000-4000-8000-000000000001");
    return bytes;
}

/// The document's lines that hold `part`, without their line ends.
inline QStringList linesWith(const QByteArray &document, const QString &part)
{
    // Splitting needs CR LF: a line ended with LF alone stays joined to the one after it, and both
    // come back as one entry. Matches keep their document order and their duplicates.
    QStringList found;
    for (const QString &line : QString::fromUtf8(document).split(QStringLiteral("\r\n")))
        if (line.contains(part))
            found << line;
    return found;
}

// A file that cannot be opened reads as empty, so a comparison with it fails on the content and
// not with an error of its own.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Unit codes and buyer's item codes as a test sets them.
class TableInvoiceCodes : public edocuments::InvoiceCodes
{
public:
    // Public, so that a test can change a mapping before it builds. A unit without an entry gives
    // an empty unit code.
    QHash<QString, QString> units{{QStringLiteral("ADET"), QStringLiteral("C62")},
                                  {QStringLiteral("KG"), QStringLiteral("KGM")},
                                  {QStringLiteral("METRE"), QStringLiteral("MTR")}};
    QHash<QString, QString> items;

    QString unitCode(const QString &unit) override { return units.value(unit); }
    QString buyersItemCode(const QString &account, const QString &stockCode) override
    {
        // The key joins both codes with a slash: account 122 and stock VIDA are looked up as
        // 122/VIDA. A pair without an entry gives an empty string.
        return items.value(account + QLatin1Char('/') + stockCode);
    }
};

/// One line of a test invoice: what the user enters; the amounts come from
/// the totals engine.
struct TestLine
{
    // The text fields are bare pointers that own nothing, so they must point to string literals or
    // to text that outlives the line.
    const char *stock = "VIDA";
    double quantity = 1;
    double price = 0;
    int vat = 20;
    const char *unit = "ADET";
    double discount = 0;
    double discount2 = 0;
    const char *currency = "TL";
    // Handed to the engine as given; nothing here looks it up in the KUR rows, so a line in D, E
    // or S has to bring its own rate.
    double rate = 0;
    const char *exemptionCode = "";
    const char *exemptionText = "";
    /// An export line's delivery: address, country, terms, tariff number,
    /// transport, package.
    bool exported = false;
};

/// A test invoice's header.
struct TestInvoice
{
    // Key of the header row and base of the line keys, so each invoice of one test needs its own
    // number.
    double fisno = 1;
    // Compared with Satış when stored: that kind gets GC = C, any other text G.
    const char *kind = "Satış";
    const char *account = "120";
    const char *number = "VXA2025000000001";
    const char *currency = "TL";
    const char *eCurrency = "";
    const char *eType = "";
    double headerDiscount = 0;
    /// TAHKDVPAY and TAHKDVPAYDA: the part of the VAT the buyer pays.
    double paidPart = 0;
    double parts = 0;
    // Switches the order and the waybill reference together; when off, their numbers are stored
    // empty and their dates null.
    bool references = false;
    QList<TestLine> lines;
};

/// A firm of e-invoices: the firm's record, a domestic customer of each
/// scenario and a person ("122"), an export customer, the stock cards, the session currencies
/// TL, D, E, S with their rates on 10 March 2025; invoices are written with
/// the totals the totals engine gives them.
class EInvoiceFixture : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base's SetUp returns just from that function, so it must be tested
        // here before the session or the database is touched.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        // totalsSettings reads CarDec back from the session but holds the 2 quantity and 4 price
        // decimals as plain numbers, so StkMikDec and BFiyatDec must be changed in both places
        // together.
        f.CarDec = 2;
        f.CarDovDec = 4;
        f.BFiyatDec = 4;
        f.StkMikDec = 2;
        // The order counts: a currency's position here matches its place in totalsSettings and the
        // digit that ends its columns in STKFIS, so D is 2 and E is 3.
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("D");
        f.DovKod3 = QStringLiteral("E");
        f.DovKod4 = QStringLiteral("S");
        f.DovAd1 = QStringLiteral("TL");
        exec("DELETE FROM SERVIS");
        insert("SERVIS", {{"URUNKODU", "VEXA"},
                          {"FIRMAADI", "Vexa Deneme Ticaret A.Ş."},
                          {"FVERNO", "1234567890"},
                          {"FVERDAIRE", "Kadıköy"},
                          {"FIRADRES1", "Deneme Caddesi No 5"},
                          {"SEMT", "Kadıköy"},
                          {"SEHIR", "İstanbul"},
                          {"TICSICILNO", "123456"},
                          {"IBAN", "TR330006100519786457841326"},
                          {"EFSAHIS", "H"}});
        account("120", "1", "Temel Alıcı Ltd. Şti.", "9876543210");
        // The ampersand in this name, like the angle brackets in the name of the stock card BOYA,
        // has to be escaped in an XML document.
        account("121", "2", "Ay & Yıldız Ticaret A.Ş.", "1111111111");
        account("122", "1", "Ayşe Yılmaz", "10987654321");
        // account leaves EFSAHIS unset, so the mark of a person is put on afterwards.
        exec("UPDATE KART SET EFSAHIS = 'E' WHERE KODU = '122'");
        account("320", "3", "Müller Handels GmbH", "DE811234567");
        // account places each customer in Ankara, Türkiye, so the export customer is moved
        // afterwards. Its KARTADRES row is not touched and stays in Ankara.
        db().exec(QStringLiteral("UPDATE KART SET ULKE = 'Almanya', SEHIR = 'Berlin' WHERE KODU = '320'"));
        for (const auto &[code, name] : {std::pair{"VIDA", "Vida 4x40"}, std::pair{"SOMUN", "Somun M8"},
                                         std::pair{"KABLO", "Kablo 3x2,5"}, std::pair{"BOYA", "Boya <beyaz>"}})
            insert("STOK", {{"STOKKOD", code}, {"CINSI", QString::fromUtf8(name)}, {"BIRIM", "ADET"}});
        // Clears the codes the table may already hold, so that the two inserted below are not
        // doubled.
        exec("DELETE FROM OKOD WHERE FALAN = 'EFISTKOD'");
        insert("OKOD", {{"FALAN", "EFISTKOD"}, {"OKOD", "351"}, {"ACIKLAMA", "KDV - İstisna Olmayan Diğer"}});
        insert("OKOD", {{"FALAN", "EFISTKOD"}, {"OKOD", "301"}, {"ACIKLAMA", "11/1-a Mal ihracatı"}});
        rate("D", 36.5);
        rate("E", 38.25);
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// A value of a test row: a UTF-8 text, a number, a date or a null.
    struct Cell
    {
        // The constructors are implicit, so that a braced column list can mix texts, numbers and
        // dates and each value turns into a Cell by itself.
        Cell(const char *text) : value(QString::fromUtf8(text)) {}
        Cell(const QString &text) : value(text) {}
        Cell(double number) : value(number) {}
        Cell(int number) : value(number) {}
        Cell(const QDateTime &date) : value(date) {}
        Cell(const QVariant &any) : value(any) {}
        QVariant value;
    };

    // The names become both the column list and the placeholders: DOVKOD and SATIS give (DOVKOD,
    // SATIS) VALUES (:DOVKOD, :SATIS). Values are bound, while table and column names go into the
    // statement as they stand. A column that is not listed is left to the table's default.
    void insert(const char *table, std::initializer_list<std::pair<const char *, Cell>> values)
    {
        QStringList names, places;
        platform::SqlParams params;
        for (const auto &[name, cell] : values) {
            names << QLatin1String(name);
            places << QLatin1Char(':') + QLatin1String(name);
            params.append({QLatin1String(name), cell.value});
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), names.join(QLatin1String(", ")), places.join(QLatin1String(", "))),
                  params);
    }

    // Writes the customer's card and one delivery address numbered 1, the ADRESKOD that write
    // stores in an invoice. The two addresses differ in street, district and postal code, so a
    // document shows which of them it was built from.
    void account(const char *code, const char *scenario, const QString &name, const char *taxNumber)
    {
        insert("KART", {{"KODU", code},
                        {"FIRMA", name},
                        {"ADRES", "Sanayi Sokak 12"},
                        {"SEMT", "Çankaya"},
                        {"SEHIR", "Ankara"},
                        {"POSKODU", "06510"},
                        {"ULKE", "Türkiye"},
                        {"VDAIRE", "Çankaya"},
                        {"VNUMARA", taxNumber},
                        {"TELEFON", "0312 111 22 33"},
                        {"EMAIL", "muhasebe@example.com"},
                        {"EFATSEN", scenario},
                        {"EFATKES", "1"}});
        insert("KARTADRES", {{"KODU", code},
                             {"ADRESKOD", "1"},
                             {"ADRES", "Depo Yolu 3"},
                             {"SEMT", "Sincan"},
                             {"SEHIR", "Ankara"},
                             {"POSKODU", "06930"}});
    }

    void rate(const char *currency, double selling)
    {
        insert("KUR", {{"DOVKOD", currency}, {"TARIH", day()}, {"SATIS", selling}});
    }

    // A fixed day keeps the stored rows the same whenever the tests run; invoices and rates share
    // it.
    static QDateTime day() { return platform::civilDateTime(QDate(2025, 3, 10)); }

    /// Writes `invoice` with its lines, as the slip's save leaves it.
    void write(const TestInvoice &invoice)
    {
        // The engine runs before anything is stored, so that header and line rows carry amounts
        // from one and the same calculation.
        invoicing::TotalsHeader header;
        header.FISKONTO[0] = invoice.headerDiscount;
        header.TAHKDVPAY = invoice.paidPart;
        header.TAHKDVPAYDA = invoice.parts;
        header.DOVKOD = QLatin1String(invoice.currency);
        QList<invoicing::TotalsLine> lines;
        // The order is kept, since the results are matched to the lines by index further down.
        for (const TestLine &l : invoice.lines) {
            invoicing::TotalsLine line;
            line.MIKTAR = l.quantity;
            line.FIYAT = l.price;
            line.DOVKUR = l.rate;
            line.ISKONTO = l.discount;
            line.ISKONTO2 = l.discount2;
            line.DOVKOD = QLatin1String(l.currency);
            line.KDV = l.vat;
            lines << line;
        }
        const invoicing::DocumentTotals totals = invoicing::documentTotals(header, lines, totalsSettings());
        // Stops before the first insert, so a refused invoice leaves no rows, and guards the
        // dereference of the header below. The ASSERT ends write alone; the calling test runs on.
        ASSERT_FALSE(totals.failure.has_value());
        const invoicing::HeaderTotals &t = *totals.header;
        const QString evrakno = QLatin1String(invoice.number);
        const bool references = invoice.references;
        insert("STKFIS", {{"FISNO", invoice.fisno},
                          {"FISTURU", QString::fromUtf8(invoice.kind)},
                          {"GC", QString::fromUtf8(invoice.kind) == QStringLiteral("Satış") ? "C" : "G"},
                          {"KODU", invoice.account},
                          {"ADRESKOD", "1"},
                          {"TARIH", day()},
                          {"FSAAT", platform::civilDateTime(QDate(2025, 3, 10), QTime(14, 35, 20))},
                          {"EVRAKNO", evrakno},
                          {"DOVKOD", invoice.currency},
                          {"SIPNO", references ? "S-2025-17" : ""},
                          {"SIPTAR", references ? QVariant(platform::civilDateTime(QDate(2025, 3, 3))) : QVariant()},
                          {"IRSNO", references ? "IRS2025000000042" : ""},
                          {"ITARIH", references ? QVariant(platform::civilDateTime(QDate(2025, 3, 7))) : QVariant()},
                          {"PLAKA", "34 VX 123"},
                          {"EFATKES", "1"},
                          {"EFTIP", invoice.eType},
                          {"EFDOVKOD", invoice.eCurrency},
                          {"FISKONTO", invoice.headerDiscount},
                          {"TAHKDVPAY", invoice.paidPart},
                          {"TAHKDVPAYDA", invoice.parts},
                          {"TOPTUTAR", t.TOPTUTAR},
                          {"SATISKTUT", t.SATISKTUT},
                          {"ISKYUZDE", t.ISKYUZDE},
                          {"ISKTUTAR", t.ISKTUTAR},
                          {"ARATUTAR", t.ARATUTAR},
                          {"FKDV", t.FKDV},
                          {"KKDV", t.KKDV},
                          {"KDVTOP", t.KDVTOP},
                          {"KDVTOP_1", t.KDVTOP_1},
                          {"KDVTOP_2", t.KDVTOP_2},
                          {"GENTOP", t.GENTOP},
                          {"GENTOPC", t.GENTOPC},
                          {"TEVKDVPAY", t.TEVKDVPAY},
                          {"TEVKDVPAYDA", t.TEVKDVPAYDA},
                          {"TEVKDVTUTAR", t.TEVKDVTUTAR},
                          {"TAHKDVTUTAR", t.TAHKDVTUTAR}});
        // n counts from 0 and the columns from 1, so the totals of D, at n = 1, go to TOPTUTAR2,
        // ISKTUTAR2, ARATUTAR2, KDV2 and GENTOP2. The header row must already be there, as this is
        // an update.
        for (int n = 0; n < 4; ++n) {
            const invoicing::CurrencyTotals &c = t.currencies[n];
            const QString i = QString::number(n + 1);
            db().exec(QStringLiteral("UPDATE STKFIS SET TOPTUTAR%1 = :T, ISKTUTAR%1 = :I, ARATUTAR%1 = :A, KDV%1 = :K, "
                                     "GENTOP%1 = :G WHERE FISNO = :F")
                          .arg(i),
                      {{QStringLiteral("T"), c.TOPTUTAR},
                       {QStringLiteral("I"), c.ISKTUTAR},
                       {QStringLiteral("A"), c.ARATUTAR},
                       {QStringLiteral("K"), c.KDV},
                       {QStringLiteral("G"), c.GENTOP},
                       {QStringLiteral("F"), invoice.fisno}});
        }
        for (int i = 0; i < invoice.lines.size(); ++i) {
            const TestLine &l = invoice.lines[i];
            const invoicing::LineAmounts &a = totals.lines[i];
            // Line keys are built from the invoice's: the first two lines of invoice 3 get 3001
            // and 3002. Keys of neighbouring invoices stay apart up to 1000 lines. Quantity and
            // price are the engine's results, not the values entered.
            insert("STOKHAR", {{"REFNO", invoice.fisno * 1000 + i + 1},
                               {"FISNO", invoice.fisno},
                               {"FISTURU", QString::fromUtf8(invoice.kind)},
                               {"KODU", invoice.account},
                               {"TARIH", day()},
                               {"STOKKOD", l.stock},
                               {"BIRIM", l.unit},
                               {"BCARPAN", 1.0},
                               {"MIKTAR", a.MIKTAR},
                               {"FIYAT", a.FIYAT},
                               {"DOVKOD", l.currency},
                               {"DOVKUR", l.rate},
                               {"TUTAR", a.TUTAR},
                               {"TUTARTL", a.TUTARTL},
                               {"ISKONTO", l.discount},
                               {"ISKONTO2", l.discount2},
                               {"ISKONTO3", 0.0},
                               {"INDIRIM", a.INDIRIM},
                               {"INDIRIMD", a.INDIRIMD},
                               {"NETTUTAR", a.NETTUTAR},
                               {"NETTUTARD", a.NETTUTARD},
                               {"NETFIYAT", a.NETFIYAT},
                               {"NETFIYATD", a.NETFIYATD},
                               {"KDV", l.vat},
                               {"EFISTKOD", l.exemptionCode},
                               {"EFVMUAF", l.exemptionText}});
            // Runs after the insert and finds the row by the same key formula, so both must be
            // changed together.
            if (l.exported)
                db().exec(QStringLiteral("UPDATE STOKHAR SET BOADRES = 'Hafenstraße 1', BOULKE = 'Almanya', TESLIMSARTI = "
                                         "'FOB', GTIPNO = '731815900000', GOSEKLI = '1', KAPNO = 'K-1', KAPADET = 2, "
                                         "KAPCINSI = 'BX' WHERE REFNO = :R"),
                          {{QStringLiteral("R"), invoice.fisno * 1000 + i + 1}});
        }
    }

    /// The settings a stored document's amounts are figured with: the
    /// firm's amount decimals, the four currencies, VAT 20.
    invoicing::TotalsSettings totalsSettings()
    {
        invoicing::TotalsSettings settings;
        settings.quantityDecimals = 2;
        settings.priceDecimals = 4;
        // Read at each call, so a test that changes CarDec before write gets its amounts figured
        // with the new decimals.
        settings.amountDecimals = session().slot<core::Formats>().CarDec;
        settings.currencies = {QStringLiteral("TL"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("S")};
        settings.defaultVat = 20;
        settings.typeCode = QStringLiteral("04");
        return settings;
    }

    // googletest makes a new fixture object for each test, so mappings that one test adds do not
    // reach the next.
    TableInvoiceCodes codes;
};

} // namespace vexa::testing

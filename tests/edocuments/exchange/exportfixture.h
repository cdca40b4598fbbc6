/*
 * Fills a fresh test database with cards, invoices, waybills and VAT accounts whose odd values the
 * export tests later look for in the XML. SetUp writes every record through insert, with document
 * and line supplying the columns that invoices, waybills and their lines share. A test then opens
 * a listing, ticks records in it by key and hands it to the export, and marked reads back from the
 * tables which records carry the exported flag. The expected texts in the tests follow from the
 * numbers here, so a changed value or an added record also changes those and the golden files.
 */
#pragma once

#include "edocuments/exchange/exportkinds.h"
#include "edocuments/exchange/xmlexport.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QDir>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <utility>

namespace vexa::testing {

/// A firm with records of the six kinds of the XML export: account cards
/// (one exported before, one whose title holds "<", "&", "ğ" and a sign
/// Latin-5 lacks), stock cards with and without ledger accounts, sales and
/// purchase invoices (one without lines, one due before its date) and
/// waybills in December 2024, and the VAT accounts of rate 20.
class ExportFixture : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts would still run.
        if (IsSkipped())
            return;
        // Has neither RECGECTAR nor RECUPDTAR, so the creation date comes from RECINSTAR and the
        // modified date is written as 30.12.1899.
        insert("KART", {{"KODU", "120"},
                        {"FIRMA", u"Ay & Yıldız <Ltd.> Şti. ğ €"_qs},
                        {"ADRES", u"Sanayi Sokak 12\r\nKat 3"_qs},
                        {"SEMT", u"Çankaya"_qs},
                        {"SEHIR", "Ankara"},
                        {"POSKODU", "06510"},
                        {"TELEFON", "0312 111 22 33"},
                        {"VNUMARA", "9876543210"},
                        {"VDAIRE", u"Çankaya"_qs},
                        {"RECINSTAR", at(2024, 12, 1, 10, 20, 30)}});
        // All three stamps differ, which shows the one each element takes: created is RECGECTAR,
        // 07.06.2024, and modified is RECUPDTAR, 12.11.2024.
        insert("KART", {{"KODU", "121"},
                        {"FIRMA", u"Deniz Ticaret"_qs},
                        {"RECINSTAR", at(2024, 1, 2, 3, 4, 5)},
                        {"RECGECTAR", at(2024, 6, 7, 8, 9, 10)},
                        {"RECUPDTAR", at(2024, 11, 12, 13, 14, 15)}});
        insert("KART", {{"KODU", "122"}, {"FIRMA", u"Önceden Aktarılmış"_qs}, {"LAKTAR", "E"}});
        // The MUHKODUIV of two spaces counts as not set, so the item's file names three accounts
        // and not four.
        insert("STOK", {{"STOKKOD", "VIDA"},
                        {"CINSI", u"Vida 4x40 \"çelik\""_qs},
                        {"BIRIM", "ADET"},
                        {"KDV", 20.0},
                        {"MUHKODUA", "153.01"},
                        {"MUHKODUS", "600.01"},
                        {"MUHKODUIA", "610.01"},
                        {"MUHKODUIV", "  "}});
        // The rate 17.6 shows the rounding to a whole number: the file says 18.
        insert("STOK", {{"STOKKOD", "SOMUN"}, {"CINSI", "Somun M8"}, {"BIRIM", "KG"}, {"KDV", 17.6}});
        // VAT accounts are found by FISTIPI and rate, "8" for sales and "1" for purchases. Rate 10
        // has none, so lines at 10 come out with an empty VAT account.
        insert("XMLKDV", {{"FISTIPI", "8"}, {"KDVORAN", 20.0}, {"HESAPKODU", "391.20"}});
        insert("XMLKDV", {{"FISTIPI", "1"}, {"KDVORAN", 20.0}, {"HESAPKODU", "191.20"}});

        // Sales invoice 1: due 30.5 days later, two lines; 2: no lines and
        // due the day before; 3: a purchase; 4: sales, in November.
        document("STKFIS", 1, u"Satış"_qs, "FS-0001", "120", at(2024, 12, 10), at(2024, 12, 10).addSecs(30 * 86400 + 43200));
        // Dated in the last minute of the period, so a listing that ended at midnight of the 31st
        // would lose it. Its earlier due date gives a term of 0 days, not -1.
        document("STKFIS", 2, u"Satış"_qs, "FS-0002", "121", at(2024, 12, 31, 23, 59), at(2024, 12, 30));
        document("STKFIS", 3, u"Alış"_qs, "FA-0003", "121", at(2024, 12, 1), {});
        document("STKFIS", 4, u"Satış"_qs, "FS-0004", "120", at(2024, 11, 30), {});
        line(101, 1, 0, "VIDA", 10, 2.5, 25, "ADET", 20);
        // The line's own rate counts, not the card's 17.6: 1851.84 at 10 gives a VAT amount of
        // 185,184.
        line(102, 1, 0, "SOMUN", 1.5, 1234.56, 1851.84, "KG", 10);
        line(103, 3, 0, "VIDA", 4, 3.25, 13, "ADET", 20);
        // No stock card has the code YOK, so the line gets no stock account but still finds the
        // VAT account 191.20 by its rate.
        line(104, 3, 0, "YOK", 1, 7, 7, "ADET", 20);
        // Sales waybill 11 and purchase waybill 12, lines by IFISNO.
        document("IRSM", 11, u"Satış"_qs, "IS-0011", "120", at(2024, 12, 1), {});
        document("IRSM", 12, u"Alış"_qs, "IA-0012", "121", at(2024, 12, 31), {});
        line(111, 0, 11, "VIDA", 2, 2.5, 5, "ADET", 20);
        line(112, 0, 12, "SOMUN", 3, 10, 30, "KG", 10);
        line(113, 0, 12, "VIDA", 1, 2.5, 2.5, "ADET", 20);
    }

    static QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
    {
        return platform::civilDateTime(QDate(y, m, d), QTime(h, n, s));
    }

    // Values are bound, so quotes, markup and Turkish letters arrive unchanged. Table and column
    // names go into the SQL text as they are, and each column name doubles as its placeholder, so
    // a column may appear once.
    void insert(const char *table, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        QStringList names, places;
        platform::SqlParams params;
        for (const auto &[name, value] : values) {
            names << QLatin1String(name);
            places << QLatin1Char(':') + QLatin1String(name);
            params.append({QLatin1String(name), value});
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), names.join(QLatin1String(", ")), places.join(QLatin1String(", "))),
                  params);
    }

    // The totals are the same for every document and are not summed from its lines. ISKTUTAR is
    // 0.1 + 0.2, which a double holds as slightly more than 0.3, to show that the file still says
    // 0,3. An empty due date is stored as NULL.
    void document(const char *table, double fisno, const QString &kind, const char *number, const char *account,
                  const QDateTime &date, const QVariant &due)
    {
        insert(table, {{"FISNO", fisno},
                       {"FISTURU", kind},
                       {"EVRAKNO", number},
                       {"KODU", account},
                       {"TARIH", date},
                       {"FVADE", due},
                       {"FKDV", 19.5},
                       {"KDVTOP", 190.368},
                       {"ISKTUTAR", 0.1 + 0.2},
                       {"TOPTUTAR", 1876.84},
                       {"ARATUTAR", 1234.56},
                       {"GENTOP", 1500.0},
                       {"DOVKOD", "TL"},
                       {"GENTOPC", 1500.0}});
    }

    // An invoice line carries its document's number in fisno and a waybill line in ifisno, with 0
    // in the other. The amount is stored as given, not worked out from quantity and price.
    void line(double refno, double fisno, double ifisno, const char *stock, double quantity, double price, double amount,
              const char *unit, double vat)
    {
        insert("STOKHAR", {{"REFNO", refno},
                           {"FISNO", fisno},
                           {"IFISNO", ifisno},
                           {"STOKKOD", stock},
                           {"MIKTAR", quantity},
                           {"FIYAT", price},
                           {"TUTAR", amount},
                           {"BIRIM", unit},
                           {"BCARPAN", 1.0},
                           {"KDV", vat}});
    }

    /// The listing of kind `nIslem` over December 2024, open.
    std::unique_ptr<platform::QueryDataset> listing(int nIslem, bool listExported = false)
    {
        const edocuments::ExportListing l = edocuments::exportListing(edocuments::exportKind(nIslem), QDate(2024, 12, 1),
                                                                      QDate(2024, 12, 31), listExported);
        auto list = std::make_unique<platform::QueryDataset>(db());
        // Sorts by the second selected column, so that tests can compare keys and file contents in
        // a fixed order.
        list->setSql(l.sql + QStringLiteral(" ORDER BY 2"), l.params);
        list->open();
        return list;
    }

    /// Ticks the listed records whose key is in `keys` only.
    static void tick(platform::Dataset &list, const edocuments::ExportKind &kind, const QStringList &keys)
    {
        platform::Field &sec = list.fieldByName(QStringLiteral("SEC"));
        const int key = list.fieldByName(kind.key).index();
        // Records count from 1. Each one is set to E or H, so an earlier tick does not survive,
        // and a key that is not listed is ignored.
        for (int r = 1; r <= list.recordCount(); ++r) {
            const QVariant k = list.valueAt(r, key);
            // Document numbers are read as doubles, so 2.0 becomes "2" to match the keys the tests
            // pass.
            const QString text = kind.isCard() ? k.toString() : QString::number(qint64(k.toDouble()));
            list.setFollowingValue(r, sec, keys.contains(text) ? QStringLiteral("E") : QStringLiteral("H"));
        }
    }

    // Reads the table itself, not the listing. For KART the result includes 122, which SetUp
    // stores as already exported.
    QStringList marked(const QString &table, const QString &key)
    {
        return rows(QStringLiteral("SELECT %1 FROM %2 WHERE LAKTAR = 'E' ORDER BY %1").arg(key, table));
    }

    // Each test has its own fixture object and so its own empty folder, deleted with its files
    // when the test ends.
    QTemporaryDir work;
    QString folder() const { return work.path(); }
};

} // namespace vexa::testing

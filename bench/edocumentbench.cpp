/*
 * Supplies both sides of an e-document benchmark: database rows whose values follow from running
 * numbers, and a hand-written XML build to hold against the real writer. The same arguments give
 * the same lines and codes again, which keeps runs on different backends comparable. PlainText
 * gathers bytes in call order, the block functions append whole XML elements to it, and keep turns
 * a raw row into the PlainRow they read. Code lookups go through hashes the caller owns, so the
 * caller decides how long an answer is remembered.
 */
#include "bench/edocumentbench.h"

#include "bench/bulkinsert.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "invoicing/totals/documenttotals.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::bench {

QDateTime documentDay()
{
    return platform::civilDateTime(QDate(2025, 3, 10));
}

// Pads to three digits, so 7 gives S007; from 1000 on the code simply grows longer.
QString itemCode(int n)
{
    return u"S%1"_s.arg(n, 3, 10, QLatin1Char('0'));
}

QString accountCode(int n)
{
    return u"C%1"_s.arg(n, 3, 10, QLatin1Char('0'));
}

void fillUnitCodes(platform::Database &db)
{
    db.exec(u"INSERT INTO STOKBIRIMEF (BIRIM, BIRIMEF) VALUES ('ADET', 'C62'), ('KG', 'KGM')"_s);
}

void fillItems(platform::Database &db, int count, const QString &name)
{
    BulkInsert items(db, u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES"_s, u"(?, ?, ?)"_s);
    // The unit hangs on the parity of the item's number, so code that stores movements of these
    // items has to choose the unit by the same rule.
    for (int n = 0; n < count; ++n)
        items.add({itemCode(n), name.arg(n), n % 2 ? u"KG"_s : u"ADET"_s});
    items.finish();
}

void fillRates(platform::Database &db)
{
    for (const auto &[currency, rate] : {std::pair{"D", 36.5}, std::pair{"E", 38.25}})
        db.exec(u"INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES (:D, :T, :S)"_s,
                {{u"D"_s, QLatin1String(currency)}, {u"T"_s, documentDay()}, {u"S"_s, rate}});
}

// The decimals and the order of the currencies repeat those in setDocumentFormats, so a change to
// one belongs in the other too.
invoicing::TotalsSettings documentTotalsSettings()
{
    invoicing::TotalsSettings settings;
    settings.quantityDecimals = 2;
    settings.priceDecimals = 4;
    settings.amountDecimals = 2;
    settings.currencies = {u"TL"_s, u"D"_s, u"E"_s, u"S"_s};
    settings.defaultVat = 20;
    settings.typeCode = u"04"_s;
    return settings;
}

FilledLines filledLines(int document, int count, int items, bool discounted)
{
    FilledLines filled;
    for (int n = 0; n < count; ++n) {
        invoicing::TotalsLine line;
        line.MIKTAR = 1 + (document + n) % 5;
        line.FIYAT = 10 + ((document * 3 + n) % 13) * 1.25;
        if (discounted)
            line.ISKONTO = n % 4 == 0 ? 10 : 0;
        line.DOVKOD = u"TL"_s;
        line.KDV = 20;
        // Both lists grow in step, so entered[n] and stock[n] describe the same line.
        filled.entered << line;
        filled.stock << (document * 7 + n * 3) % items;
    }
    invoicing::TotalsHeader header;
    header.DOVKOD = u"TL"_s;
    filled.totals = invoicing::documentTotals(header, filled.entered, documentTotalsSettings());
    return filled;
}

void setDocumentFormats(core::Formats &f)
{
    f.CarDec = 2;
    f.CarDovDec = 4;
    f.BFiyatDec = 4;
    f.StkMikDec = 2;
    f.DovKod1 = u"TL"_s;
    f.DovKod2 = u"D"_s;
    f.DovKod3 = u"E"_s;
    f.DovKod4 = u"S"_s;
}

QByteArray PlainText::escaped(const QString &text)
{
    QString t = text;
    // The ampersand goes first; replaced later, it would turn the fresh &lt; into &amp;lt;.
    t.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
    return t.toUtf8();
}

void PlainText::line(const char *fixed)
{
    bytes.append(fixed).append("\r\n");
}

void PlainText::open(const char *tag)
{
    bytes.append('<').append(tag).append(">\r\n");
}

void PlainText::close(const char *tag)
{
    bytes.append("</").append(tag).append(">\r\n");
}

void PlainText::value(const char *tag, const QString &text)
{
    bytes.append('<').append(tag).append('>').append(escaped(text)).append("</").append(tag).append(">\r\n");
}

// The text is appended without escaping, which suits formatted numbers but not free text.
void PlainText::amount(const char *tag, const QString &text)
{
    bytes.append('<').append(tag).append(" currencyID=\"TRY\">").append(text.toUtf8()).append("</").append(tag).append(">\r\n");
}

void PlainText::scheme(const char *scheme, const QString &id)
{
    open("cac:PartyIdentification");
    bytes.append("<cbc:ID schemeID=\"").append(scheme).append("\">").append(escaped(id)).append("</cbc:ID>\r\n");
    close("cac:PartyIdentification");
}

// Up to fifteen significant digits without trailing zeros: 13.75 stays 13.75 and 20.0 becomes 20.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// Rounds with the program's own rule before formatting, then pads: 36.5 at four decimals gives
// 36.5000.
QString plainFixed(int decimals, double value)
{
    return QString::number(core::Yuvarla(decimals, value), 'f', decimals);
}

PlainRow keep(const RawRow &row, std::initializer_list<const char *> columns)
{
    PlainRow kept;
    // A column the row lacks is left out, and PlainRow then reads it as empty text or 0.
    for (const char *column : columns)
        if (const int index = row.indexOf(QLatin1String(column)); index >= 0)
            kept.values.insert(QLatin1String(column), row.value(index));
    return kept;
}

void plainReference(PlainText &x, const QString &issue, const QString &id, const QString &type)
{
    x.open("cac:AdditionalDocumentReference");
    x.value("cbc:ID", id);
    x.value("cbc:IssueDate", issue);
    // XML allows the space before the closing bracket; it counts in the byte comparison, so it
    // must stay.
    x.bytes.append("<cbc:DocumentType>").append(PlainText::escaped(type)).append("</cbc:DocumentType >\r\n");
    x.close("cac:AdditionalDocumentReference");
}

// The sign is judged at two decimals and shown only as a letter: -150.5 gives "(B) 150.50 TL",
// while zero falls under (A).
QString plainBalance(double balance)
{
    return (core::roundedSign(2, balance) < 0 ? u"(B) "_s : u"(A) "_s) + plainFixed(2, std::abs(balance)) + u" TL"_s;
}

namespace {

void firmAddress(PlainText &x, const PlainRow &firm)
{
    x.open("cac:PostalAddress");
    x.value("cbc:StreetName", firm.text("FIRADRES1"));
    x.value("cbc:CitySubdivisionName", firm.text("SEMT"));
    x.value("cbc:CityName", firm.text("SEHIR"));
    x.line("<cac:Country>");
    x.line("<cbc:Name>Türkiye</cbc:Name>");
    x.line("</cac:Country>");
    x.close("cac:PostalAddress");
}

} // namespace

void plainSignature(PlainText &x, const PlainRow &firm)
{
    x.open("cac:Signature");
    x.bytes.append("<cbc:ID schemeID=\"VKN_TCKN\">").append(PlainText::escaped(firm.text("FVERNO"))).append("</cbc:ID>\r\n");
    x.open("cac:SignatoryParty");
    x.scheme("VKN", firm.text("FVERNO"));
    firmAddress(x, firm);
    x.close("cac:SignatoryParty");
    for (const char *line : {"<cac:DigitalSignatureAttachment>", "<cac:ExternalReference>", "<cbc:URI>#Signature</cbc:URI>",
                             "</cac:ExternalReference>", "</cac:DigitalSignatureAttachment>", "</cac:Signature>"})
        x.line(line);
}

void plainSupplier(PlainText &x, const char *tag, const PlainRow &firm)
{
    x.open(tag);
    x.open("cac:Party");
    x.scheme("VKN", firm.text("FVERNO"));
    x.scheme("TICARETSICILNO", firm.text("TICSICILNO"));
    x.open("cac:PartyName");
    x.value("cbc:Name", firm.text("FIRMAADI"));
    x.close("cac:PartyName");
    firmAddress(x, firm);
    plainTaxOffice(x, firm.text("FVERDAIRE"));
    x.close("cac:Party");
    x.close(tag);
}

void plainTaxOffice(PlainText &x, const QString &office)
{
    x.open("cac:PartyTaxScheme");
    x.open("cac:TaxScheme");
    x.value("cbc:Name", office);
    x.close("cac:TaxScheme");
    x.close("cac:PartyTaxScheme");
}

QString plainUnitCode(RawConnection &raw, QHash<QString, QString> &units, const QString &unit)
{
    auto code = units.constFind(unit);
    // An empty answer is stored as well, so a unit without a code is also asked for only once.
    if (code == units.cend())
        code = units.insert(unit, raw.scalar(u"SELECT BIRIMEF FROM STOKBIRIMEF WHERE BIRIM = :BIRIM ORDER BY BIRIM"_s,
                                             {{u"BIRIM"_s, unit}}).toString().trimmed());
    return *code;
}

QString plainBuyerCode(RawConnection &raw, QHash<QString, QString> &buyers, const QString &account, const QString &stock)
{
    // The null character keeps the two parts apart; without it, account A1 with item 2 and account
    // A with item 12 would share a key.
    const QString key = account + QChar(0) + stock;
    auto buyer = buyers.constFind(key);
    if (buyer == buyers.cend())
        buyer = buyers.insert(key, raw.scalar(u"SELECT H.STOKKODK FROM STOKDEFH H INNER JOIN STOKDEFM M ON M.FISNO = "
                                              "H.FISNO WHERE M.KODU = :KODU AND H.STOKKOD = :VALUE ORDER BY H.REFNO"_s,
                                              {{u"KODU"_s, account}, {u"VALUE"_s, stock}})
                                       .toString());
    return *buyer;
}

void requireSameBytes(const char *backend, const QByteArray &ours, const QByteArray &theirs)
{
    if (ours == theirs)
        return;
    const QList<QByteArray> writer = ours.split('\n'), bare = theirs.split('\n');
    qsizetype n = 0;
    // Stops at the first difference or at the end of the shorter text; value(n) below then yields
    // an empty line instead of reading past the end.
    while (n < writer.size() && n < bare.size() && writer[n] == bare[n])
        ++n;
    qFatal("%s: the bare build writes other bytes than the writer at line %lld: %s against %s", backend, qlonglong(n + 1),
           writer.value(n).constData(), bare.value(n).constData());
}

} // namespace vexa::bench

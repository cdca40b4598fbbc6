/*
 * Turns selected rows of a listing into one XML file, with a separate writer for account cards,
 * stock cards, invoices and waybills. exportDocument opens the root, wraps each row in a Listed
 * and passes it to the writer of its kind; invoices and waybills also read their movement lines
 * from the database. All writers append to the same Latin5Xml, so the order of the calls is the
 * order of the elements. It does not check nesting, so each open needs its own close with the same
 * name.
 */
#include "edocuments/exchange/exportdocument.h"

#include "core/session/session.h"
#include "edocuments/exchange/exportkinds.h"
#include "edocuments/exchange/exportvalues.h"
#include "edocuments/exchange/latin5xml.h"
#include "edocuments/exchange/lineaccounts.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/resultvalues.h"

#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The listing's columns by name, each found once for a file.
using ColumnIndexes = QHash<QLatin1StringView, int>;

/// One listed record's values by column name.
class Listed
{
public:
    // Keeps references only, so the dataset and the index map must outlive the object. The map
    // holds positions of this one dataset and must not be reused with another listing.
    Listed(const platform::Dataset &list, int recNo, ColumnIndexes &columns)
        : m_list(list)
        , m_recNo(recNo)
        , m_columns(columns)
    {
    }

    // Looks the column up by name on its first use and by position afterwards: with 500 records,
    // KODU is resolved once and read 500 times. The map keeps views of the names, not copies, so
    // callers must pass string literals or other text that outlives it.
    QVariant value(QLatin1StringView column) const
    {
        auto found = m_columns.constFind(column);
        if (found == m_columns.cend())
            found = m_columns.insert(column, m_list.fieldByName(column).index());
        return m_list.valueAt(m_recNo, *found);
    }
    QString text(QLatin1StringView column) const { return value(column).toString(); }
    double number(QLatin1StringView column) const { return value(column).toDouble(); }
    QDateTime moment(QLatin1StringView column) const { return platform::Query::toDateTime(value(column)); }

private:
    const platform::Dataset &m_list;
    int m_recNo;
    ColumnIndexes &m_columns;
};

/// The date and the three elements of its time, two digits each.
void stamp(Latin5Xml &x, const char *date, const char *hour, const char *minute, const char *second,
           const QDateTime &moment)
{
    // A missing moment is replaced before its parts are taken, since an invalid QTime returns -1
    // for the hour. The result is then the zero date with 00, 00 and 00.
    const QDateTime at = exportMoment(moment);
    x.value(date, exportDate(at));
    x.value(hour, twoDigits(at.time().hour()));
    x.value(minute, twoDigits(at.time().minute()));
    x.value(second, twoDigits(at.time().second()));
}

// Writes one account card from the listing alone, with no query of its own. Fixed values go
// through the overload of value() that copies its text unescaped, so it suits literals only;
// listing texts take the QString overload, which escapes them and writes an empty element for an
// empty text.
void carixml(Latin5Xml &x, const Listed &row)
{
    x.value("ACCOUNT_TYPE", "3");
    x.value("CODE", row.text("KODU"_L1));
    x.value("TITLE", row.text("FIRMA"_L1));
    x.value("ADDRESS1", row.text("ADRES"_L1));
    x.value("DISTRICT", row.text("SEMT"_L1));
    x.value("CITY", row.text("SEHIR"_L1));
    x.value("POSTAL_CODE", row.text("POSKODU"_L1));
    x.value("TELEPHONE1", row.text("TELEFON"_L1));
    x.value("FAX", row.text("FAX"_L1));
    x.value("TAX_ID", row.text("VNUMARA"_L1));
    x.value("TAX_OFFICE", row.text("VDAIRE"_L1));
    const QDateTime moved = row.moment("RECGECTAR"_L1);
    // RECGECTAR takes precedence and RECINSTAR is used only when it is missing. If both are
    // missing, stamp writes the zero date-time.
    const QDateTime created = moved.isValid() ? moved : row.moment("RECINSTAR"_L1);
    stamp(x, "DATE_CREATED", "HOUR_CREATED", "MIN_CREATED", "SEC_CREATED", created);
    x.value("MODIFIED_BY", "1");
    stamp(x, "DATE_MODIFIED", "HOUR_MODIFIED", "MIN_MODIFIED", "SEC_MODIFIED", row.moment("RECUPDTAR"_L1));
    // The account card keeps no notes of its own.
    x.empty("NOTES");
    for (const char *one : {"CREDIT_TYPE", "RISKFACT_CHQ", "RISKFACT_PROMNT", "CL_ORD_FREQ", "INVOICE_PRNT_CNT"})
        x.value(one, "1");
    x.empty("GENIUSFLDSLIST");
    x.empty("DEFNFLDSLIST");
    for (const char *one : {"PURCHBRWS", "SALESBRWS", "IMPBRWS", "EXPBRWS", "FINBRWS"})
        x.value(one, "1");
    x.empty("GL_CODE");
}

/// The link kinds of an item's GL_LINKS, in their order.
constexpr std::array<int, 28> LinkKinds{1,  2,  3,  4,  5,  6,  7,  8,  9,   10,  11,  12,  13,  14,
                                        15, 16, 17, 18, 95, 96, 99, 110, 111, 119, 135, 136, 137, 143};

// Writes one stock card. The export time serves as both creation and modification time, so every
// card of a file carries the same stamp.
void stokxml(Latin5Xml &x, const Listed &row, const QDateTime &now)
{
    x.value("CARD_TYPE", "1");
    x.value("CODE", row.text("STOKKOD"_L1));
    x.value("NAME", row.text("CINSI"_L1));
    for (const char *one : {"USEF_PURCHASING", "USEF_SALES", "USEF_MM"})
        x.value(one, "1");
    x.value("VAT", exportWhole(row.number("KDV"_L1)));
    x.value("AUTOINCSL", "1");
    x.value("LOTS_DIVISIBLE", "1");
    // The same unit names the unit set and the single unit inside it, whose two conversion factors
    // are therefore fixed at 1.
    const QString unit = row.text("BIRIM"_L1);
    x.value("UNITSET_CODE", unit);
    stamp(x, "DATE_CREATED", "HOUR_CREATED", "MIN_CREATED", "SEC_CREATED", now);
    stamp(x, "DATE_MODIFIED", "HOUR_MODIFIED", "MIN_MODIFIED", "SEC_MODIFIED", now);
    x.value("DIST_LOT_UNITS", "1");
    x.value("COMB_LOT_UNITS", "1");
    x.open("FACTORY_PARAMS");
    x.empty("FACTORY_PARAM");
    x.close("FACTORY_PARAMS");
    x.open("WH_PARAMS");
    x.empty("WH_PARAM");
    x.close("WH_PARAMS");
    x.empty("CHARACTERISTICS");
    x.empty("DOMINANT_CLASSES");
    x.open("UNITS");
    // UNIT_CODE is both the group and the code element within it, so the two nested uses of the
    // name are intended to differ in content.
    x.open("UNIT_CODE");
    x.value("UNIT_CODE", unit);
    for (const char *one : {"USEF_MTRLCLASS", "USEF_PURCHCLAS", "USEF_SALESCLAS", "CONV_FACT1", "CONV_FACT2"})
        x.value(one, "1");
    x.close("UNIT_CODE");
    x.close("UNITS");
    x.open("GL_LINKS");
    for (const int kind : LinkKinds) {
        x.open("GL_LINK");
        x.value("INFO_TYPE", QString::number(kind));
        // Only kinds 1, 3, 10 and 11 have an account column. The others, such as 2 or 95, still
        // get a GL_LINK, holding just their INFO_TYPE.
        const char *column = kind == 1 ? "MUHKODUA" : kind == 3 ? "MUHKODUS" : kind == 10 ? "MUHKODUIV"
                                                                  : kind == 11             ? "MUHKODUIA"
                                                                                           : nullptr;
        // An account of blanks counts as missing and leaves GLACC_CODE out altogether, where
        // value() would have written an element. The trimming is for this test only; the account
        // itself is written as stored.
        if (column)
            if (const QString account = row.text(QLatin1StringView(column)); !account.trimmed().isEmpty())
                x.value("GLACC_CODE", account);
        x.close("GL_LINK");
    }
    x.close("GL_LINKS");
    x.open("SUPPLIERS");
    x.open("SUPPLIER");
    x.empty("PACKET_CODE");
    x.empty("UNIT_CODE");
    x.empty("UNITSET_CODE");
    x.close("SUPPLIER");
    x.close("SUPPLIERS");
    x.empty("IMAGE");
    x.value("EXT_ACC_FLAGS", "3");
    x.value("PACKET", "0");
    x.value("SELVAT", "0");
    for (const char *rate : {"RETURNVAT", "SELPRVAT", "RETURNPRVAT"})
        x.value(rate, "18");
    x.value("EXTCRD_FLAGS", "63");
    x.empty("GENIUSFLDSLIST");
    x.empty("DEFNFLDSLIST");
}

/// One movement line of an invoice or a waybill.
struct Line
{
    QString stock;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    QString unit;
    double factor = 0;
    double vat = 0;
};

// Reads text straight from the row's UTF-8 bytes and copies it into the QString, without going
// through a QVariant. Null becomes an empty text, and other kinds are converted by QVariant.
QString textOf(const platform::ResultValues &row, int column)
{
    switch (row.kind(column)) {
    case platform::ResultValues::Kind::Null: return {};
    case platform::ResultValues::Kind::Text: {
        const std::string_view text = row.utf8(column);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    default: return row.value(column).toString();
    }
}

// The numeric counterpart of textOf: null counts as 0, reals and integers are read directly, and a
// number held as text is converted by QVariant, which gives 0 when it cannot be parsed.
double numberOf(const platform::ResultValues &row, int column)
{
    switch (row.kind(column)) {
    case platform::ResultValues::Kind::Null: return 0;
    case platform::ResultValues::Kind::Real: return row.real(column);
    case platform::ResultValues::Kind::Integer: return double(row.integer(column));
    default: return row.value(column).toDouble();
    }
}

// Reads the lines of one document in REFNO order. The whole result is collected before returning,
// so this query is finished when the caller starts looking up accounts. A document without lines
// gives an empty list and so an empty TRANSACTIONS group.
QList<Line> documentLines(core::Session &session, const ExportKind &kind, double fisno)
{
    // The two statements differ only in the key column. Their select order must stay the same,
    // because the columns are read below by position, 0 to 6.
    static const QString invoiceLines = u"SELECT STOKKOD, MIKTAR, FIYAT, TUTAR, BIRIM, BCARPAN, KDV FROM STOKHAR "
                                        "WHERE FISNO = :FISNO ORDER BY REFNO"_s;
    static const QString waybillLines = u"SELECT STOKKOD, MIKTAR, FIYAT, TUTAR, BIRIM, BCARPAN, KDV FROM STOKHAR "
                                        "WHERE IFISNO = :FISNO ORDER BY REFNO"_s;
    platform::Query q(session.DBConn, kind.isInvoice() ? invoiceLines : waybillLines);
    q.bind(u"FISNO"_s, fisno).exec();
    QList<Line> lines;
    q.readRows([&lines](const platform::ResultValues &row) {
        lines << Line{textOf(row, 0), numberOf(row, 1), numberOf(row, 2), numberOf(row, 3),
                      textOf(row, 4), numberOf(row, 5), numberOf(row, 6)};
    });
    return lines;
}

/// The values of a line both documents write between `TYPE` and
/// `VAT_BASE`, the accounts and `BILLED` of an invoice aside.
void lineAmounts(Latin5Xml &x, const Line &line)
{
    x.value("QUANTITY", exportNumber(line.quantity));
    x.value("PRICE", exportNumber(line.price));
    x.value("TOTAL", exportNumber(line.amount));
    x.value("UNIT_CODE", line.unit);
    x.value("UNIT_CONV1", exportNumber(line.factor));
    x.value("UNIT_CONV2", exportNumber(line.factor));
    x.value("VAT_RATE", exportWhole(line.vat));
    // Computed from the unrounded rate and not rounded to two decimals. An amount of 250 at 17.6
    // gives VAT_RATE 18 but VAT_AMOUNT 44, and 99.99 at 18 gives 17,9982.
    x.value("VAT_AMOUNT", exportNumber(line.amount * line.vat / 100));
    x.value("VAT_BASE", exportNumber(line.amount));
}

void campaign(Latin5Xml &x)
{
    x.open("CAMPAIGN_INFOS");
    x.empty("CAMPAIGN_INFO");
    x.close("CAMPAIGN_INFOS");
}

/// The header values an invoice and its dispatch share.
struct DocumentHeader
{
    // Formats the four totals once, since an invoice writes them for itself and again for its
    // dispatch. The date is never invalid, as exportMoment replaces a missing one. FISNO stays a
    // number because it is a query parameter and the base of two references.
    explicit DocumentHeader(const Listed &row)
        : number(row.text("EVRAKNO"_L1))
        , account(row.text("KODU"_L1))
        , date(exportMoment(row.moment("TARIH"_L1)))
        , fisno(row.number("FISNO"_L1))
        , discount(exportNumber(row.number("ISKTUTAR"_L1)))
        , vat(exportNumber(row.number("KDVTOP"_L1)))
        , gross(exportNumber(row.number("TOPTUTAR"_L1)))
        , net(exportNumber(row.number("ARATUTAR"_L1)))
    {
    }

    QString number;
    QString account;
    QDateTime date;
    double fisno;
    QString discount, vat, gross, net;
};

void totals(Latin5Xml &x, const DocumentHeader &h)
{
    x.value("TOTAL_DISCOUNTED", h.discount);
    x.value("TOTAL_VAT", h.vat);
    x.value("TOTAL_GROSS", h.gross);
    x.value("TOTAL_NET", h.net);
}

// Combines the document's own date with the clock time of the export: a document exported at
// 14:07:09 gets its own day and then 14, 07 and 09.
void createdAt(Latin5Xml &x, const DocumentHeader &h, const QDateTime &now)
{
    x.value("CREATED_BY", "5");
    x.value("DATE_CREATED", exportDate(h.date));
    x.value("HOUR_CREATED", twoDigits(now.time().hour()));
    x.value("MIN_CREATED", twoDigits(now.time().minute()));
    x.value("SEC_CREATED", twoDigits(now.time().second()));
    x.value("CURRSEL_TOTALS", "1");
    x.value("DATA_REFERENCE", "0");
}

// Writes one invoice in a fixed sequence: header, a single dispatch built from the same values,
// the movement lines, and one payment over the full net total. The dispatch comes from the
// invoice's own row; no waybill is read for it.
void ftxml(Latin5Xml &x, core::Session &session, const ExportKind &kind, const Listed &row, const QDateTime &now,
           LineAccounts &accounts)
{
    const DocumentHeader h(row);
    const QString date = exportDate(h.date);
    const QString time = exportTime(now);
    // The payment code is the term in whole days: a due date 30 days after the invoice gives 30,
    // and an earlier or missing one gives 0.
    const QString term = QString::number(wholeDaysAfter(h.date, row.moment("FVADE"_L1)));
    // The cast drops any fraction and keeps the number free of an exponent. FISNO 1234 becomes
    // 5001234 here and 1001234 in POST_FLAGS.
    const QString ficheRef = QString::number(qint64(h.fisno) + 5000000);
    x.value("TYPE", kind.type);
    x.value("NUMBER", h.number);
    x.value("DATE", date);
    x.value("TIME", time);
    x.value("DOC_NUMBER", h.number);
    x.value("ARP_CODE", h.account);
    x.value("OHP_CODE", "1");
    x.value("GL_CODE", h.account);
    x.value("GL_POSTED", "1");
    x.value("POST_FLAGS", QString::number(qint64(h.fisno) + 1000000));
    x.value("VAT_RATE", exportWhole(row.number("FKDV"_L1)));
    totals(x, h);
    x.value("TC_NET", h.net);
    x.value("PAYMENT_CODE", term);
    x.value("ACCFICHEREF", ficheRef);
    createdAt(x, h, now);

    x.open("DISPATCHES");
    x.open("DISPATCHE");
    x.value("TYPE", kind.type);
    x.value("NUMBER", h.number);
    x.value("DATE", date);
    x.value("TIME", time);
    x.value("DOC_NUMBER", h.number);
    x.value("INVOICE_NUMBER", h.number);
    x.value("ARP_CODE", h.account);
    x.value("GL_CODE", h.account);
    x.value("OHP_CODE", "1");
    x.value("INVOICED", "1");
    totals(x, h);
    x.value("PAYMENT_CODE", term);
    createdAt(x, h, now);
    x.value("ORIG_NUMBER", h.number);
    x.empty("ORGLOGOID");
    x.value("DEDUCTIONPART1", "2");
    x.value("DEDUCTIONPART2", "3");
    x.value("AFFECT_RISK", "0");
    x.close("DISPATCHE");
    x.close("DISPATCHES");

    const QString month = twoDigits(h.date.date().month());
    const QString year = QString::number(h.date.date().year());
    x.open("TRANSACTIONS");
    for (const Line &line : documentLines(session, kind, h.fisno)) {
        x.open("TRANSACTION");
        x.value("TYPE", "0");
        x.value("MASTER_CODE", line.stock);
        // Both accounts are looked up per line, one by stock code and one by VAT rate, through the
        // object shared by all invoices of the file.
        x.value("GL_CODE1", accounts.item(line.stock));
        x.value("GL_CODE2", accounts.vat(line.vat));
        lineAmounts(x, line);
        x.value("BILLED", "1");
        x.value("TOTAL_NET", exportNumber(line.amount));
        x.value("DATA_REFERENCE", "0");
        // Repeats the NUMBER of the dispatch written above, so the two must keep the same value.
        x.value("DISPATCH_NUMBER", h.number);
        x.empty("DETAILS");
        x.value("DIST_ORD_REFERENCE", "0");
        campaign(x);
        x.value("EDT_CURR", "1");
        x.empty("ORGLOGOID");
        x.empty("DEFNFLDSLIST");
        x.value("MONTH", month);
        x.value("YEAR", year);
        x.close("TRANSACTION");
    }
    x.close("TRANSACTIONS");

    // The payment is dated with the invoice, while its processing and discount dates are the day
    // of the export.
    const QString today = exportDate(now);
    x.open("PAYMENT_LIST");
    x.open("PAYMENT");
    x.value("DATE", date);
    x.value("MODULENR", "4");
    x.value("TRCODE", kind.type);
    x.value("TOTAL", h.net);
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
    x.value("ACCFICHEREF", ficheRef);
    x.value("DEDUCTIONPART1", "2");
    x.value("DEDUCTIONPART2", "3");
    x.value("DATA_LINK_REFERENCE", "0");
    x.open("INTEL_LIST");
    x.empty("INTEL");
    x.close("INTEL_LIST");
    x.value("AFFECT_RISK", "0");
}

// Writes one waybill: a shorter header than the invoice's, then its lines. It has no dispatch,
// payment or account elements, so it needs no LineAccounts.
void irxml(Latin5Xml &x, core::Session &session, const ExportKind &kind, const Listed &row, const QDateTime &now)
{
    const DocumentHeader h(row);
    x.value("TYPE", kind.type);
    x.value("NUMBER", h.number);
    x.value("DATE", exportDate(h.date));
    x.value("TIME", exportTime(now));
    x.value("ARP_CODE", h.account);
    totals(x, h);
    createdAt(x, h, now);
    x.empty("ORIG_NUMBER");

    const QString month = twoDigits(h.date.date().month());
    const QString year = QString::number(h.date.date().year());
    // Kind 6 is the purchase waybill, whose lines end with an extra empty PREACCLINES.
    const bool purchase = kind.nIslem == 6;
    x.open("TRANSACTIONS");
    for (const Line &line : documentLines(session, kind, h.fisno)) {
        x.open("TRANSACTION");
        x.value("TYPE", "0");
        x.value("MASTER_CODE", line.stock);
        lineAmounts(x, line);
        x.value("TOTAL_NET", exportNumber(line.amount));
        x.value("DATA_REFERENCE", "0");
        x.empty("DETAILS");
        x.empty("QCLIST");
        x.value("DIST_ORD_REFERENCE", "0");
        campaign(x);
        x.value("EDT_CURR", "1");
        x.empty("ORGLOGOID");
        x.empty("DEFNFLDSLIST");
        x.value("MONTH", month);
        x.value("YEAR", year);
        if (purchase)
            x.empty("PREACCLINES");
        x.close("TRANSACTION");
    }
    x.close("TRANSACTIONS");
    x.empty("ORGLOGOID");
    x.empty("DEFNFLDSLIST");
    x.value("DEDUCTIONPART1", "2");
    x.value("DEDUCTIONPART2", "3");
    x.value("AFFECT_RISK", "0");
    x.value("DISP_STATUS", "1");
}

} // namespace

// An empty recNos yields a file with just the root element. Within this function the parameter
// exportTime hides the function of that name, which the writers call to format a time.
QByteArray exportDocument(core::Session &session, const ExportKind &kind, const platform::Dataset &list,
                          const QList<int> &recNos, const QDateTime &exportTime)
{
    Latin5Xml x;
    // Converted once and kept in named arrays, because the element names are passed as plain char
    // pointers for every record.
    const QByteArray root = kind.root.toLatin1();
    const QByteArray record = kind.record.toLatin1();
    // Created for every kind but used only by invoices; for the cards the type is empty.
    LineAccounts accounts(session, kind.type);
    ColumnIndexes columns;
    x.open(root.constData());
    for (const int recNo : recNos) {
        const Listed row(list, recNo, columns);
        x.open(record.constData(), "DBOP", u"INS"_s);
        switch (kind.nIslem) {
        case 1: carixml(x, row); break;
        case 2: stokxml(x, row, exportTime); break;
        case 3:
        case 4: ftxml(x, session, kind, row, exportTime, accounts); break;
        // Takes the waybills, 5 and 6. A new kind would also land here unless it gets a case of
        // its own.
        default: irxml(x, session, kind, row, exportTime); break;
        }
        x.close(record.constData());
    }
    x.close(root.constData());
    return x.take();
}

} // namespace vexa::edocuments

/*
 * Gathers what a printed invoice or waybill shows: named single values and the document's lines.
 * readFormData() collects the values from computed texts, the header row, the account card and the
 * address row, in that order, and offer() lets the first source of a name win, so the order of
 * these steps decides the result. For an invoice, invoiceBalances() works out the account's
 * balance before and after it. The lines go into the caller's dataset, which is left open, with
 * extra stock columns that stockColumns() has checked.
 */
#include "printing/formprint/formprintdata.h"

#include "printing/printingmessages.h"
#include "printing/printingparameters.h"

#include "core/dictionary/tabledictionary.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/amountwords.h"
#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace vexa::printing {

using namespace Qt::StringLiterals;

namespace {

QString headerTable(FormDocument document)
{
    return document == FormDocument::Invoice ? u"STKFIS"_s : u"IRSM"_s;
}

// Sets the variable only when no earlier source gave the name.
void offer(FormValues &report, const QString &name, const QVariant &value)
{
    // Looks at the name, not the value: an empty text offered first also keeps later sources out.
    if (!report.contains(name))
        report.insert(name, value);
}

void offerRow(FormValues &report, const platform::Dataset &row)
{
    if (row.isEmpty())
        return;
    for (int i = 0; i < row.fieldCount(); ++i)
        offer(report, row.field(i).name().toUpper(), row.field(i).value());
}

// Shows the rate with as many decimals as CarDovDec says: 4 gives the pattern ,0.0000 and 0 gives
// ,0. Without a sellingRate service the rate is 0.
QString rateText(core::Session &session, const QString &code, const QDate &day)
{
    const FormPrintServices &services = session.registry().part<FormPrintServices>();
    const double rate = services.sellingRate ? services.sellingRate(session, code, day) : 0;
    const int decimals = session.slot<core::Formats>().CarDovDec;
    return platform::DisplayFormatter::formatNumber(rate, decimals > 0 ? u",0."_s + QString(decimals, u'0') : u",0"_s);
}

} // namespace

// Turns a comma-separated setting into the tail of a SELECT list: "marka, K.Renk" becomes ",
// K.MARKA, K.RENK" if STOK has both columns. The leading comma is there because the result is put
// right after H.*; an empty setting adds nothing.
QString stockColumns(core::Session &session, const QString &parameter, const QString &text)
{
    QString list = text.trimmed();
    if (list.startsWith(u','))
        list = list.mid(1);
    if (list.trimmed().isEmpty())
        return {};
    const core::TableDictionary stock = core::TableDictionary::read(session.DBConn, u"STOK"_s);
    // The names become part of the SQL text, not bound parameters, so each part must be a bare
    // column name, with or without K., and a column of STOK.
    static const QRegularExpression column(u"^(?:[Kk]\\.)?([A-Za-z_][A-Za-z0-9_]*)$"_s);
    QString out;
    for (const QString &part : list.split(u',')) {
        const QRegularExpressionMatch m = column.match(part.trimmed());
        if (!m.hasMatch() || !stock.column(m.captured(1).toUpper()))
            throw platform::UserError(messages::NotAStockColumn.arg(parameter, part.trimmed()));
        out += u", K."_s + m.captured(1).toUpper();
    }
    return out;
}

// The letter carries the sign and the number has none: -250 starts with (B), 250 and -0.004 with
// (A). Shorter texts are padded on the left to 20 characters; longer ones are not cut.
QString balanceText(double balance, const QString &currency)
{
    // What rounds to 0,00 is no debt.
    const QString text = (core::roundedSign(2, balance) < 0 ? u"(B) "_s : u"(A) "_s)
                         + platform::DisplayFormatter::formatNumber(std::abs(balance), u",0.00"_s) + u' ' + currency;
    return text.rightJustified(20, u' ');
}

InvoiceBalances invoiceBalances(core::Session &session, double fisno)
{
    platform::Database &db = session.DBConn;
    platform::QueryDataset header(db);
    header.setSql(u"SELECT KODU, GC, GENTOP, TARIH FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}});
    header.open();
    if (header.isEmpty())
        return {};
    const QString account = header.fieldByName(u"KODU"_s).asString();
    const double total = header.fieldByName(u"GENTOP"_s).asFloat();

    // The invoice's own movement marks where its balance stands; without one
    // (not posted) the balance is that of the end of its day.
    platform::QueryDataset own(db);
    // Just the first row is used, the invoice's latest movement by date and then by CREFNO.
    own.setSql(u"SELECT CREFNO, HTARIH FROM CARIHAR WHERE KA = 'F' AND FISNO = :FISNO AND HTARIH IS NOT NULL "
               u"ORDER BY HTARIH DESC, CREFNO DESC"_s,
               {{u"FISNO"_s, fisno}});
    own.open();
    // Counts A less B, so a balance below zero is on the B side. SUM over no rows is NULL, hence
    // COALESCE. It ends in AND for each use to add its own condition.
    const QString sum = u"SELECT COALESCE(SUM(CASE WHEN BA = 'A' THEN TUTARTL ELSE 0 END), 0) "
                        u"- COALESCE(SUM(CASE WHEN BA = 'B' THEN TUTARTL ELSE 0 END), 0) FROM CARIHAR "
                        u"WHERE KODU = :KODU AND "_s;
    if (!own.isEmpty()) {
        // Follows the sort order of own, so the sum stops at that row: if it has CREFNO 12, a row
        // with the same HTARIH and CREFNO 13 is left out, while earlier dates count whatever their
        // number.
        const double after =
            db.scalar(sum + u"(HTARIH < :DAY OR (HTARIH = :DAY AND CREFNO <= :CREFNO))"_s,
                      {{u"KODU"_s, account},
                       {u"DAY"_s, own.fieldByName(u"HTARIH"_s).value()},
                       {u"CREFNO"_s, own.fieldByName(u"CREFNO"_s).asFloat()}})
                .toDouble();
        // The balance before is the one without the invoice's own rows: a
        // closed invoice's payment row goes with its debt.
        const double ownRows =
            db.scalar(sum + u"KA = 'F' AND FISNO = :FISNO"_s, {{u"KODU"_s, account}, {u"FISNO"_s, fisno}}).toDouble();
        // With after at -400 and one own row of 100 on the B side, ownRows is -100 and before is
        // -300.
        return {.before = after - ownRows, .after = after};
    }
    // Counting up to the next midnight takes in movements that carry a time of day.
    const QDate day = header.fieldByName(u"TARIH"_s).value().toDateTime().date();
    const double after =
        db.scalar(sum + u"HTARIH < :NEXTDAY"_s, {{u"KODU"_s, account}, {u"NEXTDAY"_s, QDateTime(day.addDays(1), QTime(0, 0))}})
            .toDouble();
    // With after at -400 and a total of 100, before is -300 for a sale and -500 otherwise.
    const bool sale = header.fieldByName(u"GC"_s).asString().trimmed() == u"C"_s;
    return {.before = sale ? after + total : after - total, .after = after};
}

FormValues readFormData(core::Session &session, FormDocument document, double fisno, const platform::Dataset &address,
                        platform::QueryDataset &lines)
{
    FormValues report;
    platform::Database &db = session.DBConn;
    const core::Formats &formats = session.slot<core::Formats>();
    const QString table = headerTable(document);

    platform::QueryDataset header(db);
    header.setSql(u"SELECT * FROM "_s + table + u" WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}});
    header.open();
    framework::FormatAyarlaUni(header, session);
    const auto number = [&header](const QString &name) {
        const platform::Field *f = header.isEmpty() ? nullptr : header.findField(name);
        return f ? f->asFloat() : 0.0;
    };

    // Offered even when empty, so columns of the same name in the header or card never stand in
    // for the address passed in.
    for (const QString &name : {u"FIRMA"_s, u"ADRES"_s, u"SEMT"_s, u"SEHIR"_s, u"VDAIRE"_s, u"VNUMARA"_s}) {
        const platform::Field *f = address.isEmpty() ? nullptr : address.findField(name);
        offer(report, name, f ? f->asString() : QString());
    }
    offer(report, u"PARAYAZTL"_s, core::TutarYaziyla_Tl(number(u"GENTOP"_s), core::AmountUnit::Write));
    offer(report, u"PARAYAZEURO"_s, core::TutarYaziyla_Euro(number(u"GENTOP3"_s), core::AmountUnit::Write));
    offer(report, u"PARAYAZDOLAR"_s, core::TutarYaziyla_Dolar(number(u"GENTOP2"_s), core::AmountUnit::Write));
    const QDate day = header.isEmpty() ? QDate() : header.fieldByName(u"TARIH"_s).value().toDateTime().date();
    offer(report, u"EUROKUR"_s, rateText(session, formats.DovKod3, day));
    offer(report, u"USDKUR"_s, rateText(session, formats.DovKod2, day));
    offer(report, u"SAATNOW"_s, QTime::currentTime().toString(u"HH:mm"_s));
    // A waybill skips this, as invoiceBalances() looks its number up in STKFIS.
    if (document == FormDocument::Invoice) {
        const InvoiceBalances balances = invoiceBalances(session, fisno);
        offer(report, u"OBAKIYE"_s, balanceText(balances.before, formats.DovKod1));
        offer(report, u"SBAKIYE"_s, balanceText(balances.after, formats.DovKod1));
    }
    offerRow(report, header);

    const QString account = header.isEmpty() ? QString() : header.fieldByName(u"KODU"_s).asString();
    platform::QueryDataset card(db);
    card.setSql(u"SELECT * FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, account}});
    card.open();
    framework::FormatAyarlaUni(card, session);
    offerRow(report, card);

    // The address row's columns under names of their own.
    const core::TableDictionary addresses = core::TableDictionary::read(db, u"KARTADRES"_s);
    // Selecting a column the table lacks would make the query fail, so the dictionary is asked
    // first. SEMT becomes SEMT AS KARTSEMT; under its plain name it would lose to the SEMT offered
    // above.
    QStringList columns;
    for (const QString &name :
         {u"ADRES"_s, u"SEMT"_s, u"SEHIR"_s, u"VDAIRE"_s, u"VNUMARA"_s, u"YETKILI"_s, u"TELEFON"_s, u"CEPTEL"_s}) {
        if (addresses.column(name))
            columns << name + u" AS KART"_s + name;
    }
    if (!columns.isEmpty()) {
        const platform::Field *code = header.isEmpty() ? nullptr : header.findField(u"ADRESKOD"_s);
        platform::QueryDataset addressRow(db);
        addressRow.setSql(u"SELECT "_s + columns.join(u", "_s)
                              + u" FROM KARTADRES WHERE KODU = :KODU AND ADRESKOD = :ADRESKOD"_s,
                          {{u"KODU"_s, account}, {u"ADRESKOD"_s, code ? code->asString() : QString()}});
        addressRow.open();
        offerRow(report, addressRow);
    }

    const bool invoice = document == FormDocument::Invoice;
    // Either call may throw for a bad setting, which happens before the caller's lines are
    // touched.
    const QString extra = invoice
                              ? stockColumns(session, u"FATSTSQL"_s, parameters::InvoiceFormStockColumns.read(session))
                              : stockColumns(session, u"IRSSTSQL"_s, parameters::WaybillFormStockColumns.read(session));
    lines.close();
    // The columns vary with the setting, so old fields are dropped first. In the query, MBIRFIYAT
    // is the price times DOVKUR where that is above 0 (10 at 32.5 gives 325), else the price
    // itself. The LEFT JOIN keeps lines whose stock code is not in STOK; their stock columns are
    // NULL.
    lines.clearFields();
    // The lines in the order the document shows them.
    lines.setSql(u"SELECT H.*"_s + extra
                     + u", CASE WHEN H.DOVKUR > 0 THEN H.FIYAT * H.DOVKUR ELSE H.FIYAT END AS MBIRFIYAT, "
                       u"K.CINSI AS STOKADI FROM STOKHAR H LEFT JOIN STOK K ON K.STOKKOD = H.STOKKOD WHERE "_s
                     + (invoice ? u"H.FISNO = :FISNO"_s : u"COALESCE(H.IFISNO, 0) = :FISNO"_s)
                     + u" ORDER BY H.SIRANO, H.REFNO"_s,
                 {{u"FISNO"_s, fisno}});
    lines.open();
    framework::FormatAyarlaUni(lines, session);
    return report;
}

} // namespace vexa::printing

#pragma once

// What the e-document benchmarks share: the firm's rows they fill (codes,
// units, items, invoice totals' settings), the session's formats, and the
// bare builds' plain writing, kept rows, codes looked up once and the check
// that a bare build wrote the writer's bytes.

#include "bench/rawstatements.h"
#include "invoicing/totals/documenttotals.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace vexa::core {
struct Formats;
}
namespace vexa::platform {
class Database;
}

namespace vexa::bench {

/// The day every document of the fills is dated.
QDateTime documentDay();
QString itemCode(int n);
QString accountCode(int n);

/// The units ADET and KG with their e-document codes.
void fillUnitCodes(platform::Database &db);
/// `count` items S000…, every second in KG; `name` takes the item's number.
void fillItems(platform::Database &db, int count, const QString &name);
/// The dollar's and euro's rates of the document day.
void fillRates(platform::Database &db);
/// The settings the fills' invoice totals are figured with.
invoicing::TotalsSettings documentTotalsSettings();
/// The lines of the filled document `document` as entered (every fourth
/// with a 10 % discount when `discounted`), the items they sell (of
/// `items`) and the totals engine's figures of them.
struct FilledLines
{
    QList<invoicing::TotalsLine> entered;
    QList<int> stock;
    invoicing::DocumentTotals totals;
};
FilledLines filledLines(int document, int count, int items, bool discounted);
/// The formats of the session the writers run in (two amount decimals, the
/// four currencies TL, D, E and S).
void setDocumentFormats(core::Formats &f);

/// The bare build's writing: plain appends to a byte array.
struct PlainText
{
    QByteArray bytes;

    static QByteArray escaped(const QString &text);
    void line(const char *fixed);
    void open(const char *tag);
    void close(const char *tag);
    void value(const char *tag, const QString &text);
    void amount(const char *tag, const QString &text);
    void scheme(const char *scheme, const QString &id);
};

QString plainNumber(double value);
QString plainFixed(int decimals, double value);

/// The values of a row the bare build keeps, by column name.
struct PlainRow
{
    QHash<QString, QVariant> values;
    QString text(const char *column) const { return values.value(QLatin1String(column)).toString(); }
    double number(const char *column) const { return values.value(QLatin1String(column)).toDouble(); }
    QDateTime at(const char *column) const { return values.value(QLatin1String(column)).toDateTime(); }
};

PlainRow keep(const RawRow &row, std::initializer_list<const char *> columns);

/// The parts the e-invoice and the despatch advice write alike: a reference
/// of the issue day, a balance's text, the signature, the supplier party
/// under `tag` and a tax office.
void plainReference(PlainText &x, const QString &issue, const QString &id, const QString &type);
QString plainBalance(double balance);
void plainSignature(PlainText &x, const PlainRow &firm);
void plainSupplier(PlainText &x, const char *tag, const PlainRow &firm);
void plainTaxOffice(PlainText &x, const QString &office);

/// The e-document code of a unit, read once.
QString plainUnitCode(RawConnection &raw, QHash<QString, QString> &units, const QString &unit);
/// The buyer's code of an item through the account's stored mapping, read once.
QString plainBuyerCode(RawConnection &raw, QHash<QString, QString> &buyers, const QString &account,
                       const QString &stock);

/// Stops the program at the first line where the bare build's bytes differ
/// from the writer's.
void requireSameBytes(const char *backend, const QByteArray &ours, const QByteArray &theirs);

} // namespace vexa::bench

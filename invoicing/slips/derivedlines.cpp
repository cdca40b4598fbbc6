/*
 * Writes the STOKHAR rows that follow from a document's own lines and removes those of its
 * previous save. A derived row is told from an own line by its REFNOK, which is not 0. Values are
 * gathered by column name and passed through one prepared insert that walks the table's dictionary
 * columns; serials go to STOKHAR_SNO under the new row's key. Both writers add rows without
 * looking for earlier ones, so remove must run first or a second save would double them.
 */
#include "invoicing/slips/derivedlines.h"

#include "invoicing/documents/stockdocument.h"

#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QMultiHash>
#include <functional>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;

namespace {

bool isBlankValue(const QVariant &value)
{
    return value.toString().trimmed().isEmpty();
}

} // namespace

struct DerivedLines::Private
{
    // The columns are read once here and serve both the insert and the matching of line fields in
    // depotransferupd.
    Private(core::Session &s, documents::DocumentLink l)
        : session(s)
        , link(l)
        , columns(core::TableDictionary::read(s.DBConn, u"STOKHAR"_s).columns())
    {
    }

    /// Inserts one STOKHAR row, each dictionary column bound to what
    /// `valueOf` gives for it (a null for none).
    void insert(const std::function<QVariant(const QString &column)> &valueOf)
    {
        // The statement is built on the first row, so a document that derives nothing prepares
        // nothing.
        if (!rowInsert) {
            rowInsert = std::make_unique<platform::Query>(session.DBConn);
            core::InsertSQLAyarlaConn(u"STOKHAR"_s, *rowInsert, session.DBConn);
        }
        // Every column is bound again for each row, nulls included; otherwise a value of the row
        // before would stay in the reused statement.
        for (const core::TableDictionary::Column &column : columns)
            rowInsert->bind(column.name, valueOf(column.name));
        rowInsert->exec();
    }

    void insertSerial(double lineKey, const QVariant &serial)
    {
        if (!serialInsert)
            serialInsert = std::make_unique<platform::Query>(
                session.DBConn, u"INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (:STHARREFNO, :SERINO)"_s);
        serialInsert->bind(u"STHARREFNO"_s, lineKey).bind(u"SERINO"_s, serial).exec();
    }

    // The key is drawn before the insert because the row's serials need it as their STHARREFNO.
    double newKey() { return core::NoAl(session, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s); }

    core::Session &session;
    documents::DocumentLink link;
    QList<core::TableDictionary::Column> columns;
    std::unique_ptr<platform::Query> rowInsert;
    std::unique_ptr<platform::Query> serialInsert;
};

DerivedLines::DerivedLines(core::Session &session, documents::DocumentLink link)
    : d(std::make_unique<Private>(session, link))
{
}

DerivedLines::~DerivedLines()
{
    // Finished before the connection is closed.
    for (auto *query : {d->rowInsert.get(), d->serialInsert.get()})
        if (query)
            query->finish();
}

void DerivedLines::remove(double key)
{
    platform::Database &db = d->session.DBConn;
    // The REFNOK condition spares the document's own lines, whose REFNOK is 0 or null. Both
    // deletes share this text and its KEY parameter, so they cover the same rows.
    const QString ofDocument = documents::linkColumn(d->link) + u" = :KEY AND COALESCE(REFNOK, 0) <> 0"_s;
    const platform::SqlParams document{{u"KEY"_s, key}};
    // The serials go first: they are found through the STOKHAR rows, and once those were deleted
    // the subquery would find none.
    db.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE "_s + ofDocument + u')',
            document);
    db.exec(u"DELETE FROM STOKHAR WHERE "_s + ofDocument, document);
}

// Works on the lines in memory and changes none of them; it inserts one row for each line whose
// counter depot is filled. The lines need their final REFNO by now, since it becomes the new row's
// REFNOK and finds the serials.
void DerivedLines::depotransferupd(const StockDocument &document)
{
    const Dataset &lines = document.lines;
    if (!lines.isActive() || lines.isEmpty())
        return;
    const auto at = [&lines](const char *name) { return lines.fieldByName(QLatin1String(name)).index(); };
    const int refno = at("REFNO"), depot = at("DEPOKOD"), counterDepot = at("DEPOKODK"), shelf = at("RAFKODU"),
              counterShelf = at("RAFKODUK"), direction = at("GC"), text = at("ACIKLAMA"), currency = at("DOVKOD");
    // Names are kept in upper case here and in the overrides, so the insert finds them whatever
    // case the dictionary uses. Columns the lines don't have are left out and end up null.
    QHash<QString, int> fieldOf;
    for (const core::TableDictionary::Column &column : d->columns)
        if (const platform::Field *field = lines.findField(column.name))
            fieldOf.insert(column.name.toUpper(), field->index());

    // The serials are grouped by line key in one pass, which saves a search of the whole serial
    // set for each line.
    QMultiHash<double, QVariant> serialsOf;
    const Dataset &serials = document.serials;
    if (serials.isActive()) {
        const int line = serials.fieldByName(u"STHARREFNO"_s).index();
        const int serial = serials.fieldByName(u"SERINO"_s).index();
        for (int recNo = 1; recNo <= serials.recordCount(); ++recNo)
            serialsOf.insert(serials.valueAt(recNo, line).toDouble(), serials.valueAt(recNo, serial));
    }
    const QString localCurrency = d->session.slot<core::Formats>().DovKod1;
    const bool slip = d->link == documents::DocumentLink::Slip;

    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const QVariant other = lines.valueAt(recNo, counterDepot);
        if (isBlankValue(other))
            continue;
        const double origin = lines.valueAt(recNo, refno).toDouble();
        const double key = d->newKey();
        // "G" turns into "C", and a direction other than "G" turns into "G".
        const bool incoming = lines.valueAt(recNo, direction).toString() == QLatin1String("G");
        // These values replace the line's own. For a line from depot 01 to 02 with direction "C",
        // the new row has DEPOKOD 02, DEPOKODK 01 and direction "G".
        QHash<QString, QVariant> overrides{
            {u"REFNO"_s, key},
            {u"REFNOK"_s, origin},
            {u"DEPOKOD"_s, other},
            {u"DEPOKODK"_s, lines.valueAt(recNo, depot)},
            {u"GC"_s, incoming ? u"C"_s : u"G"_s},
            {u"DOVKOD"_s, isBlankValue(lines.valueAt(recNo, currency)) ? QVariant(localCurrency) : lines.valueAt(recNo, currency)},
        };
        if (slip) {
            overrides.insert(u"RAFKODU"_s, lines.valueAt(recNo, counterShelf));
            overrides.insert(u"RAFKODUK"_s, lines.valueAt(recNo, shelf));
            // The prefix lengthens the text, so the result is cut to 100 characters; the end of a
            // long line text is lost, not the prefix.
            overrides.insert(u"ACIKLAMA"_s, QString(other.toString() + (incoming ? u" Çıkış fişi"_s : u" Giriş fişi"_s)
                                                    + lines.valueAt(recNo, text).toString())
                                                .left(100));
        }
        // An override wins, then the line's own field, then null. A column added to both STOKHAR
        // and the lines is thus copied without a change here.
        d->insert([&](const QString &column) {
            const QString name = column.toUpper();
            if (const auto found = overrides.constFind(name); found != overrides.cend())
                return *found;
            const auto field = fieldOf.constFind(name);
            return field == fieldOf.cend() ? QVariant() : lines.valueAt(recNo, *field);
        });
        // Equal keys lie next to each other in a QMultiHash, so the walk starts at the first
        // serial of the line and stops at the first foreign key.
        for (auto serial = serialsOf.constFind(origin); serial != serialsOf.cend() && serial.key() == origin; ++serial)
            d->insertSerial(key, *serial);
    }
}

// Sums the component lines into a cost, spreads it over the header's quantity and inserts one row
// for the header's item. It writes FISNO from the header and IFISNO 0, so the row belongs to a
// slip.
double DerivedLines::montajupd(const StockDocument &document)
{
    const Dataset &header = document.header;
    const Dataset &lines = document.lines;
    const QString item = header.fieldByName(u"STOKKOD"_s).asString().trimmed();
    if (!lines.isActive() || lines.isEmpty() || item.isEmpty())
        return 0;
    core::Session &s = d->session;
    const int carDec = s.slot<core::Formats>().CarDec;

    // The components' net cost, and the first line in line order.
    const int net = lines.fieldByName(u"NETTUTAR"_s).index();
    const int order = lines.fieldByName(u"SIRANO"_s).index();
    const int refno = lines.fieldByName(u"REFNO"_s).index();
    double cost = 0;
    int first = 1;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        cost += lines.valueAt(recNo, net).toDouble();
        // The comparison is strict, so among lines with the same SIRANO the earlier record stays
        // first.
        if (lines.valueAt(recNo, order).toDouble() < lines.valueAt(first, order).toDouble())
            first = recNo;
    }
    const double headerQuantity = header.fieldByName(u"MIKTAR"_s).asFloat();
    // A quantity below 1 counts as 1, which also keeps the division below from dividing by zero.
    const double quantity = headerQuantity >= 1 ? headerQuantity : 1;
    const double unitCost = core::Yuvarla(carDec, cost / quantity);
    // The amount is built from the rounded unit cost so that quantity times price agrees with it.
    // A cost of 100 over 3 pieces at two decimals gives 33.33 and an amount of 99.99, not 100.
    const double amount = core::Yuvarla(carDec, quantity * unitCost);

    const platform::SqlCondition ofItem = platform::SqlCondition::equals(u"STOKKOD"_s, item);
    const QString unit = core::DegerAl(s, u"STOK"_s, u"BIRIM"_s, ofItem);
    bool number = false;
    // The factor of the card's own unit is read as text, with a decimal comma accepted. Where no
    // number is found, the row takes 1.
    const double factor = core::DegerAl(s, u"STOKBIRIM"_s, u"BCARPAN"_s,
                                        ofItem && platform::SqlCondition::equals(u"BIRIM"_s, unit))
                              .replace(u',', u'.')
                              .toDouble(&number);
    const QString counterDepot = header.fieldByName(u"DEPOKODK"_s).asString();
    const QVariant depot = header.fieldByName(u"DEPOKOD"_s).value();
    // With a counter depot in the header the product is booked there and DEPOKODK names the
    // header's depot; without one, both fields hold the header's depot.
    const bool withCounter = !counterDepot.trimmed().isEmpty();
    const double key = d->newKey();
    const QHash<QString, QVariant> values{
        {u"REFNO"_s, key},
        {u"REFNOK"_s, lines.valueAt(first, refno)},
        {u"MD"_s, u"M"_s},
        {u"FISNO"_s, header.fieldByName(u"FISNO"_s).value()},
        {u"IFISNO"_s, 0},
        {u"FISTURU"_s, document.fisTuru()},
        {u"TARIH"_s, header.fieldByName(u"TARIH"_s).value()},
        {u"GC"_s, document.fisTuru() == u"Montaj Fişi"_s ? u"G"_s : u"C"_s},
        {u"STOKKOD"_s, item},
        {u"MIKTAR"_s, quantity},
        {u"FIYAT"_s, unitCost},
        {u"NETFIYAT"_s, unitCost},
        {u"NETFIYATD"_s, unitCost},
        {u"TUTAR"_s, amount},
        {u"TUTARTL"_s, amount},
        {u"NETTUTAR"_s, amount},
        {u"NETTUTARD"_s, amount},
        {u"BIRIM"_s, unit},
        {u"BCARPAN"_s, number ? factor : 1.0},
        {u"INDIRIM"_s, 0},
        {u"INDIRIMD"_s, 0},
        {u"MASRAF1"_s, 0},
        {u"MASRAF2"_s, 0},
        {u"KDV"_s, 0},
        {u"ISKONTO"_s, 0},
        {u"ISKONTO2"_s, 0},
        {u"ISKONTO3"_s, 0},
        {u"CREFNO"_s, 0},
        {u"PRIMORAN"_s, 0},
        {u"ACIKLAMA"_s, header.fieldByName(u"ACIKLAMA"_s).value()},
        {u"DOVKOD"_s, s.slot<core::Formats>().DovKod1},
        {u"DOVKUR"_s, 1},
        {u"DEPOKOD"_s, withCounter ? QVariant(counterDepot) : depot},
        {u"DEPOKODK"_s, depot},
        {u"RAFKODU"_s, header.fieldByName(u"RAFKODU"_s).value()},
        {u"OZELKOD"_s, QString()},
        {u"KONTEYNO"_s, QString()},
        {u"KALITEKOD"_s, QString()},
        {u"RENKKOD"_s, QString()},
        {u"LOTNO"_s, QString()},
        {u"HASARLI"_s, u"H"_s},
        {u"KDVDAH"_s, u"H"_s},
        {u"GARANTI"_s, u"H"_s},
        {u"KAYNAK"_s, u"F"_s},
    };
    // A column missing from the list above gets a null, so a new STOKHAR column that needs a value
    // has to be added there.
    d->insert([&values](const QString &column) { return values.value(column.toUpper()); });
    const QString serial = header.fieldByName(u"SERINO"_s).asString();
    if (!serial.trimmed().isEmpty())
        d->insertSerial(key, serial);
    return key;
}

} // namespace vexa::invoicing

/*
 * Keeps a list of card barcodes from which some are chosen, and turns the choice into label rows.
 * load() fills the rows in memory with nothing chosen, toggle(), chooseAll() and clear() change
 * their SEC field, and chosen() extracts the marked pairs of stock code and barcode.
 * chosenBarcodeLabelRows() takes such pairs, reads the cards again in batches and writes one row
 * per label copy into the caller's dataset. It shares no state with BarcodeChoice and matches
 * pairs by exact text, so they must be passed on unaltered.
 */
#include "stock/barcodes/barcodechoice.h"

#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/cardbarcodes.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString Chosen = u"SEC"_s;
const QString Code = u"STOKKOD"_s;
const QString Barcode = u"STBARKOD"_s;

/// The cards a label statement reads at once, well within every server's
/// count of bound values.
constexpr qsizetype CardsPerRead = 500;

} // namespace

struct BarcodeChoice::Private
{
    explicit Private(platform::Database &db)
        : db(db)
    {
        rows.addField(Chosen, platform::FieldType::Boolean);
        rows.addField(Code, platform::FieldType::Text, 30);
        rows.addField(u"CINSI"_s, platform::FieldType::Text, 255);
        rows.addField(u"BIRIM"_s, platform::FieldType::Text, 10);
        rows.addField(Barcode, platform::FieldType::Text, 50);
        rows.open();
    }

    // Both the code and the barcode must hold more than spaces. toggle() and chooseEvery() rely on
    // this test, so they never mark a row that fails it.
    bool hasBarcode(int recNo) const
    {
        return !rows.valueTextAt(recNo, rows.fieldByName(Code).index()).trimmed().isEmpty()
            && !rows.valueTextAt(recNo, rows.fieldByName(Barcode).index()).trimmed().isEmpty();
    }

    /// Sets SEC of every row to `chosen` where it has a barcode, the cursor
    /// kept.
    void chooseEvery(bool chosen)
    {
        const platform::HeldControls held(rows);
        const int current = rows.recNo();
        // Record numbers start at 1. Editing works on the current row, so the cursor has to move
        // through the rows and is put back afterwards.
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
            rows.setRecNo(recNo);
            rows.edit();
            // Choosing all also writes false to rows without a barcode, rather than skipping them.
            rows.fieldByName(Chosen).setValue(chosen && hasBarcode(recNo));
            rows.post();
        }
        rows.setRecNo(current);
    }

    // Held by reference, so the database must outlive this object.
    platform::Database &db;
    mutable platform::MemoryDataset rows;
};

BarcodeChoice::BarcodeChoice(platform::Database &db)
    : d(std::make_unique<Private>(db))
{
}

BarcodeChoice::~BarcodeChoice() = default;

platform::MemoryDataset &BarcodeChoice::rows() const
{
    return d->rows;
}

void BarcodeChoice::load(const CardBarcodeConditions &conditions)
{
    // The column names must equal the field names set up in Private, because the values are copied
    // by name. The barcode's own unit takes precedence over the card's.
    const framework::SqlStatement statement = cardBarcodeStatement(
        conditions, u"S.STOKKOD, S.CINSI, COALESCE(NULLIF(B.BIRIM, ''), S.BIRIM) AS BIRIM, B.STBARKOD"_s);
    platform::Query q(d->db, statement.sql);
    // Runs before the old rows are closed, so if it throws they are still there.
    q.exec(statement.params);
    platform::MemoryDataset &rows = d->rows;
    const platform::HeldControls held(rows);
    rows.close();
    rows.open();
    while (q.next()) {
        rows.append();
        // SEC is not among the columns read, so it is set here; a reload therefore drops earlier
        // choices.
        rows.fieldByName(Chosen).setValue(false);
        for (int i = 0; i < q.fieldCount(); ++i)
            rows.fieldByName(q.fieldName(i)).setValue(q.value(i));
        rows.post();
    }
    rows.first();
}

void BarcodeChoice::toggle()
{
    platform::MemoryDataset &rows = d->rows;
    if (rows.isEmpty())
        return;
    // Checked before edit(), so a refused row is not left in edit state.
    if (!d->hasBarcode(rows.recNo()))
        throw platform::UserError(messages::BarcodeUndefined);
    platform::Field &chosen = rows.fieldByName(Chosen);
    const bool now = !chosen.asBoolean();
    rows.edit();
    chosen.setValue(now);
    rows.post();
}

void BarcodeChoice::chooseAll()
{
    d->chooseEvery(true);
}

void BarcodeChoice::clear()
{
    d->chooseEvery(false);
}

// Reads by record number, which leaves the cursor where it is, and returns the pairs in row order
// with their text untrimmed.
std::vector<ChosenBarcode> BarcodeChoice::chosen() const
{
    const platform::MemoryDataset &rows = d->rows;
    const int sec = rows.fieldByName(Chosen).index();
    const int code = rows.fieldByName(Code).index();
    const int barcode = rows.fieldByName(Barcode).index();
    std::vector<ChosenBarcode> chosen;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        if (rows.valueAt(recNo, sec).toBool())
            chosen.push_back({rows.valueTextAt(recNo, code), rows.valueTextAt(recNo, barcode)});
    return chosen;
}

void chosenBarcodeLabelRows(platform::Database &db, const std::vector<ChosenBarcode> &chosen, int copies,
                            platform::MemoryDataset &rows)
{
    // A pair given twice counts once, and a card with several chosen barcodes is read once. As no
    // code falls into two batches, no label is repeated by the batching.
    QSet<std::pair<QString, QString>> wanted;
    QSet<QString> seen;
    QVariantList codes;
    for (const ChosenBarcode &c : chosen) {
        if (!seen.contains(c.stockCode)) {
            seen.insert(c.stockCode);
            codes << c.stockCode;
        }
        wanted.insert({c.stockCode, c.barcode});
    }

    rows.close();
    rows.clearFields();
    // The read's last column is the barcode's unit, which the rows carry as
    // BIRIM.
    int fields = 0;
    qsizetype from = 0;
    // For 1200 codes the reads take 500, 500 and 200. The body runs once even with nothing chosen,
    // since the fields of the rows come from a read. Sorting holds within a batch only; the
    // batches follow the order in which the codes were first seen.
    do {
        const platform::SqlCondition cards = platform::SqlCondition::in(u"B.STOKKOD"_s, codes.mid(from, CardsPerRead));
        platform::QueryDataset read(db);
        // XBARKODBIRIM has to stay the last column: the field count less one leaves it out of the
        // rows. The left join keeps cards whose currency has no DOVIZ row.
        read.setSql(u"SELECT S.*, D.DOVADI, B.STBARKOD, B.ACIKLAMA AS XSTACIKLAMA, B.BIRIM AS XBARKODBIRIM "
                    "FROM STOKBARKOD B JOIN STOK S ON S.STOKKOD = B.STOKKOD LEFT JOIN DOVIZ D ON D.DOVKOD = S.SATPCNS"_s
                        + cards.where() + u" ORDER BY B.STOKKOD, B.STBARKOD"_s,
                    cards.params());
        read.open();
        // Only the first batch defines the fields; later batches have the same columns and are
        // copied by position.
        if (!rows.isActive()) {
            fields = read.fieldCount() - 1;
            for (int i = 0; i < fields; ++i)
                rows.addField(read.field(i).name(), read.field(i).type(), read.field(i).size());
            rows.open();
        }
        platform::Field &unit = rows.fieldByName(u"BIRIM"_s);
        const platform::Field &barcodeUnit = read.field(fields);
        for (read.first(); !read.eof(); read.next()) {
            // The statement selects by card alone, so it also returns barcodes of these cards that
            // were not chosen.
            if (!wanted.contains({read.fieldByName(Code).asString(), read.fieldByName(Barcode).asString()}))
                continue;
            // With copies at 0 or below no row is added, yet the rows are open with their fields.
            for (int copy = 0; copy < copies; ++copy) {
                rows.append();
                for (int i = 0; i < fields; ++i)
                    rows.field(i).setValue(read.field(i).value());
                // Overwrites the card's unit just copied, unless the barcode's unit is blank.
                if (!barcodeUnit.asString().trimmed().isEmpty())
                    unit.setValue(barcodeUnit.value());
                rows.post();
            }
        }
        from += CardsPerRead;
    } while (from < codes.size());
}

} // namespace vexa::stock

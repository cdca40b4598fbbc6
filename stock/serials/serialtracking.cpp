/*
 * Builds the SQL for the serial tracking windows and fills the rows that serial labels are printed
 * from. The list statements are returned as text with their bound values and are not run here;
 * they share the joins that find a movement's slip, waybill and account. serialLabelRows does
 * query the database, for one item, and writes one row per serial into a memory dataset. The last
 * two functions say where the label settings are kept and what applies without them.
 */
#include "stock/serials/serialtracking.h"

#include "core/session/session.h"
#include "framework/lists/rangeconditions.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "printing/labels/labelsettings.h"
#include "stock/barcodes/barcodes.h"
#include "stock/rows/stokhar.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

namespace {

/// The movement line's columns beside the serial row's: all but SERINO,
/// ACIKLAMA and UREFNO, which the serial row has as well and which are the
/// serial's in the list.
const QString &trackingMovementColumns()
{
    // The list is built on the first call and kept, so the returned reference stays valid. The
    // "S." prefix ties it to statements that give STOKHAR that alias.
    static const QString columns = [] {
        QStringList names;
        for (const QString &name : StokharRow::columns())
            if (name != "SERINO"_L1 && name != "ACIKLAMA"_L1 && name != "UREFNO"_L1)
                names << u"S."_s + name;
        return names.join(u", "_s);
    }();
    return columns;
}

/// The joins that name a movement's slip, waybill and account.
const QString TrackingDocumentJoins = u" LEFT JOIN STKFIS F ON F.FISNO = S.FISNO LEFT JOIN IRSM I ON I.FISNO = S.IFISNO"
                              " LEFT JOIN KART K ON K.KODU = S.KODU"_s;

} // namespace

framework::SqlStatement serialTrackingStatement(const SerialTrackingOptions &o)
{
    // Each filter given here tests a joined table. Where a join found nothing the column is NULL
    // and the equality fails, so such a filter also removes serial rows that have no line or no
    // waybill.
    SqlCondition where = framework::equalWhenGiven(u"I.EVRAKNO"_s, o.waybillNo)
        && framework::equalWhenGiven(u"S.KODU"_s, o.account) && framework::equalWhenGiven(u"S.STOKKOD"_s, o.stock);
    if (!o.serial.isEmpty())
        where = where && SqlCondition::contains(u"N.SERINO"_s, o.serial);
    // The view is matched by serial and item together, so stock of the same serial under another
    // item does not count. A serial row without its line has no STOKKOD to match and drops out.
    if (o.inStockOnly)
        where = where
            && SqlCondition(u"EXISTS (SELECT 1 FROM STOKSNO_VIEW V WHERE V.SERINO = N.SERINO AND V.STOKKOD = S.STOKKOD "
                            "AND V.BAKIYE > 0)"_s);
    // A serial row whose line is gone has no kind and stays listed.
    if (!o.withCounts)
        where = where && SqlCondition(u"COALESCE(S.FISTURU, '') <> :SAYIM"_s, {{u"SAYIM"_s, u"Sayım"_s}});
    // The left joins keep serial rows whose line, slip or depot is missing. STHARREFNO comes last
    // in the order so that lines of one serial and date keep a fixed sequence.
    return {u"SELECT N.STHARREFNO, N.SERINO, N.ACIKLAMA, N.UREFNO, "_s + trackingMovementColumns()
                + u", F.EVRAKNO AS FATNO, I.EVRAKNO AS IRSNO, COALESCE(D.DEPOADI, '') AS XDEPOADI, K.FIRMA AS XFIRMA, "
                  "T.CINSI AS XSTOKADI, T.SGRUP1, T.MARKA FROM STOKHAR_SNO N LEFT JOIN STOKHAR S ON S.REFNO = N.STHARREFNO"_s
                + TrackingDocumentJoins
                + u" LEFT JOIN DEPO D ON D.DEPOKOD = S.DEPOKOD LEFT JOIN STOK T ON T.STOKKOD = S.STOKKOD"_s + where.where()
                + u" ORDER BY N.SERINO, S.TARIH, N.STHARREFNO"_s,
            where.params()};
}

framework::SqlStatement serialMovementsStatement(const QString &serial, SerialDirection direction)
{
    // COALESCE treats a NULL target depot like an empty one; a plain comparison with '' would lose
    // the lines where it is NULL.
    return {u"SELECT S.TARIH, S.KODU, K.FIRMA, F.EVRAKNO AS FATNO, I.EVRAKNO AS IRSNO "
            "FROM STOKHAR_SNO N JOIN STOKHAR S ON S.REFNO = N.STHARREFNO"_s
                + TrackingDocumentJoins
                + u" WHERE N.SERINO = :SERINO AND S.GC = :GC AND COALESCE(S.DEPOKODK, '') = '' "
                  "ORDER BY S.TARIH, S.REFNO"_s,
            {{u"SERINO"_s, serial}, {u"GC"_s, direction == SerialDirection::Entries ? u"G"_s : u"C"_s}}};
}

QString serialBalancesSql()
{
    return u"SELECT SERINO, STOKKOD, GIRIS, CIKIS, BAKIYE FROM STOKSNO_VIEW ORDER BY SERINO, STOKKOD"_s;
}

void serialLabelRows(platform::Database &db, const QString &stockCode, const platform::Dataset &serials,
                     platform::MemoryDataset &rows)
{
    // The fields are defined anew on each call, so the old ones are cleared first; otherwise a
    // second call would add the same columns again. The dataset is opened only after all of them
    // are in place.
    rows.close();
    rows.clearFields();
    const std::pair<const char *, int> columns[] = {
        {"STOKKOD", 30}, {"SERINO", 150}, {"STBARKOD", 50}, {"ACIKLAMA", 50}, {"CINSI", 255}, {"STACIKLAMA", 255},
        {"OK1", 50},     {"OK2", 50},     {"OK3", 50},      {"OK4", 50},      {"OK5", 30}};
    for (const auto &[name, size] : columns)
        rows.addField(QLatin1String(name), platform::FieldType::Text, size);
    rows.open();

    // The barcode and the card are read once, before the loop, because all labels are for the same
    // item.
    const CardBarcode barcode = firstBarcode(db, stockCode);
    platform::Query card(db, u"SELECT CINSI, ACIKLAMA, OK1, OK2, OK3, OK4 FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    card.bind(u"STOKKOD"_s, stockCode).exec();
    // An unknown item is no error: its card texts stay empty and the labels still carry the code
    // and the serial.
    const bool found = card.next();
    const auto cardText = [&](const char *name) { return found ? card.text(QLatin1String(name)) : QString(); };
    // The card's ACIKLAMA goes to STACIKLAMA below, since the label's own ACIKLAMA holds the
    // barcode's description.
    const QString name = cardText("CINSI"), description = cardText("ACIKLAMA");
    const QString codes[] = {cardText("OK1"), cardText("OK2"), cardText("OK3"), cardText("OK4")};

    const int serialField = serials.fieldByName(u"SERINO"_s).index();
    for (int recNo = 1; recNo <= serials.recordCount(); ++recNo) {
        // Trimming serves only the blank test; the serial is written with its spaces. A serial
        // listed twice gets two labels.
        const QString serial = serials.valueTextAt(recNo, serialField);
        if (serial.trimmed().isEmpty())
            continue;
        rows.append();
        rows.fieldByName(u"STOKKOD"_s).setValue(stockCode);
        rows.fieldByName(u"SERINO"_s).setValue(serial);
        rows.fieldByName(u"STBARKOD"_s).setValue(barcode.barcode);
        rows.fieldByName(u"ACIKLAMA"_s).setValue(barcode.description);
        rows.fieldByName(u"CINSI"_s).setValue(name);
        rows.fieldByName(u"STACIKLAMA"_s).setValue(description);
        // The array counts from 0 and the fields from 1, so codes[0] goes to OK1 and codes[3] to
        // OK4.
        for (int i = 0; i < 4; ++i)
            rows.fieldByName(u"OK%1"_s.arg(i + 1)).setValue(codes[i]);
        rows.post();
    }
}

QString serialLabelSettingsPath(const core::Session &session)
{
    // This only joins the path; it does not check that the file exists.
    return QDir(session.SistemYolu).filePath(u"Etiket_Barkod_S.txt"_s);
}

printing::LabelSettings serialLabelDefaults()
{
    // Only the layout is replaced; the other settings keep the values a new LabelSettings starts
    // with.
    printing::LabelSettings defaults;
    defaults[printing::LabelSettings::LayoutFile] = u"stok_barkod_serino.vfl"_s;
    return defaults;
}

} // namespace vexa::stock

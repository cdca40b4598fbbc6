#include "invoicing/documents/stockdocument.h"

#include "core/dictionary/virtualfields.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::QueryDataset;

namespace {

/// A satellite read with header codes bound: the placeholders are named as
/// the header fields whose values they take.
struct BoundSatellite
{
    QueryDataset StockDocument::*rows;
    const char *sql;
    QStringList codes;
    /// Read for one record only; both when unset.
    std::optional<DocumentRecord> only = std::nullopt;
};

const BoundSatellite BoundSatellites[] = {
    {&StockDocument::kart, "SELECT * FROM KART WHERE KODU = :KODU", {u"KODU"_s}},
    {&StockDocument::kartadres, "SELECT * FROM KARTADRES WHERE KODU = :KODU AND ADRESKOD = :ADRESKOD",
     {u"KODU"_s, u"ADRESKOD"_s}},
    {&StockDocument::depo, "SELECT DEPOKOD, DEPOADI FROM DEPO WHERE DEPOKOD = :DEPOKOD OR DEPOKOD = :DEPOKODK",
     {u"DEPOKOD"_s, u"DEPOKODK"_s}},
    {&StockDocument::pers, "SELECT * FROM PERS WHERE PKODU = :TEPKODU", {u"TEPKODU"_s}},
    {&StockDocument::teknikt, "SELECT KODU, SISNO, SERINO, SERINO2 FROM TEKNIKT_VIEW WHERE KODU = :KODU", {u"KODU"_s}},
    // The service ticket this slip invoiced, or this waybill delivered; the
    // first of them should there be more.
    {&StockDocument::arz,
     "SELECT A.*, (SELECT T.MOD FROM TEKNIKT T WHERE T.SISNO = A.SISNO) AS MOD FROM ARZ A "
     "WHERE A.FATREFNO = :FISNO ORDER BY A.AFIS LIMIT 1",
     {u"FISNO"_s},
     DocumentRecord::Slip},
    {&StockDocument::arz, "SELECT A.* FROM ARZ A WHERE A.IREFNO = :FISNO ORDER BY A.AFIS LIMIT 1", {u"FISNO"_s},
     DocumentRecord::Waybill},
};

} // namespace

void StockDocument::bindLookupFields()
{
    for (const BoundSatellite &satellite : BoundSatellites)
        if (!satellite.only || *satellite.only == m_opening.record)
            m_satellites.add(this->*satellite.rows, QString::fromUtf8(satellite.sql), satellite.codes);
    doviz.setSql(u"SELECT DOVKOD, DOVADI FROM DOVIZ"_s);
    projects.setSql(u"SELECT PRJNO, PRJKOD FROM TEKPROJE"_s);

    const QStringList account{u"KODU"_s};
    const QStringList device{u"KODU"_s, u"SISNO"_s};
    const QStringList depot{u"DEPOKOD"_s};
    const QStringList item{u"STOKKOD"_s};
    QList<core::LookupField> fields{
        core::lookupField(header, "FIRMA", "Firma", 150, account, kart, account, "FIRMA"),
        core::lookupField(header, "DEPOADI", "Depo Adı", 150, depot, depo, depot, "DEPOADI"),
        core::lookupField(header, "KDEPOADI", "Karşı Depo Adı", 150, {u"DEPOKODK"_s}, depo, depot, "DEPOADI"),
        core::lookupField(header, "TEADSOYAD", "Teslim Eden", 30, {u"TEPKODU"_s}, pers, {u"PKODU"_s}, "ADSOYAD"),
        core::lookupField(lines, "STOKADI", "Cinsi", 255, item, items, item, "CINSI"),
        core::lookupField(lines, "SMARKA", "Marka", 150, item, items, item, "MARKA"),
        core::lookupField(lines, "SUKODU", "UKodu", 150, item, items, item, "UKODU"),
        core::lookupField(lines, "SUALTKODU", "UAltKodu", 150, item, items, item, "UALTKODU"),
        core::lookupField(lines, "USTOKKOD", "Ür.St.Kod", 30, item, items, item, "USTOKKOD"),
        core::lookupField(lines, "SUBBNO", "SUBBNO", 50, item, items, item, "UBBNO"),
        core::lookupField(lines, "PRJKOD", "Proje Kodu", 100, {u"PRJNO"_s}, projects, {u"PRJNO"_s}, "PRJKOD"),
        core::lookupField(lines, "DOVADI", "P.B.", 30, {u"DOVKOD"_s}, doviz, {u"DOVKOD"_s}, "DOVADI"),
    };
    // A waybill names no device; its lines show the item's special code.
    if (isWaybill()) {
        fields << core::lookupField(lines, "OK1", "OK1", 50, item, items, item, "OK1");
    } else {
        fields << core::lookupField(header, "TSERINO", "SERINO", 50, device, teknikt, device, "SERINO")
               << core::lookupField(header, "TSERINO2", "SERINO2", 50, device, teknikt, device, "SERINO2");
    }
    m_lookupFields.bind(fields);

    // The names follow the codes as they are typed or picked, and the
    // record as it changes; a deleted slip leaves nothing of it shown.
    m_headerWatch = header.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // The form's editor binds the header's edit events, so the edit of
        // a stored slip is seen by its state.
        if ((change.kind == Kind::StateChanged || change.kind == Kind::Reset)
            && header.state() == Dataset::State::Edit)
            startedAsNew = false;
        if (change.kind == Kind::RowRemoved)
            loadLines();
        else if (change.kind == Kind::Reset || change.kind == Kind::RowInserted || change.kind == Kind::RowChanged
            || change.kind == Kind::FieldChanged || change.kind == Kind::Scrolled)
            followHeader(false);
    });
    projects.open();
    doviz.open();
}

void StockDocument::loadSatellites()
{
    followHeader(true);
    if (doviz.isActive())
        doviz.refresh();
    else
        doviz.open();
}

void StockDocument::followHeader(bool all)
{
    m_satellites.follow(header, all);
}

} // namespace vexa::invoicing

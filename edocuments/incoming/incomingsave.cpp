#include "edocuments/incoming/incomingdraft.h"

#include "edocuments/common/documentkey.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/common/xmlvalues.h"
#include "edocuments/incoming/receivedxml.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDir>
#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

bool isInvoice(const IncomingDraft &draft)
{
    return draft.kind == ReceivedKind::Invoice;
}

QString headerTable(const IncomingDraft &draft)
{
    return isInvoice(draft) ? InvoiceTable : WaybillTable;
}

QString uuidColumn(const IncomingDraft &draft)
{
    return isInvoice(draft) ? u"EFATUUID"_s : u"EIRSUUID"_s;
}

// The columns each row of a received document writes.
const QStringList InvoiceHeaderColumns{
    u"FISNO"_s,    u"FISTURU"_s,   u"TARIH"_s,     u"ITARIH"_s,      u"SEVKTAR"_s,   u"FVADE"_s,     u"EVRAKNO"_s,
    u"GC"_s,       u"KODU"_s,      u"FKDV"_s,      u"KKDV"_s,        u"ARATUTAR"_s,  u"TOPTUTAR"_s,  u"SISKONTO"_s,
    u"FISKONTO"_s, u"SATISKTUT"_s, u"KDVTOP"_s,    u"KDVTOP_1"_s,    u"KDVTOP_2"_s,  u"ISKTUTAR"_s,  u"ISKYUZDE"_s,
    u"GENTOP"_s,   u"DEPOKOD"_s,   u"TAHKDVTUTAR"_s, u"TEVKDVPAY"_s, u"TEVKDVPAYDA"_s, u"TEVKDVTUTAR"_s,
    u"KAPCREFNO"_s, u"KAPBREFNO"_s, u"FISKONTO2"_s, u"FISKONTO3"_s,  u"FISKONTO4"_s, u"FISKONTO5"_s, u"FATONAY"_s,
    u"INCELENDI"_s, u"ARATUTAR1"_s, u"ARATUTAR2"_s, u"ARATUTAR3"_s,  u"ARATUTAR4"_s, u"GENTOPC"_s,   u"DOVKOD"_s,
    u"KAPALI"_s,   u"KAPALIFAT"_s, u"MD"_s,        u"FTOPLU"_s,      u"ACIKLAMA"_s,  u"EFATUUID"_s,  u"EFODMKOD"_s,
    u"EFODMNOT"_s, u"EFNOT"_s,     u"FISACIK"_s,   u"KKEG1"_s,       u"KKEG2"_s};
const QStringList WaybillHeaderColumns{
    u"FISNO"_s,     u"FISTURU"_s,   u"TARIH"_s,       u"ISAAT"_s,     u"SEVKTAR"_s,     u"SSAAT"_s,
    u"FVADE"_s,     u"EVRAKNO"_s,   u"GC"_s,          u"KODU"_s,      u"FKDV"_s,        u"KKDV"_s,
    u"ARATUTAR"_s,  u"TOPTUTAR"_s,  u"SISKONTO"_s,    u"FISKONTO"_s,  u"SATISKTUT"_s,   u"KDVTOP"_s,
    u"KDVTOP_1"_s,  u"KDVTOP_2"_s,  u"ISKTUTAR"_s,    u"ISKYUZDE"_s,  u"GENTOP"_s,      u"DEPOKOD"_s,
    u"TAHKDVTUTAR"_s, u"TEVKDVPAY"_s, u"TEVKDVPAYDA"_s, u"TEVKDVTUTAR"_s, u"FISKONTO2"_s, u"FISKONTO3"_s,
    u"FISKONTO4"_s, u"FISKONTO5"_s, u"ARATUTAR1"_s,   u"ARATUTAR2"_s, u"ARATUTAR3"_s,   u"ARATUTAR4"_s,
    u"GENTOPC"_s,   u"DOVKOD"_s,    u"ACIKLAMA"_s,    u"EIRSUUID"_s,  u"EIODMKOD"_s,    u"EIODMNOT"_s,
    u"EINOT"_s,     u"FISACIK"_s,   u"KKEG1"_s,       u"KKEG2"_s,     u"FATFISNO"_s};
const QStringList LineColumns{
    u"REFNO"_s,   u"REFNOK"_s,   u"FISNO"_s,    u"FISTURU"_s,  u"TARIH"_s,    u"STOKKOD"_s,   u"ACIKLAMA"_s,
    u"GC"_s,      u"BIRIM"_s,    u"BCARPAN"_s,  u"MIKTAR"_s,   u"FIYAT"_s,    u"TUTAR"_s,     u"DOVKOD"_s,
    u"DOVKUR"_s,  u"TUTARTL"_s,  u"KDV"_s,      u"ISKONTO"_s,  u"ISKONTO2"_s, u"ISKONTO3"_s,  u"KDVDAH"_s,
    u"INDIRIM"_s, u"INDIRIMD"_s, u"NETFIYAT"_s, u"NETFIYATD"_s, u"NETTUTAR"_s, u"NETTUTARD"_s, u"MASRAF1"_s,
    u"MASRAF2"_s, u"CREFNO"_s,   u"KODU"_s,     u"KAYNAK"_s,   u"DEPOKOD"_s,  u"SIPHNO"_s,    u"HASARLI"_s,
    u"GARANTI"_s, u"MD"_s,       u"IFISNO"_s};
const QStringList AccountColumns{u"KODU"_s,  u"FIRMA"_s,  u"ADRES"_s,   u"ULKE"_s, u"SEHIR"_s,
                                 u"SEMT"_s,  u"VDAIRE"_s, u"VNUMARA"_s, u"CMD"_s,  u"CKP"_s};

/// One row's INSERT: each column takes the current record's field of its
/// name unless `values` gives it.
class RowInsert
{
public:
    RowInsert(platform::Database &db, const QString &table, QStringList columns)
        : m_query(db)
        , m_columns(std::move(columns))
    {
        QStringList places;
        for (const QString &column : m_columns)
            places << u':' + column;
        m_query.prepare(u"INSERT INTO "_s + table + u" ("_s + m_columns.join(u", "_s) + u") VALUES ("_s
                        + places.join(u", "_s) + u')');
    }

    void insert(const platform::Dataset &rows, const QHash<QString, QVariant> &values)
    {
        for (const QString &column : m_columns) {
            const auto given = values.constFind(column);
            m_query.bind(column, given != values.cend() ? *given : rows.fieldByName(column).value());
        }
        m_query.exec();
    }

private:
    platform::Query m_query;
    QStringList m_columns;
};

/// A stored document of the UUID; none.
std::optional<double> storedWithUuid(core::Session &session, const IncomingDraft &draft)
{
    platform::Query q(session.DBConn, u"SELECT FISNO FROM "_s + headerTable(draft) + u" WHERE "_s + uuidColumn(draft)
                                          + u" = :UUID ORDER BY FISNO"_s);
    q.exec({{u"UUID"_s, draft.uuid}});
    return q.next() ? std::optional(q.value(0).toDouble()) : std::nullopt;
}

QString documentNumber(const IncomingDraft &draft)
{
    return draft.isRead() ? draft.qStkfis->fieldByName(u"EVRAKNO"_s).asString() : QString();
}

} // namespace

std::optional<QString> saveRefusal(const IncomingDraft &draft, const SaveRequest &request)
{
    const bool invoice = isInvoice(draft);
    if (!request.listKey.trimmed().isEmpty())
        return invoice ? u"Fatura daha önce kaydedilmiş"_s : u"İrsaliye daha önce kaydedilmiş"_s;
    if (request.accountCode.trimmed().isEmpty())
        return u"C.H.Kodu giriniz."_s;
    if (request.depot.trimmed().isEmpty())
        return u"Depo kod giriniz."_s;
    if (!(request.kind == u"Alış" || request.kind == u"İade alınan" || (invoice && request.kind == u"Gider Faturası")))
        return invoice ? u"Fatura tür bilgisi giriniz."_s : u"İrsaliye tür bilgisi giriniz."_s;
    if (!draft.isRead() || request.listUuid != draft.qStkfis->fieldByName(uuidColumn(draft)).asString())
        return invoice ? u"Okunmayan fatura ile incelenen fatura farklıdır."_s
                       : u"Okunmayan irsaliye ile incelenen irsaliye farklıdır."_s;
    return std::nullopt;
}

QString saveQuestion(const IncomingDraft &draft, const SaveRequest &request)
{
    return request.listUuid + u'\n' + (isInvoice(draft) ? u"Referans numaralı fatura <"_s : u"Referans numaralı irsaliye <"_s)
           + request.kind + u"> olarak kaydedilecektir. Devam?"_s;
}

double saveReceivedDocument(core::Session &session, const IncomingDraft &draft, const SaveRequest &request)
{
    if (const std::optional<QString> refusal = saveRefusal(draft, request))
        throw platform::UserError(*refusal);
    const bool invoice = isInvoice(draft);
    const QString uuid = checkedReceivedUuid(draft.uuid);
    platform::Database &db = session.DBConn;
    platform::Transaction tx(db);
    // The list the user saves from may be stale, and another workstation may
    // save the same document at this moment: the test and the insert are one
    // step under the UUID's lock.
    db.lockUntilTransactionEnds(headerTable(draft) + u'.' + uuidColumn(draft) + u':' + uuid);
    if (storedWithUuid(session, draft))
        throw platform::UserError(invoice ? u"Fatura daha önce kaydedilmiş"_s : u"İrsaliye daha önce kaydedilmiş"_s);

    const double key = invoice ? core::NoAl(session, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s)
                               : core::NoAl(session, u"IRSMREFNO"_s, u"IRSM"_s, u"FISNO"_s);
    const platform::Dataset &h = *draft.qStkfis;
    QHash<QString, QVariant> header{{u"FISNO"_s, key},
                                    {u"FISTURU"_s, request.kind},
                                    {u"KODU"_s, request.accountCode},
                                    {u"DEPOKOD"_s, request.depot},
                                    {uuidColumn(draft), uuid},
                                    {u"GC"_s, u"G"_s},
                                    {u"KKDV"_s, h.fieldByName(u"KKDV"_s).asInteger()},
                                    {u"FISKONTO2"_s, 0},
                                    {u"FISKONTO3"_s, 0},
                                    {u"FISKONTO4"_s, 0},
                                    {u"FISKONTO5"_s, 0},
                                    {u"ARATUTAR1"_s, 0},
                                    {u"ARATUTAR2"_s, 0},
                                    {u"ARATUTAR3"_s, 0},
                                    {u"ARATUTAR4"_s, 0}};
    if (invoice) {
        for (const QString &no : {u"KAPALI"_s, u"KAPALIFAT"_s, u"FATONAY"_s, u"INCELENDI"_s})
            header.insert(no, u"H"_s);
        header.insert(u"MD"_s, u"M"_s);
        header.insert(u"FTOPLU"_s, u""_s);
        header.insert(u"KAPCREFNO"_s, 0);
        header.insert(u"KAPBREFNO"_s, 0);
    } else {
        header.insert(u"FATFISNO"_s, 0);
    }
    RowInsert(db, headerTable(draft), invoice ? InvoiceHeaderColumns : WaybillHeaderColumns).insert(h, header);

    platform::Dataset &lines = *draft.qStokHar;
    if (!lines.isEmpty()) {
        QStringList columns = LineColumns;
        if (!invoice)
            columns << u"PRJNO"_s << u"SIRANO"_s;
        RowInsert line(db, u"STOKHAR"_s, columns);
        double refno = core::NoAl(session, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s, int(lines.recordCount()));
        const QDateTime date = h.fieldByName(u"TARIH"_s).asDateTime();
        const int current = lines.recNo();
        lines.disableControls();
        for (lines.first(); !lines.eof(); lines.next(), ++refno) {
            QHash<QString, QVariant> values{{u"REFNO"_s, refno},
                                            {u"REFNOK"_s, 0},
                                            {u"FISTURU"_s, request.kind},
                                            {u"TARIH"_s, date},
                                            {u"GC"_s, u"G"_s},
                                            {u"KODU"_s, request.accountCode},
                                            {u"DEPOKOD"_s, request.depot},
                                            {u"FISNO"_s, invoice ? key : 0},
                                            {u"IFISNO"_s, invoice ? 0 : key}};
            if (!invoice) {
                values.insert(u"PRJNO"_s, 0);
                values.insert(u"SIRANO"_s, refno);
            }
            line.insert(lines, values);
        }
        lines.setRecNo(current);
        lines.enableControls();
    }

    const platform::Dataset &account = *draft.qKart;
    if (!account.isEmpty()) {
        platform::Query q(db, u"SELECT COUNT(*) FROM KART WHERE KODU = :KODU"_s);
        q.exec({{u"KODU"_s, request.accountCode}});
        if (q.next() && q.value(0).toLongLong() == 0)
            RowInsert(db, u"KART"_s, AccountColumns)
                .insert(account, {{u"KODU"_s, request.accountCode}, {u"CMD"_s, u"T"_s}, {u"CKP"_s, u"K"_s}});
    }
    KayitOnayEFYaz(session, headerTable(draft), 200, invoice ? u"FATURA ALINDI"_s : u"İRSALİYE ALINDI"_s, key);
    tx.commit();
    return key;
}

QString storeReceivedCopy(const IncomingDraft &draft, const QString &folder)
{
    const QString uuid = checkedReceivedUuid(draft.uuid);
    const QString path = QDir(folder).filePath(uuid + u".xml"_s);
    if (folder.trimmed().isEmpty() || !QDir(folder).exists() || !writeWholeFile(path, draft.xml))
        throw platform::UserError(u"Belgenin XML kopyası yazılamadı: "_s + QDir::toNativeSeparators(path));
    return path;
}

QString saveFailureText(ReceivedKind kind, const QString &error)
{
    return (kind == ReceivedKind::Invoice ? u"Fatura oluşturulamadı."_s : u"İrsaliye oluşturulamadı."_s) + error;
}

QString savedNotice(const IncomingDraft &draft)
{
    return (isInvoice(draft) ? u"Oluşan faturayı kaydediniz. Evrak No: "_s
                             : u"Oluşan irsaliyeyi kaydediniz. Evrak No: "_s)
           + documentNumber(draft);
}

QString copyFailureText(const IncomingDraft &draft, double key, const QString &error)
{
    return (isInvoice(draft) ? u"Fatura oluşturuldu (Fiş No: %1, Evrak No: %2), ancak XML kopyası saklanamadı: "_s
                             : u"İrsaliye oluşturuldu (Fiş No: %1, Evrak No: %2), ancak XML kopyası saklanamadı: "_s)
               .arg(invoiceKey(key), documentNumber(draft))
           + error;
}

} // namespace vexa::edocuments

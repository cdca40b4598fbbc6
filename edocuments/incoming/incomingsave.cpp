/*
 * Checks a draft against the window's values, stores it as a purchase document, writes out the
 * copy of its XML and words the messages around these steps. saveReceivedDocument works in one
 * transaction: it locks the UUID, looks for a stored document, draws the keys and inserts header,
 * lines, a new account card if needed and the log row. The request's account, depot and kind take
 * the place of the draft's, as they may have changed since the reading. storeReceivedCopy is a
 * separate, later step outside that transaction.
 */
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
#include "platform/db/rowinserts.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDir>
#include <QHash>

#include <functional>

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

/// Writes every row of `rows` into `table`, several to a statement: the
/// fields set in any of them but those `omitted`, each row's `values`
/// (given for every row alike) in place of its own.
void insertRows(platform::Database &db, const QString &table, const platform::Dataset &rows,
                const QStringList &omitted, const std::function<QHash<QString, QVariant>(int row)> &values)
{
    if (rows.isEmpty())
        return;
    // The keys of row 1 decide the columns for all rows, so `values` must give the same names each
    // time. The result is kept for row 1 below, which saves a second call.
    const QHash<QString, QVariant> first = values(1);
    QStringList columns;
    QList<int> fields;
    for (int f = 0; f < rows.fieldCount(); ++f) {
        const QString &name = rows.field(f).name();
        // A given column must not be taken from the dataset too, or the statement would name it
        // twice.
        if (omitted.contains(name) || first.contains(name))
            continue;
        // Rows count from 1 and fields from 0. One value in any row keeps the column, and the
        // other rows then write null; a column null throughout is left out, so the table's default
        // applies.
        for (int r = 1; r <= rows.recordCount(); ++r) {
            if (!rows.valueAt(r, f).isNull()) {
                columns << name;
                fields << f;
                break;
            }
        }
    }
    const QStringList given = first.keys();
    platform::RowInserts inserts(db, table, columns + given);
    for (int r = 1; r <= rows.recordCount(); ++r) {
        const QHash<QString, QVariant> own = r == 1 ? first : values(r);
        QVariantList row;
        row.reserve(columns.size() + given.size());
        for (const int f : std::as_const(fields))
            row << rows.valueAt(r, f);
        // The names are walked in the order of `given`, not of `own`: two hashes with the same
        // keys need not list them alike, and the values must line up with the columns.
        for (const QString &name : given)
            row << own.value(name);
        inserts.add(row);
    }
    inserts.finish();
}

/// A stored document of the UUID; none.
std::optional<double> storedWithUuid(core::Session &session, const IncomingDraft &draft)
{
    // Table and column names cannot be bound as parameters; they come from the fixed names above,
    // while the UUID is bound.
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

// The first check that fails decides the message. Nothing is changed, so it can be asked any
// number of times.
std::optional<QString> saveRefusal(const IncomingDraft &draft, const SaveRequest &request)
{
    const bool invoice = isInvoice(draft);
    // A key in the list row means that this document was stored before.
    if (!request.listKey.trimmed().isEmpty())
        return invoice ? u"Fatura daha önce kaydedilmiş"_s : u"İrsaliye daha önce kaydedilmiş"_s;
    if (request.accountCode.trimmed().isEmpty())
        return u"C.H.Kodu giriniz."_s;
    if (request.depot.trimmed().isEmpty())
        return u"Depo kod giriniz."_s;
    // "Gider Faturası" is accepted for an invoice but not for a waybill. The kind must match
    // exactly, blanks and case included.
    if (!(request.kind == u"Alış" || request.kind == u"İade alınan" || (invoice && request.kind == u"Gider Faturası")))
        return invoice ? u"Fatura tür bilgisi giriniz."_s : u"İrsaliye tür bilgisi giriniz."_s;
    // isRead comes first because an unread draft has no header to ask for its UUID. The comparison
    // stops a save when document A was read and the list has since moved to document B.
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
    // The checks run again here, so a caller that did not ask saveRefusal gets the same message as
    // an exception, before a transaction is begun.
    if (const std::optional<QString> refusal = saveRefusal(draft, request))
        throw platform::UserError(*refusal);
    const bool invoice = isInvoice(draft);
    const QString uuid = checkedReceivedUuid(draft.uuid);
    platform::Database &db = session.DBConn;
    // Opened before the lock, which lasts until this transaction ends. An exception on the way
    // leaves it uncommitted.
    platform::Transaction tx(db);
    // The list the user saves from may be stale, and another workstation may
    // save the same document at this moment: the test and the insert are one
    // step under the UUID's lock.
    db.lockUntilTransactionEnds(headerTable(draft) + u'.' + uuidColumn(draft) + u':' + uuid);
    // Must come after the lock: of two workstations saving the same document, the second waits and
    // then finds the row of the first. The optional is tested, not the number, so even a key of 0
    // would count as stored.
    if (storedWithUuid(session, draft))
        throw platform::UserError(invoice ? u"Fatura daha önce kaydedilmiş"_s : u"İrsaliye daha önce kaydedilmiş"_s);

    const double key = invoice ? core::NoAl(session, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s)
                               : core::NoAl(session, u"IRSMREFNO"_s, u"IRSM"_s, u"FISNO"_s);
    const platform::Dataset &h = *draft.qStkfis;
    // These values replace the draft's own: the provisional FISNO 1 gives way to the new key, and
    // the account, depot and kind are those at the moment of saving. KKDV is written as a whole
    // number.
    QHash<QString, QVariant> header{{u"FISNO"_s, key},
                                    {u"FISTURU"_s, request.kind},
                                    {u"KODU"_s, request.accountCode},
                                    {u"DEPOKOD"_s, request.depot},
                                    {uuidColumn(draft), uuid},
                                    {u"GC"_s, u"G"_s},
                                    {u"KKDV"_s, h.fieldByName(u"KKDV"_s).asInteger()}};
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
    // The VAT differences are the slip form's to enter.
    insertRows(db, headerTable(draft), h, {u"KDVFARK"_s, u"KDVFARK2"_s}, [&header](int) { return header; });

    const platform::Dataset &lines = *draft.qStokHar;
    if (!lines.isEmpty()) {
        // Asks for as many numbers as there are lines and gets the first of them. With three lines
        // and a first number of 501, the rows get 501, 502 and 503.
        const double first = core::NoAl(session, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s, lines.recordCount());
        // The lines take their date from the header, so the two agree in the tables.
        const QDateTime date = h.fieldByName(u"TARIH"_s).asDateTime();
        insertRows(db, u"STOKHAR"_s, lines, {}, [&](int row) {
            const double refno = first + row - 1;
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
            return values;
        });
    }

    const platform::Dataset &account = *draft.qKart;
    // The draft has this row when no account had the supplier's tax number at the time of reading.
    if (!account.isEmpty()) {
        platform::Query q(db, u"SELECT COUNT(*) FROM KART WHERE KODU = :KODU"_s);
        q.exec({{u"KODU"_s, request.accountCode}});
        // The user may have entered the code of an existing account in place of the proposed one,
        // or the card may have been added since; then the document goes to that account and no
        // card is inserted.
        if (q.next() && q.value(0).toLongLong() == 0) {
            // The card gets the code from the request, the same one that header and lines carry,
            // and not the one proposed by the reading.
            const QHash<QString, QVariant> card{{u"KODU"_s, request.accountCode}, {u"CMD"_s, u"T"_s}, {u"CKP"_s, u"K"_s}};
            insertRows(db, u"KART"_s, account, {}, [&card](int) { return card; });
        }
    }
    // Written before the commit, so that the log row stands or falls with the document.
    KayitOnayEFYaz(session, headerTable(draft), 200, invoice ? u"FATURA ALINDI"_s : u"İRSALİYE ALINDI"_s, key);
    tx.commit();
    return key;
}

QString storeReceivedCopy(const IncomingDraft &draft, const QString &folder)
{
    // The UUID becomes a file name, so it is checked first: with letters, digits and dashes alone
    // it cannot hold a path separator and lead out of the folder.
    const QString uuid = checkedReceivedUuid(draft.uuid);
    const QString path = QDir(folder).filePath(uuid + u".xml"_s);
    // The blank test is needed because QDir takes an empty path as the current directory, which
    // exists. The order also means that no write is tried without a folder.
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
    // The error is added after the placeholders are filled, so a "%1" inside its text stays as it
    // is.
    return (isInvoice(draft) ? u"Fatura oluşturuldu (Fiş No: %1, Evrak No: %2), ancak XML kopyası saklanamadı: "_s
                             : u"İrsaliye oluşturuldu (Fiş No: %1, Evrak No: %2), ancak XML kopyası saklanamadı: "_s)
               .arg(invoiceKey(key), documentNumber(draft))
           + error;
}

} // namespace vexa::edocuments

#include "edocuments/exchange/xmlexport.h"

#include "core/session/session.h"
#include "edocuments/exchange/exportdocument.h"
#include "edocuments/exchange/exportkinds.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

QString listedColumns(const ExportKind &kind)
{
    switch (kind.nIslem) {
    case 1:
        return u"KODU, FIRMA, ADRES, SEMT, SEHIR, POSKODU, TELEFON, FAX, VNUMARA, VDAIRE, RECINSTAR, RECGECTAR, "
               "RECUPDTAR"_s;
    case 2: return u"STOKKOD, CINSI, KDV, BIRIM, MUHKODUA, MUHKODUS, MUHKODUIA, MUHKODUIV"_s;
    default:
        return u"FISNO, FISTURU, EVRAKNO, TARIH, FVADE, KODU, FKDV, KDVTOP, ISKTUTAR, TOPTUTAR, ARATUTAR, GENTOP, "
               "DOVKOD, GENTOPC"_s;
    }
}

bool marked(const QVariant &laktar)
{
    return laktar.toString() == u"E"_s;
}

} // namespace

ExportListing exportListing(const ExportKind &kind, const QDate &start, const QDate &end, bool listExported)
{
    ExportListing listing;
    listing.sql = u"SELECT 'E' AS SEC, %1, LAKTAR FROM %2"_s.arg(listedColumns(kind), kind.table);
    QStringList where;
    if (!kind.isCard()) {
        where << u"FISTURU = :FISTURU AND TARIH >= :TARIH1 AND TARIH < :TARIH2"_s;
        listing.params = {{u"FISTURU"_s, kind.documentKind},
                          {u"TARIH1"_s, platform::civilDateTime(start)},
                          {u"TARIH2"_s, platform::civilDateTime(end.addDays(1))}};
    }
    if (!listExported)
        where << u"COALESCE(LAKTAR, '') <> 'E'"_s;
    if (!where.isEmpty())
        listing.sql += u" WHERE "_s + where.join(u" AND "_s);
    return listing;
}

void XMLmove(const QString &folder, const QString &mask)
{
    const QDir from(folder);
    const QDir archive(from.filePath(u"arsiv"_s));
    for (const QString &name : from.entryList({mask}, QDir::Files))
        if (!archive.exists(name))
            QFile::rename(from.filePath(name), archive.filePath(name));
}

ExportOutcome exportFile(core::Session &session, const ExportKind &kind, const QString &folder,
                         const QString &fileName, const platform::Dataset &list)
{
    platform::Database &db = session.DBConn;
    const int sec = list.fieldByName(u"SEC"_s).index();
    const int key = list.fieldByName(kind.key).index();
    const int laktar = list.fieldByName(u"LAKTAR"_s).index();
    const QString current = u"SELECT LAKTAR FROM %1 WHERE %2 = :KEY"_s.arg(kind.table, kind.key);
    const QString mark = u"UPDATE %1 SET LAKTAR = 'E' WHERE %2 = :KEY AND COALESCE(LAKTAR, '') <> 'E'"_s.arg(kind.table,
                                                                                                          kind.key);
    ExportOutcome outcome;
    platform::Transaction tx(db);
    db.lockUntilTransactionEnds(u"XMLAKTAR:"_s + kind.table);
    QList<int> written;
    for (int r = 1; r <= list.recordCount(); ++r) {
        if (list.valueAt(r, sec).toString() != u"E"_s)
            continue;
        if (!marked(list.valueAt(r, laktar)) && marked(db.scalar(current, {{u"KEY"_s, list.valueAt(r, key)}}))) {
            const QVariant taken = list.valueAt(r, key);
            outcome.exportedMeanwhile << (kind.isCard() ? taken.toString() : QString::number(qint64(taken.toDouble())));
            continue;
        }
        written << r;
    }
    const QByteArray document = exportDocument(session, kind, list, written, db.serverNow());
    outcome.written = int(written.size());

    XMLmove(folder, kind.prefix + u"*.*"_s);
    // The document waits under a temporary name until the marks are written.
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        throw platform::UserError(u"%1: %2"_s.arg(path, file.errorString()));
    for (const int r : std::as_const(written))
        if (!marked(list.valueAt(r, laktar)))
            outcome.marked += db.execCount(mark, {{u"KEY"_s, list.valueAt(r, key)}});
    if (!file.commit())
        throw platform::UserError(u"%1: %2"_s.arg(path, file.errorString()));
    try {
        tx.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return outcome;
}

} // namespace vexa::edocuments

/*
 * Builds the lookup that turns stock codes into JPEG pictures from stored documents. Each call
 * groups the codes under a trimmed upper-case key, queries one spelling per key and takes the
 * first row of each. The picture is then entered under every spelling asked for, so callers find
 * it by the code they passed. Codes without a document are simply absent from the result.
 */
#include "printing/word/stockpictures.h"

#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "framework/documents/documentstore.h"
#include "framework/documents/storepaths.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"
#include "printing/word/jpegpicture.h"
#include "printing/word/wordmessages.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::printing {

StockPictures storedStockPictures(core::Session &session)
{
    // The session is held by reference and must outlive the returned function.
    return [&session](const QStringList &stockCodes) {
        // The store's codes compare as the database does, ignoring case.
        QHash<QString, QStringList> asked;
        QVariantList codes;
        for (const QString &code : stockCodes) {
            if (code.trimmed().isEmpty())
                continue;
            // "ab1" and "AB1 " share one key: only the first goes into the query, yet both get the
            // picture.
            QStringList &same = asked[core::TurkceBuyukHarf(code.trimmed())];
            if (same.isEmpty())
                codes << code;
            if (!same.contains(code))
                same << code;
        }
        QHash<QString, WordPicture> pictures;
        if (codes.isEmpty())
            return pictures;
        const platform::SqlCondition condition = platform::SqlCondition::in(u"STOKKOD"_s, codes)
                                                 && platform::SqlCondition(u"LOWER(DOCNAME) LIKE '%.jpg'"_s);
        platform::QueryDataset rows(session.DBConn);
        rows.setSql(u"SELECT * FROM BELGE"_s + condition.where() + u" ORDER BY DOCNO"_s, condition.params());
        rows.open();
        QSet<QString> done;
        for (rows.first(); !rows.eof(); rows.next()) {
            const QString key = core::TurkceBuyukHarf(rows.fieldByName(u"STOKKOD"_s).asString().trimmed());
            if (done.contains(key))
                continue;
            // Marked before the file is read, so an empty file does not let the code's next
            // document take its place.
            done.insert(key);
            const QString folder = framework::Dokuman_Klasor(session, rows);
            const QString name = framework::documentBaseName(rows.fieldByName(u"DOCNAME"_s).asString());
            const QString path = QDir(folder).filePath(framework::resolveFile(folder, name));
            QFile file(path);
            // An empty folder or name is refused before opening, since an empty folder would make
            // QDir look in the current directory.
            if (folder.isEmpty() || name.isEmpty() || !file.open(QIODevice::ReadOnly))
                throw platform::UserError(messages::PictureUnreadable + path);
            const QByteArray data = file.readAll();
            if (data.isEmpty())
                continue;
            const std::optional<WordPicture> picture = jpegPicture(path, data);
            if (!picture)
                throw platform::UserError(messages::PictureUnreadable + path);
            for (const QString &code : asked.value(key))
                pictures.insert(code, *picture);
        }
        return pictures;
    };
}

} // namespace vexa::printing

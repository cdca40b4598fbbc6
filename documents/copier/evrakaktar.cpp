/*
 * Runs one copy from recipe to commit: the header row goes through KayitKopyala first, then one
 * row per line key, then the recipe's closing step. The header's new key travels in the
 * CopyContext, so the later steps can refer to the new document. Failure comes up as an exception
 * or as a key of zero, and both end in a message and a return of 0.
 */
#include "documents/copier/evrakaktar.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "documents/copier/copykinds.h"
#include "documents/copier/kayitkopyala.h"
#include "documents/documentsmessages.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDebug>
#include <QList>

namespace vexa::documents {

namespace {

QList<double> lineKeys(core::Session &session, const QString &sql, double sourceKey)
{
    // The keys are collected before the first line is copied, so rows inserted into the same table
    // cannot join the loop.
    QList<double> keys;
    platform::Query q(session.DBConn, sql);
    q.bind(QStringLiteral("KEY"), sourceKey).exec();
    while (q.next())
        keys << q.value(0).toDouble();
    return keys;
}

double runKind(core::Session &session, const CopyKind &recipe, double sourceKey)
{
    // newKey is still 0 while the header recipe is built.
    CopyContext c{session, sourceKey, 0, platform::civilDateTime(session.Bugun)};
    c.newKey = KayitKopyala(session, recipe.header(c), CopiedRow::Document);
    if (c.newKey <= 0)
        return 0;
    if (!recipe.lineKeys.isEmpty()) {
        for (double key : lineKeys(session, recipe.lineKeys, sourceKey))
            KayitKopyala(session, recipe.line(c, key), CopiedRow::Line);
    }
    if (recipe.after)
        recipe.after(c);
    return c.newKey;
}

} // namespace

double EvrakAktar(core::Session &session, int kind, double sourceKey)
{
    try {
        // Declared inside the try block, so its scope has ended before a handler shows a message.
        platform::Transaction tx(session.DBConn);
        const CopyKind *recipe = copyKind(kind);
        if (!recipe)
            throw platform::UserError(QStringLiteral("Aktarım türü tanımsız: %1").arg(kind));
        const double key = runKind(session, *recipe, sourceKey);
        if (key <= 0)
            throw platform::UserError(QStringLiteral("Aktarım türü %1 hedef tabloya anahtar alamadı").arg(kind));
        tx.commit();
        return key;
    } catch (const CopyRefused &e) {
        // Must precede the general handler, which would replace the refusal's own text.
        core::UyariGoster(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        qWarning().noquote() << "EvrakAktar" << kind << sourceKey << QString::fromUtf8(e.what());
        core::MesajGoster(messages::CopyFailed, QStringLiteral("Uyarı"), core::MesajTipi::Tamam);
    }
    return 0;
}

} // namespace vexa::documents

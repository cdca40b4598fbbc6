/*
 * Gives form designs access to service tickets and their notes. registerServiceWords only stores
 * the callbacks; they run later, when a design needs a value, and read through the session they
 * are given. ticketNote fetches one note by its place in the order, previousTicket one column of
 * an earlier ticket.
 */
#include "service/servicewords.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "printing/engine/designevaluation.h"
#include "printing/engine/designwords.h"
#include "printing/engine/printnumbers.h"
#include "printing/text/rtfreader.h"

using namespace Qt::StringLiterals;

namespace vexa::service {

namespace {

printing::DesignValue ticketNote(const printing::DesignEvaluation &e, const QStringList &args)
{
    // Notes count from 1, so zero and negative numbers give nothing.
    const int n = printing::wholeArgument(e.argument(args, 0), e.item);
    if (n < 1)
        return {};
    platform::Query q(e.session.DBConn, u"SELECT YAZI FROM NOTYAZ WHERE YAZIKODU = :YAZIKODU ORDER BY NOTNO"_s);
    q.bind(u"YAZIKODU"_s, QString(u"AF~"_s + e.field(e.masterSet(), u"AFIS"_s).asString()));
    q.exec();
    // Steps through the notes in order: with three notes, ARZNOT(2) passes the first and returns
    // the second, while ARZNOT(4) runs out of rows and returns nothing.
    for (int i = 1; q.next(); ++i)
        if (i == n)
            return {printing::rtfToPlainText(q.text(u"YAZI"_s))};
    return {};
}

/// `column` of the latest ticket of the header's account and device before
/// the header's, as text; nothing without one.
QString previousTicket(core::Session &session, const platform::Dataset &header, const QString &column)
{
    const auto value = [&header](const QString &name) {
        const platform::Field *f = header.findField(name);
        if (!f)
            throw platform::UserError(u"Belgenin başlığında %1 alanı yok."_s.arg(name));
        return f->value();
    };
    platform::Query q(session.DBConn, u"SELECT SISNO, GTARIH, TEKN, BARIZ FROM ARZ WHERE "
                                      "KODU = :KODU AND COALESCE(SISNO, '') = :SISNO AND "
                                      "GTARIH < :GTARIH AND AFIS <> :AFIS ORDER BY GTARIH"_s);
    // The header's BTARIH is compared with the ticket's GTARIH strictly, so a ticket of the very
    // same date and time is not an earlier one.
    q.bind(u"KODU"_s, value(u"KODU"_s))
        .bind(u"SISNO"_s, value(u"SISNO"_s).toString())
        .bind(u"GTARIH"_s, value(u"BTARIH"_s))
        .bind(u"AFIS"_s, value(u"AFIS"_s))
        .exec();
    QString text;
    // Rows come oldest first and each overwrites the text, so the value of the latest ticket
    // remains.
    while (q.next()) {
        const QVariant v = q.value(column);
        text = column == QLatin1String("GTARIH") ? platform::Query::toDateTime(v).toString(u"dd.MM.yyyy"_s) : v.toString();
    }
    return text;
}

} // namespace

void registerServiceWords(core::Registry &registry)
{
    printing::DesignWords &words = registry.part<printing::DesignWords>();
    words.add({.name = u"ARZNOT("_s,
               .sections = printing::DesignSection::EveryPage,
               .needs = printing::DesignWord::Needs::Nothing,
               .separator = QLatin1Char(','),
               .evaluate = ticketNote});
    for (const char *name : {"xgtarih", "xtekn", "xbariz"}) {
        const QString column = QString::fromLatin1(name).mid(1).toUpper();
        // The column is captured by value because the callback outlives the loop.
        words.addHeaderWord({.name = QLatin1String(name),
                             .evaluate = [column](core::Session &session, const platform::Dataset &header) {
                                 return previousTicket(session, header, column);
                             }});
    }
    words.addLookupKey({.table = u"TEKNIKT"_s, .column = u"SISNO"_s, .from = printing::LookupKey::From::Header});
}

} // namespace vexa::service

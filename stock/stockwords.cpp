/*
 * Gives the form-design language a word for a line's serial numbers and a lookup key for STOK.
 * registerStockWords hands serialNumbers over as a callback, so the query runs when a design
 * evaluates the word, not at registration.
 */
#include "stock/stockwords.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "printing/engine/designevaluation.h"
#include "printing/engine/designwords.h"
#include "printing/engine/printnumbers.h"
#include "printing/engine/textslices.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

printing::DesignValue serialNumbers(const printing::DesignEvaluation &e, const QStringList &args)
{
    platform::Query q(e.session.DBConn, u"SELECT SERINO FROM STOKHAR_SNO WHERE STHARREFNO = :REFNO ORDER BY SERINO"_s);
    q.bind(u"REFNO"_s, e.field(e.lineSet(), u"REFNO"_s).value()).exec();
    QString serials;
    // Each serial gets a comma, the last one too: A1 and B2 give "A1,B2,", and a line without
    // serials gives an empty text.
    while (q.next())
        serials += q.text(u"SERINO"_s) + QLatin1Char(',');
    // The cut is made on the joined text, commas included, so a piece can begin or end inside a
    // serial number.
    return {printing::substrPiece(serials, printing::wholeArgument(e.argument(args, 0), e.item),
                                  printing::wholeArgument(e.argument(args, 1), e.item))};
}

} // namespace

void registerStockWords(core::Registry &registry)
{
    printing::DesignWords &words = registry.part<printing::DesignWords>();
    words.add({.name = u"SERINO("_s,
               .sections = printing::DesignSection::Line,
               .needs = printing::DesignWord::Needs::Dataset,
               .separator = QLatin1Char(','),
               .trimmed = true,
               .evaluate = serialNumbers});
    words.addLookupKey({.table = u"STOK"_s, .column = u"STOKKOD"_s, .from = printing::LookupKey::From::Line});
}

} // namespace vexa::stock

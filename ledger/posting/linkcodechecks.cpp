/*
 * Decides whether a link row may be saved by counting its codes in the database. The checks run in
 * a fixed order and the first failure is returned: the account and cost centre for every module,
 * then the range ends and the group where the module is tied to a kind of card. Values come
 * through the caller's function and are trimmed before use, so a code of spaces counts as empty.
 */
#include "ledger/posting/linkcodechecks.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "ledger/posting/linkcards.h"
#include "ledger/posting/linkmodules.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

bool counted(core::Session &session, const QString &sql, const platform::SqlParams &params)
{
    return session.DBConn.scalar(sql, params).toLongLong() > 0;
}

bool postingCode(core::Session &session, const QString &view, const QString &column, const QString &code)
{
    // The view and column names are placed in the statement as text, so callers pass fixed names;
    // only the code is bound.
    return counted(session, u"SELECT COUNT(*) FROM %1 WHERE %2 = :KOD AND ALT = :ALT"_s.arg(view, column),
                   {{u"KOD"_s, code}, {u"ALT"_s, u"X"_s}});
}

} // namespace

std::optional<LinkCodeRefusal> linkCodeRefusal(core::Session &session, const QString &module,
                                               const std::function<QString(const QString &column)> &value)
{
    const QString account = value(u"HESAPKODU"_s).trimmed();
    if (account.isEmpty() || !postingCode(session, u"MHHESAPPLANVIEW"_s, u"HESAPKODU"_s, account))
        return LinkCodeRefusal{u"Alt seviye hesap kodu giriniz"_s, u"HESAPKODU"_s};
    const QString costCentre = value(u"MASMERKOD"_s).trimmed();
    if (!costCentre.isEmpty() && !postingCode(session, u"MHMASRAFVIEW"_s, u"MASMERKOD"_s, costCentre))
        return LinkCodeRefusal{u"Alt seviye masraf kodu giriniz"_s, u"MASMERKOD"_s};

    const LinkModule *linked = linkModule(module);
    const std::optional<LinkCardKind> kind = linked ? rangeCard(linked->range) : std::nullopt;
    // A module that is unknown or has no card range is finished here, as its rows have no further
    // codes to check.
    if (!kind)
        return std::nullopt;
    const LinkCard *card = session.registry().part<LinkCards>().card(*kind);
    const LinkRowColumns &columns = linkRowColumns(*kind);
    // Without a registered card this is false, so a range code that is filled in is refused rather
    // than let through.
    const auto onCard = [&](const QString &code) {
        return card
               && counted(session,
                          u"SELECT COUNT(*) FROM %1 WHERE %2 = :KOD"_s.arg(platform::SqlDialect::checkedIdentifier(card->table),
                                                                         platform::SqlDialect::checkedIdentifier(card->key)),
                          {{u"KOD"_s, code}});
    };
    const bool bank = *kind == LinkCardKind::Bank;
    const struct
    {
        const char16_t *column;
        QString message;
    } ends[] = {{columns.from, bank ? u"Banka Kodu Bulunamadı"_s : u"Başlangıç Kodu Bulunamadı"_s},
                {columns.to, bank ? u"Banka Kodu Bulunamadı"_s : u"Bitiş Kodu Bulunamadı"_s}};
    // An empty end is skipped, and a refusal from here on names no field to clear, unlike the two
    // above.
    for (const auto &end : ends) {
        const QString code = value(QString::fromUtf16(end.column)).trimmed();
        if (!code.isEmpty() && !onCard(code))
            return LinkCodeRefusal{end.message, {}};
    }
    if (!columns.group)
        return std::nullopt;
    const QString group = value(QString::fromUtf16(columns.group)).trimmed();
    // Groups are looked up in OKOD under the card's own list, so a code that exists only in
    // another list is refused.
    if (!group.isEmpty()
        && !(card
             && counted(session, u"SELECT COUNT(*) FROM OKOD WHERE FALAN = :FALAN AND OKOD = :KOD"_s,
                        {{u"FALAN"_s, card->groupList}, {u"KOD"_s, group}})))
        return LinkCodeRefusal{u"Grup Kodu Bulunamadı"_s, {}};
    return std::nullopt;
}

} // namespace vexa::ledger

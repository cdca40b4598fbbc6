/*
 * Decides whether a table may be the target of an import and whether the user may write it.
 * ImportTarget::open builds the target from the dictionary after checking the name and the
 * protected tables; column then resolves field names and requireRight checks the user for the
 * chosen mode. Opening a target does not check rights, so a caller has to ask for them separately.
 */
#include "edocuments/excelimport/importtarget.h"

#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "edocuments/excelimport/importmessages.h"
#include "edocuments/excelimport/importrights.h"
#include "platform/db/database.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

// What keeps the program itself: written by its own windows, under their
// own checks, or never by hand.
bool keepsTheProgram(const QString &table)
{
    // Matching is case-sensitive, so it relies on open having first refused names that are not
    // spelled exactly as the dictionary has them. Tables ending in "_LOG" are covered by the
    // suffix below and need no entry.
    static const QSet<QString> tables{
        // users and rights
        u"KULLAN"_s, u"KULLANGIRIS"_s, u"KULLANH"_s, u"KULLANHK"_s, u"KULLANHD"_s, u"KULLANHR"_s, u"KULGRUP"_s,
        u"YETKI"_s, u"YETKIH"_s, u"YETKIHM"_s, u"DONEM"_s,
        // parameters, counters, locks, sessions and history
        u"PARL"_s, u"PARL2"_s, u"NOLAR"_s, u"YKILIT"_s, u"YOTURUM"_s, u"LOGBILGI"_s,
        // the dictionary, the menus and the designs
        u"YDOSYAL"_s, u"YSAHA"_s, u"YIND"_s, u"YINDFIELD"_s, u"YVIEW"_s, u"YMSG"_s, u"YOKOD"_s, u"YDBLOOKUP"_s,
        u"YMENUSYS"_s, u"MENUBTN"_s, u"YRAPHARM"_s, u"YRAPHAR"_s, u"YITML"_s, u"YITMLKD"_s, u"YSORGU"_s,
        u"YLISTEHESAP"_s,
        // the import's own templates
        u"EXIMPM"_s, u"EXIMPD"_s};
    return tables.contains(table) || table.endsWith(u"_LOG"_s);
}

} // namespace

QString modeCaption(ImportMode mode)
{
    switch (mode) {
    case ImportMode::DeleteAndInsert:
        return u"Silerek Aktar"_s;
    case ImportMode::UpdateExisting:
        return u"Düzelterek Aktar"_s;
    case ImportMode::InsertNew:
        // InsertNew shares the return after the switch, which also gives the function a result for
        // a value outside the enumeration.
        break;
    }
    return u"Yenileri Aktar"_s;
}

ImportTarget ImportTarget::open(core::Session &session, const QString &table)
{
    platform::Database &db = session.DBConn;
    // The table must be listed in YDOSYAL before its columns are read; an unlisted name leaves the
    // dictionary empty and is refused below.
    const bool listed =
        db.scalar(u"SELECT COUNT(*) FROM YDOSYAL WHERE DOSYA = :DOSYA"_s, {{u"DOSYA"_s, table}}).toInt() > 0;
    ImportTarget target;
    if (listed)
        target.m_dictionary = core::TableDictionary::read(db, table);
    // The dictionary reads a name in capitals; the target is named exactly.
    if (!listed || !target.m_dictionary.isKnown() || target.m_dictionary.table() != table)
        core::refuse(session, messages::quoted(table) + messages::UnknownTable);
    if (keepsTheProgram(table))
        core::refuse(session, messages::quoted(table) + messages::ProtectedTable);
    return target;
}

const core::TableDictionary::Column *ImportTarget::column(const QString &field) const
{
    // The dictionary's lookup may accept another spelling, so the found name is compared again and
    // a differing one counts as unknown.
    const core::TableDictionary::Column *found = m_dictionary.column(field);
    return found && found->name == field ? found : nullptr;
}

void ImportTarget::requireRight(core::Session &session, ImportMode mode) const
{
    const QString module = session.registry().part<ImportRights>().moduleOf(name());
    QStringList actions;
    // Deleting and inserting needs both actions; holding only "INS" is not enough for that mode.
    switch (mode) {
    case ImportMode::DeleteAndInsert:
        actions = {u"DEL"_s, u"INS"_s};
        break;
    case ImportMode::UpdateExisting:
        actions = {u"UPD"_s};
        break;
    case ImportMode::InsertNew:
        actions = {u"INS"_s};
        break;
    }
    bool allowed = core::isAdministrator(session);
    // An administrator passes without a registered right. For others an empty module leaves the
    // answer at false, so unregistered tables stay closed to them.
    if (!allowed && !module.isEmpty())
        allowed = std::all_of(actions.cbegin(), actions.cend(), [&](const QString &action) {
            // Asked silently, because the refusal below gives the message once for whichever
            // action is lacking.
            return core::IslemYetkisi(session, module, action, core::Notify::Silent);
        });
    if (!allowed)
        core::refuse(session, core::NoRightWarning);
}

} // namespace vexa::edocuments

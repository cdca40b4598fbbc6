/*
 * Turns one fixed table of new-document entries into the rows of a list and opens the form for the
 * row chosen from it. A row carries only its code back, so runQuickCreate finds the entry again in
 * the same table; the codes must therefore stay unique there. The opener's name and its extra
 * arguments stay in the table and reach core::FormOpeners through an OpenerCall.
 */
#include "shell/sidemenu/quickcreate.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"

#include <array>

namespace vexa::shell {

namespace {

/// An argument of an entry's opener beyond the shared ones: a text, or the
/// session's working date at the moment of the call.
struct EntryArgument
{
    const char *name = nullptr;
    const char *text = nullptr;
    bool workingDate = false;
};

constexpr EntryArgument text(const char *name, const char *value)
{
    return {name, value, false};
}

constexpr EntryArgument workingDate(const char *name)
{
    return {name, nullptr, true};
}

/// One line of the list's table. `module` nullptr: a separator every user
/// gets; `code` nullptr: the line adds only its separator.
struct Entry
{
    const char *module;
    bool separatorFirst;
    const char *code;
    const char *caption;
    int picture;
    const char *opener;
    // Unused places keep `name` nullptr, which runQuickCreate skips; an entry with three extras
    // needs a larger array.
    std::array<EntryArgument, 2> arguments{};
};

constexpr bool Separator = true;

// The extras carry the names the menu codes pass to the same openers.
const Entry Entries[] = {
    {"M_CARI_KART", false, "0", "Cari Kart", 55, "carikart2Ac", {text("cCKP", "K")}},
    {"M_PZR_KART", false, "1", "Aday Müşteri", 56, "carikart2Ac", {text("cCKP", "P")}},
    {"M_CARI_KISILER", false, "3", "Kişi Kartı", 57, "carikart2Ac", {text("cCKP", "Y")}},
    {"M_PZR_AKTBILGI", Separator, "6", "Aktivite", 62, "gorusmeler2Ac"},
    {"M_SRV_SFISI", Separator, "15", "Servis Fişi", 60, "arz_bAc"},
    {nullptr, Separator, nullptr, nullptr, -1, nullptr},
    {"M_TEKLIF", false, "20", "Satış Teklifi", 75, "teklifAc", {text("cFisTuru", "Verilen"), workingDate("dTarih")}},
    {"M_SIP_ESKI", false, "40", "Alınan Sipariş", 49, "siparisAc", {text("cFisTuru", "Alınan")}},
    {"M_IRS_SATIS", false, "50", "Satış İrsaliyesi", 58, "irsaliyeAc", {text("cFisTuru", "Satış")}},
    {"M_FAT_SATIS", false, "60", "Satış Faturası", 59, "furetimharAc", {text("cno", "04"), text("cObjKod", "0050")}},
    {"M_STOK_KARTLARI", false, "70", "Stok Kart", 61, "stokAc", {text("cStokTipi", "M")}},
    {"M_ISEMRI_PROGRAM_GIRISI", Separator, "85", "İş Emri", 60, "emirAc"},
};

QuickCreateRow separatorRow()
{
    return {QLatin1String(QuickCreateRow::SeparatorCode), QString(), -1};
}

// Passes over lines without a code, so the separator's "-1" matches nothing and the caller gets
// nullptr.
const Entry *findEntry(const QString &code)
{
    for (const Entry &entry : Entries)
        if (entry.code && code == QLatin1String(entry.code))
            return &entry;
    return nullptr;
}

} // namespace

QList<QuickCreateRow> quickCreateRows(core::Session &session)
{
    QList<QuickCreateRow> rows;
    for (const Entry &entry : Entries) {
        // A refused entry is left before its separator is added, so the line goes with it: without
        // the right for "15" the list runs "6", separator, "20", not two separators in a row.
        if (entry.module && !core::IslemYetkisi(session, QLatin1String(entry.module), QStringLiteral("INS"), core::Notify::Silent))
            continue;
        if (entry.separatorFirst)
            rows.append(separatorRow());
        // Captions hold Turkish letters and are read as UTF-8; the codes are plain digits, for
        // which Latin-1 is enough.
        if (entry.code)
            rows.append({QLatin1String(entry.code), QString::fromUtf8(entry.caption), entry.picture});
    }
    return rows;
}

void runQuickCreate(core::Session &session, const QString &code, QObject *sender)
{
    const Entry *entry = findEntry(code);
    if (!entry)
        return;
    core::OpenerCall call{.session = session,
                          .lsorgu = false,
                          .lyeni = true,
                          .csorgu = {},
                          .cActivePage = {},
                          .sender = sender,
                          .extras = {}};
    for (const EntryArgument &argument : entry->arguments) {
        if (!argument.name)
            continue;
        // The date is read from the session here and not when the list is filled, so a list filled
        // earlier still passes the current working date.
        call.extras.insert(QLatin1String(argument.name),
                           argument.workingDate ? QVariant(session.Bugun) : QVariant(QString::fromUtf8(argument.text)));
    }
    session.registry().part<core::FormOpeners>().open(QLatin1String(entry->opener), call);
}

} // namespace vexa::shell

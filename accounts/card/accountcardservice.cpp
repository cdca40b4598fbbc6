/*
 * Supplies the defaults and the generated code of a new account card, vets a card before it is
 * saved or deleted, and writes what goes along with either. checkSave vets, then writeSave stores
 * the side lists and stamps the record; checkErase looks for rows that still refer to the account,
 * then eraseLinkedRows removes those that go with it. The writing methods repeat none of the
 * checks, so the checking ones have to run first. Code checks, deletion guards and linked deletes
 * skip tables the dictionary does not know, which knows() remembers per table.
 */
#include "accounts/card/accountcardservice.h"

#include "accounts/accountsmessages.h"
#include "accounts/accountsparameters.h"
#include "accounts/card/accountcode.h"
#include "accounts/card/accountsidelists.h"
#include "core/checks/codechecks.h"
#include "core/counters/documentnumbers.h"
#include "core/dictionary/sqlliterals.h"
#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/eventlog.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/frameworkparameters.h"
#include "ledger/ledgerchecks.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace vexa::accounts {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Kart = QStringLiteral("KART");
const QString Kodu = QStringLiteral("KODU");
const QString Caption = QStringLiteral("Uyarı");

/// The five numbers of a card, in the order their completeness is checked.
const QStringList Phones = {QStringLiteral("TELEFON"), QStringLiteral("TELEFON2"), QStringLiteral("FAX"),
                            QStringLiteral("CEPTEL"), QStringLiteral("CEPTEL2")};

/// A table that holds rows of an account, with the warning that refuses the
/// account's deletion while it does.
struct Guard
{
    const char *table;
    const char *column;
    // UTF-8 text, read with fromUtf8 because of its Turkish letters; the two names above go
    // through QLatin1String and must stay plain ASCII.
    const char *warning;
};

// Checked in this order, and the first table with rows supplies the message. checkErase also uses
// the list to leave these table and column pairs out of its second pass, where the warning would
// be built from the dictionary's caption.
const Guard NamedGuards[] = {
    {"KART", "USTKODU", "Cari kart kişi kayıtları var!"},
    {"CARIHAR", "KODU", "Cari hareket kayıtları var!"},
    {"TEKNIKT", "KODU", "Cihaz kayıtları var!"},
    {"ARZ", "KODU", "Servis kayıtları var!"},
    {"BTAKIPM", "KODU", "Bakım kayıtları var!"},
    {"TEKLIF", "KODU", "Teklif kayıtları var!"},
    {"SIPM", "KODU", "Sipariş kayıtları var!"},
    {"GORUSMELER", "KODU", "Aktivite kayıtları var!"},
};

/// The rows that go with the account, in the order they are deleted: the
/// table and the column holding the code. BELGE goes only when asked.
struct LinkedRows
{
    const char *table;
    const char *column;
};

// PAZPRJH and KARTRL stand here twice because a row can name the account in either of two columns;
// each entry becomes a DELETE of its own.
const LinkedRows Linked[] = {
    {"GORUSMEKISIT", "KODU"}, {"NOTYAZ", "YAZIKODU"}, {"KARTSEKTOR", "KODU"}, {"KARTPAZURUN", "KODU"},
    {"PAZPRJH", "KODU"},      {"PAZPRJH", "USTKODU"}, {"KARTTELEFON", "KODU"}, {"KARTSORU", "KODU"},
    {"KARTADRES", "KODU"},    {"KARTRL", "KODU"},     {"KARTRL", "KODURL"},
};

/// Tables whose marked account column is no guard: their rows go with the
/// account (or, for BELGE, are asked about).
bool goesWithAccount(const QString &table)
{
    // Compares the table only, whatever the column, and is case-sensitive: the caller passes names
    // already in upper case.
    if (table == QLatin1String("BELGE") || table == QLatin1String("UYARIM"))
        return true;
    for (const LinkedRows &rows : Linked) {
        if (table == QLatin1String(rows.table))
            return true;
    }
    return false;
}

QString text(const Dataset &card, const QString &field)
{
    return card.fieldByName(field).asString();
}

// "18" and "-5" pass; "18,5" and an empty text do not, so a field that may stay empty is tested
// for that first.
bool wholeNumber(const QString &value)
{
    bool ok = false;
    value.toLongLong(&ok);
    return ok;
}

} // namespace

// A negative length parameter becomes 0, and 0 switches off the length check in numberedCode.
AccountCardService::AccountCardService(core::Session &session, platform::Database &db)
    : nCarNo(qMax(0, parameters::AccountCodeLength.read(session)))
    , m_session(session)
    , m_db(db)
{
}

bool AccountCardService::knows(const QString &table) const
{
    // The answer is kept as long as this object lives, so a table entered in the dictionary later
    // stays unknown to it.
    auto known = m_known.constFind(table);
    if (known == m_known.cend())
        known = m_known.insert(table, core::TableDictionary::read(m_db, table).isKnown());
    return *known;
}

// Gives nullopt when the typed text asks for no number, an empty string when the numbered code
// came out too long and the user was warned, and the finished code otherwise. If the counter gives
// 00045, "120-" becomes "120-00045" and a lone "-" becomes "00045".
std::optional<QString> AccountCardService::numberedCode(const QString &typed, int width) const
{
    const QString code = typed.trimmed();
    // A text that already fills `width` counts as a complete code even when it ends in a hyphen:
    // with width 4, "ABC-" gets no number.
    if (code.length() == width || !code.endsWith(QLatin1Char('-')))
        return std::nullopt;
    const QString prefix = code == QLatin1String("-") ? QString() : code;
    const QString numbered = prefix + core::EvrakNoAl(m_session, QString(), Kart, Kodu);
    // Exactly nCarNo characters still pass. With nCarNo 8, "120-00045" has 9 and is turned down.
    if (nCarNo > 0 && numbered.length() > nCarNo) {
        core::UyariGoster(QStringLiteral("Normalden büyük cari kod oluştu, kontrol ediniz\r\n\r\n") + numbered);
        return QString();
    }
    return numbered;
}

// The order matters where a field is set twice: the parent card's SEHIR replaces the default city.
// Without `ustKodu` the defaults stand as they are.
void AccountCardService::newRecordDefaults(Dataset &card, const QString &ckp, const QString &ustKodu) const
{
    const auto set = [&card](const char *field, const QVariant &value) { card.fieldByName(QLatin1String(field)).setValue(value); };
    set("SEHIR", framework::parameters::DefaultCity.read(m_session));
    set("ULKE", framework::parameters::DefaultCountry.read(m_session));
    set("DTS", QStringLiteral("H"));
    for (const char *risk : {"RISKTEKISLEM", "RISKSIPISLEM", "RISKIRSISLEM", "RISKDIGISLEM", "RISKSERISLEM"})
        set(risk, QStringLiteral("0"));
    set("SEVKENGEL", QStringLiteral("H"));
    set("CMD", QStringLiteral("T"));
    set("EFATKES", QStringLiteral("0"));
    set("EIRSKES", QStringLiteral("0"));
    set("PERADET", 0);
    set("PERIYOD", QStringLiteral("Gün"));
    set("CKP", ckp);
    for (const char *flag : {"ACIL", "FAXMANUEL", "SEHIRDISI", "TVIP", "TKULLANICI", "TYETKILI", "TILYETKILI",
                             "TSATYETKILI", "MAILMERGE"})
        set(flag, QStringLiteral("H"));
    if (core::parameters::CardTakesUserRightCode.read(m_session)) {
        // A user can have several right codes; the first in sort order is taken. With none the
        // field is left untouched.
        platform::Query first(m_db, QStringLiteral("SELECT YETKIKODU FROM KULLANH WHERE KNO = :KNO ORDER BY YETKIKODU LIMIT 1"));
        first.bind(QStringLiteral("KNO"), m_session.KullaniciKodu).exec();
        if (first.next())
            set("YETKIKODU", first.text(QStringLiteral("YETKIKODU")));
    }
    if (ustKodu.isEmpty())
        return;
    set("USTKODU", ustKodu);
    // If no card has the code `ustKodu`, USTKODU stays set and the address fields keep what they
    // had.
    platform::Query parent(m_db, QStringLiteral("SELECT ADRES, SEMT, ILCE, SEHIR, POSKODU, TELEFON FROM KART WHERE KODU = :KODU"));
    parent.bind(Kodu, ustKodu).exec();
    if (!parent.next())
        return;
    for (const char *field : {"ADRES", "SEMT", "ILCE", "SEHIR", "POSKODU"})
        set(field, parent.value(QLatin1String(field)));
    set("TELEFON2", parent.value(QStringLiteral("TELEFON")));
}

// Where the table is unknown, any code is accepted.
void AccountCardService::requireCode(const QString &table, const QString &column, const SqlCondition &filter,
                                     const QString &extra, const QString &code, QObject *sender) const
{
    if (knows(table))
        core::requireCode(m_session, table, column, code, filter, extra, sender);
}

// The callers neither leave their loops nor skip the following steps after this call, so they
// count on it not returning.
void AccountCardService::refuse(const QString &text) const
{
    core::refuse(m_db, text);
}

void AccountCardService::checkCodes(const Dataset &card, QObject *sender) const
{
    core::abortUnless(core::YetkiKoduKontrol(m_session, text(card, QStringLiteral("YETKIKODU")), core::Notify::Show));
    // The city narrows the lookup of SEMT and ILCE: a district is searched only among the rows of
    // the card's own SEHIR, so one that exists under another city does not count. Both are looked
    // up before the city itself.
    const QString sehir = text(card, QStringLiteral("SEHIR"));
    const SqlCondition inCity = SqlCondition::equals(QStringLiteral("SEHIR"), sehir);
    requireCode(QStringLiteral("SEMT"), QStringLiteral("SEMT"), inCity, sehir, text(card, QStringLiteral("SEMT")), sender);
    requireCode(QStringLiteral("ILCE"), QStringLiteral("ILCE"), inCity, sehir, text(card, QStringLiteral("ILCE")), sender);
    requireCode(QStringLiteral("SEHIR"), QStringLiteral("SEHIR"), {}, {}, sehir, sender);
    requireCode(QStringLiteral("KOY"), QStringLiteral("KOY"), {}, {}, text(card, QStringLiteral("KOY")), sender);
    requireCode(QStringLiteral("KARTISK"), QStringLiteral("BISKONTO"), {}, {}, text(card, QStringLiteral("BISKONTO")), sender);
    // MUHKODU passes two checks: it is looked up in the chart of accounts here, then
    // HesapKoduKontrol applies the ledger's own.
    requireCode(QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), {}, {}, text(card, QStringLiteral("MUHKODU")), sender);
    // The chart of accounts comes with the ledger; until then no code is refused.
    if (knows(QStringLiteral("MHHESAPPLAN")))
        core::abortUnless(ledger::HesapKoduKontrol(m_session, text(card, QStringLiteral("MUHKODU")), core::Notify::Show));
    requireCode(QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), {}, {}, text(card, QStringLiteral("MASMERKOD")), sender);
}

// Discounts may run from 0 to 99 inclusive, so 99.5 is refused. The tax field may be empty but
// otherwise has to be a whole number.
void AccountCardService::checkFigures(const Dataset &card) const
{
    for (const char *discount : {"CISK", "CISK2", "CISK3"}) {
        const double rate = card.fieldByName(QLatin1String(discount)).asFloat();
        if (rate < 0 || rate > 99)
            refuse(messages::FixDiscounts);
    }
    const QString kdv = text(card, QStringLiteral("KDV")).trimmed();
    if (!kdv.isEmpty() && !wholeNumber(kdv))
        refuse(messages::WrongTaxInformation);
    for (const QString &phone : Phones) {
        // Only spaces are dropped before counting, and an empty number passes. "555 123 45 67"
        // leaves 10 characters and is refused; "0555 123 45 67" leaves 11 and passes.
        QString digits = text(card, phone);
        digits.remove(QLatin1Char(' '));
        if (digits.length() >= 1 && digits.length() <= 10)
            refuse(messages::PhoneIncomplete);
    }
}

// Looks for another card that meets `match` and lets the user decide. Only the first by KODU is
// named, even if several match. `subject` opens the question and brings its own trailing space.
// Callers leave out empty values, which would otherwise match cards that merely lack the entry.
void AccountCardService::requireUnique(const QString &kodu, const QString &subject, const SqlCondition &match) const
{
    // The card's own code is excluded, or saving an existing card would find itself.
    const SqlCondition where = !SqlCondition::equals(Kodu, kodu) && match;
    platform::Query other(m_db, QStringLiteral("SELECT KODU FROM KART") + where.where() + QStringLiteral(" ORDER BY KODU LIMIT 1"));
    other.exec(where.params());
    if (!other.next())
        return;
    // Anything but Evet stops the save; the question has said why.
    core::abortUnless(core::MesajGoster(subject + QLatin1Char('"') + other.text(Kodu)
                                            + QStringLiteral("\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"),
                                        Caption, core::MesajTipi::EvetHayir)
                      == core::mesajSonucu::Evet);
}

// Each filled value leads to its own query and possibly its own question, so one save can ask
// several times; the first answer other than Evet ends it.
void AccountCardService::checkDuplicates(const Dataset &card) const
{
    const QString kodu = text(card, Kodu);
    QVariantList numbers;
    for (const QString &phone : Phones) {
        if (const QString number = text(card, phone); !number.isEmpty())
            numbers << number;
    }
    if (!numbers.isEmpty()) {
        // Every phone column is compared with all numbers of this card, so a number entered here
        // as TELEFON is also found where another card has it as CEPTEL. The numbers go in as
        // typed, spaces included.
        SqlCondition anyPhone;
        for (const QString &phone : Phones)
            anyPhone = anyPhone || SqlCondition::in(phone, numbers);
        requireUnique(kodu, QStringLiteral("Telefon bilgisi "), anyPhone);
    }
    const QString vnumara = text(card, QStringLiteral("VNUMARA"));
    if (!vnumara.isEmpty())
        requireUnique(kodu, QStringLiteral("Vergi numarası "), SqlCondition::equals(QStringLiteral("VNUMARA"), vnumara));
    const QString email = text(card, QStringLiteral("EMAIL"));
    const QString email2 = text(card, QStringLiteral("EMAIL2"));
    // Both addresses are checked before either is searched for, so a malformed EMAIL2 is refused
    // before any question about EMAIL.
    if (!core::EmailKontrol(email) || !core::EmailKontrol(email2))
        refuse(messages::CheckEmail);
    // Each address is searched in both columns, since another card may hold it as its first or its
    // second.
    for (const QString &address : {email, email2}) {
        if (!address.isEmpty())
            requireUnique(kodu, QStringLiteral("Email "),
                          SqlCondition::equals(QStringLiteral("EMAIL"), address) || SqlCondition::equals(QStringLiteral("EMAIL2"), address));
    }
    const QString kimlikNo = text(card, QStringLiteral("KIMLIKNO"));
    if (!kimlikNo.isEmpty())
        requireUnique(kodu, QStringLiteral("Kimlik numarası "), SqlCondition::equals(QStringLiteral("KIMLIKNO"), kimlikNo));
    const QString sapKodu = text(card, QStringLiteral("SAPKODU"));
    if (!sapKodu.isEmpty())
        requireUnique(kodu, QLatin1Char('"') + sapKodu + QStringLiteral("\" kodu "), SqlCondition::equals(QStringLiteral("SAPKODU"), sapKodu));
}

// Walks the card's question list itself and not a copy, so the list's current row moves and stands
// at the end after a full pass. VARYOK may be empty, E or H, in capitals.
void AccountCardService::checkQuestions(AccountSideLists &lists, QObject *sender) const
{
    // Both question codes live in table OKOD; FALAN tells the groups apart, so a code of one group
    // is not accepted for the other.
    const auto inGroup = [](const char *group) { return SqlCondition::equals(QStringLiteral("FALAN"), QLatin1String(group)); };
    Dataset &questions = lists.tmpKartSoru;
    for (questions.first(); !questions.eof(); questions.next()) {
        const QString varYok = text(questions, QStringLiteral("VARYOK"));
        if (!varYok.isEmpty() && varYok != QLatin1String("E") && varYok != QLatin1String("H"))
            refuse(messages::UseYesOrNo);
        requireCode(QStringLiteral("OKOD"), QStringLiteral("OKOD"), inGroup("SORUOKOD"), QStringLiteral("SORUOKOD"),
                    text(questions, QStringLiteral("SORUOKOD")), sender);
        requireCode(QStringLiteral("OKOD"), QStringLiteral("OKOD"), inGroup("SORUKOD"), QStringLiteral("SORUKOD"),
                    text(questions, QStringLiteral("SORUKOD")), sender);
    }
}

// Runs the checks in a fixed order, which decides what the user is told first; the characters of
// the code are judged last.
void AccountCardService::checkSave(Dataset &card, AccountSideLists &lists, CardRecord record, QObject *sender)
{
    platform::Field &kodu = card.fieldByName(Kodu);
    // Done before the other checks read KODU, so that " 120-01 " is compared and judged as
    // "120-01". An existing card's code is left alone, spaces included.
    if (record == CardRecord::New && kodu.asString() != kodu.asString().trimmed())
        kodu.setValue(kodu.asString().trimmed());
    checkCodes(card, sender);
    checkFigures(card);
    checkDuplicates(card);
    checkQuestions(lists, sender);
    // An old code keeps its characters, with the warning; a new one may not have them.
    if (const std::optional<QString> refusal = accountCodeRefusal(kodu.asString())) {
        if (record == CardRecord::New)
            refuse(*refusal);
        core::UyariGoster(*refusal);
    }
}

// Fills the card's fields without posting the record, which stays with the caller.
void AccountCardService::writeSave(Dataset &card, AccountSideLists &lists, CardRecord record)
{
    const bool newCard = record == CardRecord::New;
    // The side rows are stored under the code the card holds now, so the trimming in checkSave has
    // to come before this.
    lists.write(text(card, Kodu));
    card.fieldByName(newCard ? QStringLiteral("RECINSUSER") : QStringLiteral("RECUPDUSER")).setValue(m_session.KullaniciKodu);
    // The time is the database server's, so stamps from different workstations share one clock.
    card.fieldByName(newCard ? QStringLiteral("RECINSTAR") : QStringLiteral("RECUPDTAR"))
        .setValue(platform::civil(m_db.serverNow()));
    card.fieldByName(QStringLiteral("AKTAR")).clear();
    card.fieldByName(QStringLiteral("AKTAR2")).clear();
}

// Two passes: first the named tables with their own warnings, then the fields the dictionary links
// to KART.KODU. The first one with rows refuses the deletion. Nothing is changed here.
void AccountCardService::checkErase(const QString &kodu)
{
    // The column is looked up in the dictionary as well as the table, so no count is sent for a
    // field it does not list.
    const auto holds = [&](const QString &table, const QString &column) {
        if (!knows(table) || !core::TableDictionary::read(m_db, table).column(column))
            return false;
        SqlCondition where = SqlCondition::equals(column, kodu);
        // A card is no reference of its own.
        if (table == Kart)
            where = where && !SqlCondition::equals(Kodu, kodu);
        return m_db.scalar(QLatin1String("SELECT COUNT(*) FROM ") + table + where.where(), where.params()).toInt() > 0;
    };
    for (const Guard &guard : NamedGuards) {
        if (holds(QLatin1String(guard.table), QLatin1String(guard.column)))
            refuse(QString::fromUtf8(guard.warning));
    }
    // The left join keeps a linked field whose table has no entry in YDOSYAL; it still guards the
    // account, only without a caption.
    platform::Query marked(m_db, QStringLiteral("SELECT S.DOSYA, S.SADI, D.ADI FROM YSAHA S LEFT JOIN YDOSYAL D ON D.DOSYA = S.DOSYA"
                                                " WHERE S.PDOSYA = :PDOSYA AND S.PSAHA = :PSAHA ORDER BY S.DOSYA, S.SIRA"));
    marked.bind(QStringLiteral("PDOSYA"), Kart).bind(QStringLiteral("PSAHA"), Kodu).exec();
    struct Reference
    {
        QString table, column, caption;
    };
    QList<Reference> references;
    // The names are trimmed and put in upper case to match the constants above: " sipm " becomes
    // "SIPM". toUpper ignores the locale, so a Turkish system does not turn the i into a dotted
    // capital.
    while (marked.next())
        references.append({marked.text(QStringLiteral("DOSYA")).trimmed().toUpper(), marked.text(QStringLiteral("SADI")).trimmed().toUpper(),
                           marked.text(QStringLiteral("ADI"))});
    for (const Reference &reference : std::as_const(references)) {
        // Table and column must both match, so a second account column in TEKLIF, say, is still
        // checked here.
        const bool named = std::any_of(std::begin(NamedGuards), std::end(NamedGuards), [&](const Guard &guard) {
            return reference.table == QLatin1String(guard.table) && reference.column == QLatin1String(guard.column);
        });
        if (named || goesWithAccount(reference.table))
            continue;
        // Table and column names cannot be bound as parameters and holds() joins them into the SQL
        // text, so those read from the dictionary have to pass this check first.
        SqlCondition::checkIdentifier(reference.table);
        SqlCondition::checkIdentifier(reference.column);
        if (holds(reference.table, reference.column))
            refuse(reference.caption + QStringLiteral(" kayıtları var!"));
    }
}

// Deletes what hangs on the account, in one transaction, but not the KART row itself. BELGE rows
// go only with DocumentLinks::Remove.
void AccountCardService::eraseLinkedRows(const QString &kodu, DocumentLinks links)
{
    platform::Transaction transaction(m_db);
    // Every statement below names its parameter :KODU, even where the column is USTKODU or
    // YAZIKODU, so this one set serves them all.
    const platform::SqlParams code{{Kodu, kodu}};
    const auto erase = [&](const QString &table, const QString &column) {
        if (knows(table))
            m_db.exec(QLatin1String("DELETE FROM ") + table + QLatin1String(" WHERE ") + column + QLatin1String(" = :KODU"), code);
    };
    for (const LinkedRows &rows : Linked)
        erase(QLatin1String(rows.table), QLatin1String(rows.column));
    // The stored documents themselves stay in the document store.
    if (links == DocumentLinks::Remove)
        erase(QStringLiteral("BELGE"), Kodu);
    if (knows(QStringLiteral("UYARIM"))) {
        // UYARIMG1 and UYARIMG2 are reached through the REFNO of the account's UYARIM rows, so
        // they have to be emptied first. With UYARIM gone, the subquery would find nothing and
        // their rows would stay behind.
        const QString ofAccount = QStringLiteral(" WHERE REFNOM IN (SELECT REFNO FROM UYARIM WHERE KODU = :KODU)");
        for (const char *table : {"UYARIMG1", "UYARIMG2"}) {
            if (knows(QLatin1String(table)))
                m_db.exec(QLatin1String("DELETE FROM ") + QLatin1String(table) + ofAccount, code);
        }
        erase(QStringLiteral("UYARIM"), Kodu);
    }
    // Logged even when no linked row existed, and before the commit.
    core::LogBilgiYaz(m_session, Kart, QStringLiteral("D"), QStringLiteral("KODU=") + core::SqlMetin(kodu), QString(),
                      QStringLiteral(",Müş.K: ") + kodu);
    transaction.commit();
}

} // namespace vexa::accounts

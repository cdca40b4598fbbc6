#include "framework/definitions/definitionformtable.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/virtualfields.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/cardsettings.h"
#include "framework/forms/windowhost.h"

#include <QRegularExpression>
#include <QWidget>

namespace vexa::framework {

namespace {

using core::DefinitionFormRequest;
using core::OpenerCall;

/// The code group of a code-list field: the value its filter binds to
/// FALAN, or the group it writes as text (FALAN='STHAR').
QString codeGroupOf(const platform::SqlCondition &filter)
{
    static const QRegularExpression bound(QStringLiteral("\\bFALAN\\s*=\\s*:(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(QStringLiteral("\\bFALAN\\s*=\\s*'([^']*)'"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = bound.match(filter.sql()); m.hasMatch()) {
        if (const std::optional<QVariant> value = filter.boundValue(m.captured(1)))
            return value->toString();
    }
    const QRegularExpressionMatch m = quoted.match(filter.sql());
    return m.hasMatch() ? m.captured(1) : QString();
}

/// The name of the form that holds the code field (a copy's "_1" … left
/// out): the form a widget is part of, also when the main window hosts it;
/// the object itself otherwise.
QString senderFormName(QObject *sender)
{
    if (!sender)
        return {};
    const QWidget *form = formOf(sender);
    return core::formBaseName(form ? form->objectName() : sender->objectName());
}

void codeGroupFromFilter(const DefinitionFormRequest &r, OpenerCall &call)
{
    call.extras.insert(QStringLiteral("fistipi"), codeGroupOf(r.filter));
}

/// A new account typed on a telephone note, a meeting or a quotation is a
/// prospect, on a competitor's stock card a competitor, on a task of the
/// kind the firm sets (CKPGKOD); anywhere else a customer.
void accountKindBySender(const DefinitionFormRequest &r, OpenerCall &call)
{
    const QString form = senderFormName(r.sender);
    QString kind = QStringLiteral("K");
    if (form == QLatin1String("fIstakipTel") || form == QLatin1String("fgorusmeler2") || form == QLatin1String("fteklif"))
        kind = QStringLiteral("P");
    else if (form == QLatin1String("fstok_rakip"))
        kind = QStringLiteral("R");
    else if (form == QLatin1String("fistakip"))
        kind = r.session.slot<core::CardSettings>().CkpgKod;
    call.extras.insert(QStringLiteral("cCKP"), kind);
}

/// "address;account": the address code before the first ";", the account
/// after it; without ";" the whole default is the address code.
void addressOfAccount(const DefinitionFormRequest &r, OpenerCall &call)
{
    const QString value = r.defaultValues.join(QLatin1Char(';'));
    call.extras.insert(QStringLiteral("DefDeger"), value.section(QLatin1Char(';'), 0, 0));
    call.extras.insert(QStringLiteral("cKodu"), value.section(QLatin1Char(';'), 1));
}

/// One table's card. The opener's call starts with no filter dialog, no
/// fixed condition and, unless the row says otherwise, a new record; the
/// default values, ";"-joined, go to the opener's parameter
/// `defaultParameter`; what a row leaves out an opener takes as empty.
struct Row
{
    const char *table;
    /// The module whose "INS" right the user needs, or nullptr.
    const char *insertRight;
    const char *opener;
    const char *defaultParameter;
    bool newRecord = true;
    /// The parameter the extra value (a default brand) goes to.
    const char *brandParameter = nullptr;
    bool withSender = false;
    const char *page = nullptr;
    /// One argument of a fixed value (a card's kind).
    const char *fixedParameter = nullptr;
    const char *fixedValue = nullptr;
    void (*rule)(const DefinitionFormRequest &, OpenerCall &) = nullptr;
};

// Tables are matched exactly, case included; a table in no row opens nothing.
const Row Rows[] = {
    {.table = "OKOD", .insertRight = "M_TNM_OKOD", .opener = "ozelkodAc", .defaultParameter = "DefDeger",
     .brandParameter = "cMarvekMarkaDef", .rule = codeGroupFromFilter},
    {.table = "SEMT", .insertRight = "M_TNM_SEMT", .opener = "semtAc", .defaultParameter = "DefDeger"},
    {.table = "ILCE", .insertRight = "M_TNM_ILCE", .opener = "ilceAc", .defaultParameter = "DefDeger"},
    {.table = "SEHIR", .insertRight = "M_TNM_SEHIR", .opener = "sehirAc", .defaultParameter = "DefDeger"},
    {.table = "ULKE", .insertRight = "M_TNM_ULKE", .opener = "ulkeAc", .defaultParameter = "DefDeger"},
    {.table = "ROOT_BOLGE", .insertRight = "M_ROOT_BOLGE", .opener = "rootbolgeAc", .defaultParameter = "FDefDeger"},
    {.table = "KOY", .insertRight = "M_KOY", .opener = "koyAc", .defaultParameter = "DefDeger"},
    {.table = "KARTADRES", .insertRight = nullptr, .opener = "kartadresAc", .defaultParameter = "DefDeger",
     .withSender = true, .rule = addressOfAccount},
    {.table = "DEPO", .insertRight = nullptr, .opener = "depoAc", .defaultParameter = "cDefDeger"},
    {.table = "MHHESAPPLAN", .insertRight = nullptr, .opener = "mhHesPlanAc", .defaultParameter = "FDefDeger"},
    {.table = "MHMASRAF", .insertRight = nullptr, .opener = "mhMasrafMerkeziAc", .defaultParameter = "FDefDeger"},
    {.table = "SERPRIMKOD", .insertRight = nullptr, .opener = "servisprimkodlariAc", .defaultParameter = "cDefDeger"},
    {.table = "KART", .insertRight = nullptr, .opener = "carikart2Ac", .defaultParameter = "cDefDeger",
     .withSender = true, .rule = accountKindBySender},
    {.table = "STOK", .insertRight = nullptr, .opener = "stokAc", .defaultParameter = "cDefDeger"},
    {.table = "STOKFIYATKOD", .insertRight = nullptr, .opener = "stokfiyatkodAc", .defaultParameter = "cDefDeger"},
    {.table = "KOLI", .insertRight = nullptr, .opener = "StokKoliAc", .defaultParameter = "cDefDeger", .newRecord = false},
    {.table = "STOKRAF", .insertRight = nullptr, .opener = "StokRafAc", .defaultParameter = "cDefDeger", .newRecord = false},
    {.table = "PERS", .insertRight = nullptr, .opener = "persAc", .defaultParameter = "FDefDeger",
     .fixedParameter = "cCKP", .fixedValue = "K"},
    {.table = "TEKNIKT", .insertRight = nullptr, .opener = "tekniktAc", .defaultParameter = "cDefBilgi",
     .brandParameter = "cMarvekMarkaDef", .withSender = true},
    {.table = "ARAC_OTO", .insertRight = nullptr, .opener = "arac_otoAc", .defaultParameter = "cDefDeger"},
    {.table = "KONTEYNER", .insertRight = nullptr, .opener = "konteynerAc", .defaultParameter = "cKonteyner"},
    {.table = "STOKLOT", .insertRight = nullptr, .opener = "StokLotAc", .defaultParameter = "cDefDeger"},
    {.table = "KASAMASRAF", .insertRight = nullptr, .opener = "masrafmerAc", .defaultParameter = "FDefDeger"},
    {.table = "ODEMESEKLI", .insertRight = nullptr, .opener = "odemesekliAc", .defaultParameter = "DefDeger"},
    {.table = "ARACMASKOD", .insertRight = nullptr, .opener = "arac_maskodAc", .defaultParameter = "cDefDeger",
     .page = "1"},
    {.table = "BANKA", .insertRight = nullptr, .opener = "bankaAc", .defaultParameter = "FDefDeger",
     .fixedParameter = "cBK", .fixedValue = "B"},
    {.table = "ITHM", .insertRight = nullptr, .opener = "ithdosyaAc", .defaultParameter = "cDefDeger"},
    {.table = "KARTISK", .insertRight = nullptr, .opener = "kartiskAc", .defaultParameter = "cDefDeger"},
};

void openCard(const Row &row, const DefinitionFormRequest &r)
{
    if (row.insertRight
        && !core::IslemYetkisi(r.session, QLatin1String(row.insertRight), QStringLiteral("INS"), core::Notify::Show))
        return;
    OpenerCall call{.session = r.session,
                    .lsorgu = false,
                    .lyeni = row.newRecord,
                    .csorgu = {},
                    .cActivePage = QString::fromLatin1(row.page),
                    .sender = row.withSender ? r.sender : nullptr,
                    .extras = {{QLatin1String(row.defaultParameter), r.defaultValues.join(QLatin1Char(';'))}}};
    if (row.brandParameter)
        call.extras.insert(QLatin1String(row.brandParameter), r.extraValue);
    if (row.fixedParameter)
        call.extras.insert(QLatin1String(row.fixedParameter), QString::fromLatin1(row.fixedValue));
    if (row.rule)
        row.rule(r, call);
    r.session.registry().part<core::FormOpeners>().open(QLatin1String(row.opener), call);
}

} // namespace

void registerDefinitionFormTable(core::DefinitionForms &forms)
{
    for (const Row &row : Rows)
        forms.registerOpener(QLatin1String(row.table), [&row](const DefinitionFormRequest &r) { openCard(row, r); });
}

} // namespace vexa::framework

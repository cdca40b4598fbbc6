#include "treasury/cheques/portfoliokinds.h"

#include <gtest/gtest.h>

using namespace vexa::treasury;
using namespace Qt::StringLiterals;

namespace {

const QStringList AllStates = u"PO CI TK TM MI PT BT PK BK MP BP MK KA FI FT KT KO CT FO"_s.split(u' ');
constexpr PortfolioFamily Families[] = {PortfolioFamily::Cheque, PortfolioFamily::Note};

// Each kind with the latest states it moves and whose items: "own" the
// firm's, "received" the others', "" both.
const struct { const char *code; const char *states; const char *owner; } StateTable[] = {
    {"51", "", ""},
    {"52", "PO MP BP", ""},
    {"53", "PO MP BP", ""},
    {"54", "PO MP BP", ""},
    {"55", "PO PK MP BP MK KA", ""},
    {"56", "PO PK MP BP MK KA", ""},
    {"57", "TK TM", ""},
    {"58", "PO MP BP", ""},
    {"59", "TK TM", ""},
    {"60", "CI", "received"},
    {"61", "TK TM BK", ""},
    {"62", "CI", "received"},
    {"63", "PO PK MP BP MK", ""},
    {"64", "CI", "own"},
    {"65", "CI", "own"},
    {"66", "PO CI TK TM MI PT BT PK BK MP BP MK KA FI FT KT KO CT FO", ""},
    {"67", "PO CI TK TM MI PT BT PK BK MP BP MK KA FI FT KT KO CT FO", ""},
    {"68", "CI", "received"},
    {"69", "CI", "own"},
};

TEST(PortfolioKinds, EachKindMovesOnlyTheLatestStatesAndOwnersOfTheStateTable)
{
    for (PortfolioFamily family : Families)
        for (const auto &row : StateTable) {
            const PortfolioKind *kind = portfolioKind(family, QLatin1String(row.code));
            if (family == PortfolioFamily::Cheque && QLatin1String(row.code) == "69"_L1) {
                EXPECT_EQ(kind, nullptr);
                continue;
            }
            ASSERT_NE(kind, nullptr) << row.code;
            const QStringList allowed = QString::fromLatin1(row.states).split(u' ', Qt::SkipEmptyParts);
            for (const QString &state : AllStates)
                for (bool own : {true, false}) {
                    // The parties match, so only the state and the owner decide.
                    const PortfolioItemFacts item{state, own, u"K1"_s, u"B1"_s, u"K1"_s};
                    const bool ownerFits = QLatin1String(row.owner).isEmpty()
                        || (QLatin1String(row.owner) == "own"_L1) == own;
                    EXPECT_EQ(kindMovesItem(*kind, item, u"K1"_s, u"B1"_s), allowed.contains(state) && ownerFits)
                        << row.code << " " << qPrintable(state) << (own ? " own" : " received");
                }
        }
}

TEST(PortfolioKinds, TheKindsThatNameAPartyMoveOnlyItemsOfThatParty)
{
    // The item's parties: entered by account K1, now with account K2 at bank B2.
    const PortfolioItemFacts base{{}, false, u"K2"_s, u"B2"_s, u"K1"_s};
    const struct { const char *code; const char *state; bool own; const char *account; const char *bank; bool allowed; } cases[] = {
        {"55", "PO", false, "K1", "", true},   {"55", "PO", false, "K2", "", false},
        {"55", "KA", false, " K1 ", "", true}, {"57", "TK", false, "", "B2", true},
        {"57", "TM", false, "", "B1", false},  {"59", "TK", false, "", "B2 ", true},
        {"59", "TK", false, "", "", false},    {"61", "BK", false, "", "B2", true},
        {"61", "BK", false, "", "B1", false},  {"60", "CI", false, "K2", "", true},
        {"60", "CI", false, "K1", "", false},  {"62", "CI", false, "K2", "", true},
        {"62", "CI", false, "K1", "", false},  {"64", "CI", true, "K2", "", true},
        {"64", "CI", true, "K1", "", false},   {"53", "PO", false, "", "B9", true},
        {"65", "CI", true, "", "B9", true},    {"68", "CI", false, "K9", "", true},
    };
    for (const auto &c : cases) {
        PortfolioItemFacts item = base;
        item.latestState = QLatin1String(c.state);
        item.own = c.own;
        const PortfolioKind *kind = portfolioKind(PortfolioFamily::Cheque, QLatin1String(c.code));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kindMovesItem(*kind, item, QLatin1String(c.account), QLatin1String(c.bank)), c.allowed)
            << c.code << " " << c.account << "/" << c.bank;
    }
}

TEST(PortfolioKinds, NewItemsAreAnyOnAnEntryAndOnlyTheFirmsOwnElsewhere)
{
    for (const auto &row : StateTable) {
        if (const PortfolioKind *kind = portfolioKind(PortfolioFamily::Note, QLatin1String(row.code))) {
            EXPECT_TRUE(kindCreatesItem(*kind, true)) << row.code;
            EXPECT_EQ(kindCreatesItem(*kind, false), QLatin1String(row.code) == "51"_L1) << row.code;
        }
    }
}

TEST(PortfolioKinds, StatesTitlesSignsAndPostingsPerKind)
{
    // code, state, cheque title, note title, header (A account, B bank, - none),
    // account side, bank side/kind, cash side, sign.
    const struct {
        const char *code, *state, *cheque, *note, *header, *account, *bank, *cash, *sign;
    } cases[] = {
        {"51", "PO", "Giriş", "Giriş", "A", "A", "", "", "A"},
        {"52", "CI", "Cari hesaba çıkış", "Cari hesaba çıkış", "A", "B", "", "", "B"},
        {"53", "TK", "Banka tahsile çıkış", "Banka tahsile çıkış", "B", "", "", "", "A"},
        {"54", "TM", "Banka teminata çıkış", "Banka teminata çıkış", "B", "", "", "", "A"},
        {"55", "MI", "Müşteriye iade", "Müşteriye iade", "A", "B", "", "", "B"},
        {"56", "PT", "Portföyden tahsil", "Portföyden tahsil", "-", "", "", "A", "A"},
        {"57", "BT", "Bankada tahsil", "Bankada tahsil", "B", "", "B/BCHS", "", "A"},
        {"58", "PK", "Portföyde karşılıksız", "Portföyde karşılıksız", "-", "", "", "", "A"},
        {"59", "BK", "Bankada karşılıksız", "Bankada karşılıksız", "B", "", "", "", "A"},
        {"60", "MP", "Müşteriden port.iade", "Müşteriden port.iade", "A", "A", "", "", "A"},
        {"61", "BP", "Bankadan port.iade", "Bankadan port.iade", "B", "", "", "", "A"},
        {"62", "MK", "Müşteriden karşıl.iade", "Müşteriden karşıl.iade", "A", "A", "", "", "A"},
        {"63", "KA", "Tahsil edilemiyor", "Tahsil edilemiyor", "-", "", "", "", "A"},
        {"64", "FI", "Müşteriden iade", "Müşteriden iade", "A", "A", "", "", "A"},
        {"65", "FT", "Bankada.Müşteri tahsil", "Bankada.Müşteri tahsil", "B", "", "A/ACHS", "", "A"},
        {"66", "KT", "Kasa çek tahsili", "Kasa senet tahsili", "-", "", "", "", "A"},
        {"67", "KO", "Kasa firma çeki ödemesi", "Kasa firma senedi ödemesi", "-", "", "", "", "A"},
        {"68", "CT", "Ciroda tahsil", "Ciroda tahsil", "-", "", "", "", "A"},
        {"69", "FO", "", "Kasadan ödeme", "-", "", "", "B", "B"},
    };
    for (const auto &c : cases)
        for (PortfolioFamily family : Families) {
            const bool cheque = family == PortfolioFamily::Cheque;
            const QString code = QLatin1String(c.code);
            const QString title = QString::fromUtf8(cheque ? c.cheque : c.note);
            EXPECT_EQ(IslemTurAdi(family, code), title) << c.code;
            // The cheques have no "69": its sign falls back to "A".
            EXPECT_EQ(portfolioSign(family, code), cheque && code == "69"_L1 ? u"A"_s : QLatin1String(c.sign)) << c.code;
            const PortfolioKind *kind = portfolioKind(family, code);
            if (title.isEmpty()) {
                EXPECT_EQ(kind, nullptr);
                continue;
            }
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind->state, QLatin1String(c.state));
            const char header = kind->header == VoucherHeaderCode::Account ? 'A'
                : kind->header == VoucherHeaderCode::Bank                  ? 'B'
                                                                           : '-';
            EXPECT_EQ(header, c.header[0]) << c.code;
            EXPECT_EQ(kind->accountBA, QLatin1String(c.account)) << c.code;
            EXPECT_EQ(kind->bankBA.isEmpty() ? QString() : kind->bankBA + u'/' + kind->bankHESTUR, QLatin1String(c.bank))
                << c.code;
            EXPECT_EQ(kind->cashBA, QLatin1String(c.cash)) << c.code;
        }
    for (const char *code : {"50", "70", "5", "", " 51"})
        for (PortfolioFamily family : Families) {
            EXPECT_EQ(portfolioKind(family, QLatin1String(code)), nullptr) << code;
            EXPECT_TRUE(IslemTurAdi(family, QLatin1String(code)).isEmpty()) << code;
            EXPECT_EQ(portfolioSign(family, QLatin1String(code)), u"A"_s) << code;
        }
}

} // namespace

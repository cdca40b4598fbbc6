#include "ledger/posting/portfolioposting.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "ledger/ledgerparameters.h"
#include "ledger/posting/linklookups.h"
#include "ledger/posting/postingbatch.h"
#include "ledger/posting/postingkinds.h"
#include "ledger/posting/postinglog.h"
#include "ledger/posting/postingtexts.h"
#include "ledger/posting/recordlines.h"
#include "ledger/posting/recordposting.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

/// The tables of a family of portfolio items.
struct PortfolioFamily
{
    PostingRule rule;
    bool note;
    QString movements;
    QString items;
    QString itemName;
};

const PortfolioFamily Cheques{PostingRule::Cheques, false, u"CEKH"_s, u"CEKM"_s, u"çek"_s};
const PortfolioFamily Notes{PostingRule::Notes, true, u"SENH"_s, u"SENM"_s, u"senet"_s};

void postPortfolio(const PortfolioFamily &family, core::Session &session, const PostingList &list, const QList<int> &rows,
                   VoucherAssembly &assembly, PostingLog &log)
{
    const RecordPostingRule &member = recordPostingRule(family.rule);
    LinkLookups lookups(session);
    const DescriptionParts parts = descriptionParts(session);
    RecordLines lines(assembly, session.slot<core::Formats>().DovKod1);
    const QString cashAccount = EntegreParametreAl(session, parameters::CashAccount, false);
    platform::Query q(session.DBConn, u"SELECT H.EREFNO, H.MUHKODU, H.MASMERKOD, M.EREFNO AS ITEM, M.BKODU, M.FIRCEK, M.TUTAR, "
                                      "M.DOVKOD, M.TUTARTL FROM "_s
                                          + family.movements + u" H LEFT JOIN "_s + family.items
                                          + u" M ON M.EREFNO = H.EREFNO WHERE H.BOREFNO = :BOREFNO ORDER BY H.EHREFNO"_s);
    double counter = 0;
    for (int row : rows) {
        const double key = list.number(row, u"BOREFNO"_s);
        const QString state = list.text(row, u"ISLEMTUR"_s).trimmed();
        const QString code = list.text(row, u"KODU"_s);
        const QString voucherBank = list.text(row, u"BKODU"_s);
        const QString voucherAccount = list.text(row, u"HMUHKODU"_s);
        const QString voucherCentre = list.text(row, u"HMASMERKOD"_s);
        const PostingSide account = code.trimmed().isEmpty()
            ? PostingSide{}
            : PostingSide{CariMuhKoduAl(lookups, u"30"_s, code, voucherAccount), CariMasrafKoduAl(lookups, u"30"_s, code, voucherCentre)};

        struct Movement
        {
            QString MUHKODU, MASMERKOD, BKODU;
            bool own;
            PostedAmount amount;
        };
        QList<Movement> movements;
        QStringList missing;
        q.bind({{u"BOREFNO"_s, key}});
        q.exec();
        while (q.next()) {
            if (q.value(u"ITEM"_s).isNull()) {
                missing << keyText(q.number(u"EREFNO"_s));
                continue;
            }
            movements.append({q.text(u"MUHKODU"_s), q.text(u"MASMERKOD"_s), q.text(u"BKODU"_s), q.text(u"FIRCEK"_s).trimmed() == u"E",
                              {q.number(u"TUTAR"_s), q.number(u"TUTARTL"_s), q.text(u"DOVKOD"_s)}});
        }
        if (!missing.isEmpty()) {
            // Posted without these lines, the voucher would never be posted whole.
            log.UyariEkle(keyText(key) + u" nolu bordronun "_s + missing.join(u", "_s) + u" portföy nolu "_s + family.itemName
                              + u" kaydı bulunamadı, bordro muhasebeleştirilmedi."_s,
                          key);
            continue;
        }
        const QDate date = list.date(row, u"TARIH"_s);
        lines.common = PostingLine{.FISTURU = member.voucherType,
                                   .TARIH = date,
                                   .XGRUP = list.rows[row].XGRUP,
                                   .source = key,
                                   .BELGETARIH = date,
                                   .BELGENO = list.rows[row].BELGENO};
        const QString text = EntegreAciklamaOlustur(lookups, parts,
                                                    {.prefix = member.prefix,
                                                     .key = key,
                                                     .date = date,
                                                     .description = list.text(row, u"ACIKLAMA"_s),
                                                     .documentNo = list.text(row, u"EVRAK"_s),
                                                     .accountCode = code});
        for (const Movement &m : std::as_const(movements)) {
            const PortfolioPostingState *rule = portfolioPostingState(state, m.own, family.note);
            if (!rule)
                continue;
            const auto sideOf = [&](const PortfolioSide &s) -> PostingSide {
                const bool line = s.own == OwnCodes::Line;
                const QString ownAccount = line ? m.MUHKODU : voucherAccount;
                const QString ownCentre = line ? m.MASMERKOD : voucherCentre;
                const QString module = family.note ? s.noteModule : s.chequeModule;
                switch (s.kind) {
                case PortfolioSideKind::Empty:
                    return {};
                case PortfolioSideKind::Module:
                    return {ModulMuhKoduAl(lookups, module, ownAccount), ModulMasrafKoduAl(lookups, module, ownCentre)};
                case PortfolioSideKind::ItemBank:
                case PortfolioSideKind::VoucherBank: {
                    const QString bank = s.kind == PortfolioSideKind::ItemBank ? m.BKODU : voucherBank;
                    return {BankaMuhKoduAl(lookups, module, bank, ownAccount), BankaMasrafKoduAl(lookups, module, bank, ownCentre)};
                }
                case PortfolioSideKind::Account:
                    return account;
                case PortfolioSideKind::CashAccount:
                    return {cashAccount, {}};
                }
                return {};
            };
            const PostingSide a = sideOf(rule->a);
            const PostingSide b = sideOf(rule->b);
            const double first = ++counter;
            lines.add(0, rule->aDebit ? a : b, m.amount, text, member.journal, first, int(first));
            lines.add(1, rule->aDebit ? b : a, m.amount, text, member.journal, ++counter, 2);
        }
    }
}

} // namespace

std::span<const PortfolioPostingState> portfolioPostingStates()
{
    using K = PortfolioSideKind;
    const PortfolioSide account{K::Account};
    const PortfolioSide customer{K::Module, u"61"_s, u"81"_s, OwnCodes::Line};
    const PortfolioSide ownItems{K::Module, u"60"_s, u"80"_s, OwnCodes::Line};
    const PortfolioSide collectionBankVoucher{K::VoucherBank, u"52"_s, u"92"_s, OwnCodes::Voucher};
    const PortfolioSide collectionBankLine{K::VoucherBank, u"52"_s, u"92"_s, OwnCodes::Line};
    const PortfolioSide itemBank{K::ItemBank, u"53"_s, u"93"_s, OwnCodes::Line};
    const PortfolioSide bankVoucher{K::VoucherBank, u"50"_s, u"50"_s, OwnCodes::Voucher};
    const PortfolioSide cash{K::CashAccount};
    const PortfolioSide empty{};
    static const PortfolioPostingState states[] = {
        {u"51"_s, {}, customer, account, true},
        {u"52"_s, true, itemBank, account, false},
        {u"52"_s, false, ownItems, account, false},
        {u"53"_s, {}, collectionBankVoucher, customer, true},
        {u"55"_s, {}, customer, account, false},
        {u"56"_s, {}, customer, cash, false},
        {u"57"_s, {}, bankVoucher, collectionBankLine, true},
        {u"58"_s, {}, {K::Module, u"64"_s, u"84"_s, OwnCodes::Voucher}, ownItems, true},
        {u"59"_s, {}, {K::Module, u"64"_s, u"84"_s, OwnCodes::Line}, collectionBankVoucher, true},
        {u"60"_s, {}, customer, account, true},
        {u"61"_s, {}, customer, collectionBankVoucher, true},
        {u"62"_s, {}, {K::Module, u"64"_s, u"84"_s, OwnCodes::Line}, account, true},
        {u"64"_s, true, itemBank, account, true},
        {u"64"_s, false, empty, account, true},
        {u"65"_s, true, bankVoucher, itemBank, false},
        {u"65"_s, false, empty, account, false},
        {u"69"_s, {}, cash, {K::Module, {}, u"80"_s, OwnCodes::Line}, false, true},
    };
    return states;
}

const PortfolioPostingState *portfolioPostingState(const QString &islemtur, bool ownItem, bool note)
{
    for (const PortfolioPostingState &s : portfolioPostingStates())
        if (s.ISLEMTUR == islemtur && (!s.ownItem || *s.ownItem == ownItem) && (note || !s.notesOnly))
            return &s;
    return nullptr;
}

void mhCekEnt(core::Session &session, int, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly, PostingLog &log)
{
    postPortfolio(Cheques, session, list, rows, assembly, log);
}

void mhSenEnt(core::Session &session, int, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly, PostingLog &log)
{
    postPortfolio(Notes, session, list, rows, assembly, log);
}

} // namespace vexa::ledger

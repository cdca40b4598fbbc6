// The chart of accounts' and the cost centres' cards offscreen, on both
// backends: a save keeps the trees' parent rules, a code that voucher lines,
// sub-codes or another table's column name can be neither deleted nor
// renamed, and a deletion writes its event-log row in its own transaction.
#include "ledger/chart/tfmhhesplan.h"
#include "ledger/chart/tfmhmasrafmerkezi.h"
#include "ledger/ledgermodule.h"
#include "accounts/accountsmodule.h"
#include "stock/stockmodule.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QThread>

#include <functional>
#include <future>
#include <map>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::CodeTreeCard;
using ledger::TfMhHesPlan;
using ledger::TfmhMasrafMerkezi;

namespace {

// Tells the helpers which of the two cards to drive; key() gives the code column that goes with
// it.
enum class Card { Chart, CostCentres };

// Drives both cards through their own button handlers. save(), rename() and remove() each open a
// card, act on it inside finish() and return whether the act went through, so that a test only has
// to compare messages and stored rows.
class ChartCards : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        ledger::LedgerModule().registerInto(session().registry());
        accounts::AccountsModule().registerInto(session().registry());
        stock::StockModule().registerInto(session().registry());
        grant(u"M_MUH_HPLAN"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        grant(u"M_MUH_MASMER"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // Most accounts serve one rule: 100 is posted, 120 has a sub-account, and 102, 108, 153,
        // 600, 689, 190 and 191 are each named by another table below. 770 stays free to be
        // deleted. USTHESAPKODU is not given, so only its code ties 120.01 to 120.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF) VALUES ('100', 'KASA', 'E'), "
                  "('102', 'BANKALAR', 'E'), ('108', 'DİĞER HAZIR DEĞERLER', 'E'), "
                  "('120', 'ALICILAR', 'E'), ('120.01', 'YURTİÇİ', 'E'), ('153', 'TİCARİ MALLAR', 'E'), "
                  "('600', 'YURTİÇİ SATIŞLAR', 'E'), ('689', 'DİĞER OLAĞANDIŞI GİDERLER', 'E'), "
                  "('770', 'GENEL YÖNETİM', 'E'), ('190', 'DEVREDEN KDV', 'E'), ('191', 'İNDİRİLECEK KDV', 'E')"_s);
        // M1 gets a voucher line, M2 has a child, and M3 is free to take one.
        db().exec(u"INSERT INTO MHMASRAF (MASMERKOD, MASMERADI, AKTIF) VALUES ('M1', 'Üretim', 'E'), "
                  "('M2', 'Satış', 'E'), ('M2.01', 'Bölge', 'E'), ('M3', 'Yönetim', 'E')"_s);
        // One line posts both the account 100 and the cost centre M1.
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, HESAPKODU, MASMERKOD) VALUES (1, 1, '100', 'M1')"_s);
        // The card's own code 120.09 is not the account it uses; the link that protects 600 is
        // MUHKODU.
        db().exec(u"INSERT INTO KART (KODU, FIRMA, MUHKODU) VALUES ('120.09', 'Alıcı', '600')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, MUHKODUA) VALUES ('VIDA', 'Vida', '153')"_s);
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, MUHKODU53) VALUES ('B1', 'Banka', '102')"_s);
        db().exec(u"INSERT INTO KASAM (KASAKOD, KASAADI, MUHKODU) VALUES ('K2', 'Şube kasası', '108')"_s);
        // The one special code row that exists. Y1 is accepted for the cost centre's codes in a
        // later test, while YOK has no row and is refused.
        db().exec(u"INSERT INTO OKOD (FALAN, OKOD) VALUES ('YETKIKODU', 'Y1')"_s);
        // AKTIF is 'H', so this link is switched off, and it must protect 689 all the same.
        db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU) VALUES (1, '30', 'H', '689')"_s);
        // A statement template's row over 190 to 191.
        db().exec(u"INSERT INTO MHMALIH (REFNO, FISNO, HESAPKODU1, HESAPKODU2) VALUES (1, 1, '190', '191')"_s);
    }

    void TearDown() override
    {
        // Both cards were opened on the session, so they are deleted before the base class tears
        // down.
        vexa::testing::deleteWindows<TfMhHesPlan, TfmhMasrafMerkezi>();
        SessionTest::TearDown();
    }

    CodeTreeCard *open(Card card, const ledger::CodeTreeCardOpening &opening = {})
    {
        // The two branches need a common type: with the first cast to the shared base class, the
        // second can convert to it.
        CodeTreeCard *form = card == Card::Chart ? static_cast<CodeTreeCard *>(ledger::mhHesPlanAc(session(), opening))
                                                 : ledger::mhMasrafMerkeziAc(session(), opening);
        EXPECT_TRUE(form);
        return form;
    }

    static QString key(Card card) { return card == Card::Chart ? u"HESAPKODU"_s : u"MASMERKOD"_s; }

    /// The card on the record of `code`, on its entry page.
    CodeTreeCard *openOn(Card card, const QString &code)
    {
        return open(card, {.csorgu = platform::SqlCondition::equals(key(card), code), .cActivePage = u"1"_s});
    }

    /// Runs `act` on `form`, then leaves the record and closes the card, so
    /// that no lock stays behind.
    bool finish(CodeTreeCard *form, const std::function<void()> &act)
    {
        // The result is kept before the card closes, because closing may ask a question of its own
        // and must not affect what is reported.
        const bool done = run(act);
        // A refused record is left unsaved: "Hayır" to the closing's question.
        if (form->dSet.isActive() && form->dSet.state() != platform::Dataset::State::Browse)
            messages.answer(7);
        form->close();
        return done;
    }

    bool save(Card card, const std::map<QString, QString> &fields)
    {
        CodeTreeCard *form = open(card);
        return finish(form, [&] {
            form->btnyeniClick();
            // The map hands out its columns in alphabetical order, not in the order the test wrote
            // them: HESAPADI is set before HESAPKODU.
            for (const auto &[column, value] : fields)
                form->dSet.fieldByName(column).setText(value);
            form->btnpostClick();
        });
    }

    /// The entry page opens on the record editing it.
    bool rename(Card card, const QString &code, const QString &newCode)
    {
        CodeTreeCard *form = openOn(card, code);
        return finish(form, [&] {
            // A rename is an ordinary edit of the key column followed by a save, so the rules
            // under test have to notice that the code changed.
            form->dSet.fieldByName(key(card)).setText(newCode);
            form->btnpostClick();
        });
    }

    bool remove(Card card, const QString &code)
    {
        CodeTreeCard *form = openOn(card, code);
        // Set before the click, because the deletion asks its question while the click is still
        // being handled.
        messages.answer(6);
        return finish(form, [&] { form->btniptalClick(); });
    }

    // A snapshot of the accounts, the cost centres and the event log. Two equal snapshots show
    // that a refused act neither changed these columns nor left a log row.
    QStringList stored()
    {
        return rows(u"SELECT HESAPKODU, HESAPADI, USTHESAPKODU FROM MHHESAPPLAN ORDER BY HESAPKODU"_s)
               + rows(u"SELECT MASMERKOD, MASMERADI FROM MHMASRAF ORDER BY MASMERKOD"_s)
               + rows(u"SELECT DOSYA, XWHERE FROM LOGBILGI"_s);
    }
};

// Renaming a used code is held to the rules for deleting it and refused in the same words, even
// though the text speaks of deleting ("silinemez").
TEST_P(ChartCards, EachRuleRefusesWithItsMessageAndChangesNothing)
{
    const struct
    {
        const char *what;
        // Returns whether the act went through; each case expects false.
        std::function<bool()> act;
        QString refusal;
    } cases[] = {
        {"an account under a posted parent", [&] { return save(Card::Chart, {{u"HESAPKODU"_s, u"100.01"_s}}); },
         u"Üst hesap kodu olarak hareketi var"_s},
        {"an account before its parent", [&] { return save(Card::Chart, {{u"HESAPKODU"_s, u"120.02.001"_s}}); },
         u"Önce üst hesabı oluşturunuz."_s},
        {"a posted account deleted", [&] { return remove(Card::Chart, u"100"_s); }, u"Hareket görmüş hesaplar silinemez!"_s},
        {"an account with a sub-account deleted", [&] { return remove(Card::Chart, u"120"_s); },
         u"Alt Hesabı olan hesaplar silinemez!"_s},
        {"an account card's account deleted", [&] { return remove(Card::Chart, u"600"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nCARI KART"_s},
        {"a stock card's account deleted", [&] { return remove(Card::Chart, u"153"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nSTOK"_s},
        {"a bank account's cheque account deleted", [&] { return remove(Card::Chart, u"102"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nBANKA"_s},
        {"a cash desk's account deleted", [&] { return remove(Card::Chart, u"108"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nKASA"_s},
        {"a link code's account deleted, the link not in use", [&] { return remove(Card::Chart, u"689"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nENTEGRASYON BİLGİLERİ"_s},
        {"a statement template's first account deleted", [&] { return remove(Card::Chart, u"190"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nMALİ TABLOLAR"_s},
        {"a statement template's last account deleted", [&] { return remove(Card::Chart, u"191"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nMALİ TABLOLAR"_s},
        {"a posted account renamed", [&] { return rename(Card::Chart, u"100"_s, u"101"_s); },
         u"Hareket görmüş hesaplar silinemez!"_s},
        {"an account with a sub-account renamed", [&] { return rename(Card::Chart, u"120"_s, u"121"_s); },
         u"Alt Hesabı olan hesaplar silinemez!"_s},
        {"a linked account renamed", [&] { return rename(Card::Chart, u"600"_s, u"601"_s); },
         u"Hesap kodu kullanılmaktadır.\r\nCARI KART"_s},
        {"a cost centre under a posted parent", [&] { return save(Card::CostCentres, {{u"MASMERKOD"_s, u"M1.01"_s}}); },
         u"Üst Masraf kodu olarak hareketi var"_s},
        {"a cost centre before its parent", [&] { return save(Card::CostCentres, {{u"MASMERKOD"_s, u"M4.01"_s}}); },
         u"Önce üst masrafı oluşturunuz."_s},
        {"an unknown special code",
         [&] { return save(Card::CostCentres, {{u"MASMERKOD"_s, u"M4"_s}, {u"MASMEROK1"_s, u"YOK"_s}}); },
         u"Özel Kod Bulunamadı"_s},
        {"an unknown authorisation code",
         [&] { return save(Card::CostCentres, {{u"MASMERKOD"_s, u"M4"_s}, {u"YETKIKODU"_s, u"YOK"_s}}); },
         u"Yetki Kodu Bulunamadı"_s},
        {"a posted cost centre deleted", [&] { return remove(Card::CostCentres, u"M1"_s); },
         u"Hareket görmüş masraflar silinemez!"_s},
        {"a cost centre with a child deleted", [&] { return remove(Card::CostCentres, u"M2"_s); },
         u"Alt masrafı olan masrafler silinemez!"_s},
        {"a cost centre with a child renamed", [&] { return rename(Card::CostCentres, u"M2"_s, u"M9"_s); },
         u"Alt masrafı olan masrafler silinemez!"_s},
    };
    // Taken once for all cases. They share the same rows, so an act that got through by mistake
    // would also disturb the cases after it.
    const QStringList before = stored();
    for (const auto &c : cases) {
        messages.clear();
        EXPECT_FALSE(c.act()) << c.what;
        // Other messages may come up along the way, such as the question before a deletion, so the
        // refusal only has to be among those shown.
        const QStringList shown = messages.takeTexts();
        EXPECT_TRUE(shown.contains(c.refusal)) << c.what << ": " << qPrintable(shown.join(u" | "_s));
        EXPECT_EQ(stored(), before) << c.what;
        // A refused act must also give back its record lock, or the record would stay locked after
        // the card was closed.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0) << c.what;
        // Each case opens a card of its own, so it is dropped here before the next one starts.
        vexa::testing::deleteWindows<TfMhHesPlan, TfmhMasrafMerkezi>();
    }
}

// A voucher line saved by another workstation while the deletion was
// asked: the deletion waits for the chart's lock and finds the line.
TEST_P(ChartCards, ALineSavedMeanwhileKeepsItsAccountFromDeletion)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's one writer serialises the writes by itself";
    // Tells the main thread that the line is written but not yet committed, which is the moment
    // the deletion has to start.
    std::promise<void> written;
    // The settings are copied on this thread before the other one starts. `written` is taken by
    // reference and outlives its use, because other.get() below waits for the thread.
    auto other = std::async(std::launch::async, [settings = firm().settings(), &written] {
        platform::Database db;
        db.open(settings);
        platform::Transaction tx(db);
        // Taken before the line is written and held until the commit, so a deletion that asks for
        // the same lock cannot check the lines in between.
        ledger::lockCodeTree(db, ledger::CodeTree::accounts());
        db.exec(u"INSERT INTO MHFISH (REFNO, FISNO, HESAPKODU) VALUES (2, 2, '770')"_s);
        written.set_value();
        // Keeps the transaction open long enough for the deletion to run into the lock. With an
        // immediate commit the line could already be visible, and the test would pass without any
        // waiting.
        QThread::msleep(400);
        tx.commit();
    });
    written.get_future().wait();
    // The return value is not used; the message and the row counts below show that the deletion
    // was refused.
    remove(Card::Chart, u"770"_s);
    // Joins the thread and passes on an exception thrown in it, so a failed insert cannot go
    // unnoticed.
    other.get();
    EXPECT_TRUE(messages.takeTexts().contains(u"Hareket görmüş hesaplar silinemez!"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHHESAPPLAN WHERE HESAPKODU = '770'"_s), 1);
    // The log row belongs to the deletion's transaction, so a refused deletion must leave none.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LOGBILGI"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
}

// What passes the rules: a main code, a code under a parent without lines,
// known codes on a cost centre, a free code deleted with its event-log row.
TEST_P(ChartCards, SavesAndDeletesThatKeepTheRulesGoThrough)
{
    // Asserted, not just expected, because the later steps need this record: 780 is renamed at the
    // end.
    ASSERT_TRUE(save(Card::Chart, {{u"HESAPKODU"_s, u"780"_s}, {u"HESAPADI"_s, u"FİNANSMAN"_s}})) << qPrintable(messages.lastText());
    // The parent 120.01 exists and has no lines, unlike the missing 120.02 that gets 120.02.001
    // refused in the rules test.
    ASSERT_TRUE(save(Card::Chart, {{u"HESAPKODU"_s, u"120.01.001"_s}})) << qPrintable(messages.lastText());
    // The parent is the code up to its last dot, 120.01 for 120.01.001, and empty for the main
    // code 780. The test set none of the last three columns, so E, 2 and 99 are the values the
    // card fills in.
    EXPECT_EQ(rows(u"SELECT HESAPKODU, USTHESAPKODU, AKTIF, HESAPTURU, HESAPTIPI FROM MHHESAPPLAN "
                   "WHERE HESAPKODU IN ('780', '120.01.001') ORDER BY HESAPKODU"_s),
              (QStringList{u"120.01.001|120.01|E|2|99"_s, u"780||E|2|99"_s}));
    // M3 has no lines, so it may become a parent. Y1 is known and passes in both code columns.
    ASSERT_TRUE(save(Card::CostCentres, {{u"MASMERKOD"_s, u"M3.01"_s}, {u"MASMERADI"_s, u"Hat"_s}, {u"YETKIKODU"_s, u"Y1"_s}, {u"MASMEROK1"_s, u"Y1"_s}}))
        << qPrintable(messages.lastText());
    // No voucher line names 770 in this test, so the deletion that was refused above goes through
    // here.
    ASSERT_TRUE(remove(Card::Chart, u"770"_s)) << qPrintable(messages.lastText());
    ASSERT_TRUE(remove(Card::CostCentres, u"M3.01"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHHESAPPLAN WHERE HESAPKODU = '770'"_s), 0);
    // One row for each deletion, in the order they were made. XWHERE holds the condition that
    // picks the deleted record and BILGI its code and name, with the same labels for a cost centre
    // as for an account.
    EXPECT_EQ(rows(u"SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI ORDER BY LOGID"_s),
              (QStringList{u"MHHESAPPLAN|D|HESAPKODU='770'|Hesap Kod: 770,Hesap Adı: GENEL YÖNETİM"_s,
                           u"MHMASRAF|D|MASMERKOD='M3.01'|Hesap Kod: M3.01,Hesap Adı: Hat"_s}));

    // A free main account renamed keeps its name under the new code.
    ASSERT_TRUE(rename(Card::Chart, u"780"_s, u"781"_s)) << qPrintable(messages.lastText());
    // The query asks for both codes, so a single row proves that the old code is gone and no copy
    // was made.
    EXPECT_EQ(rows(u"SELECT HESAPKODU, HESAPADI FROM MHHESAPPLAN WHERE HESAPKODU IN ('780', '781')"_s),
              QStringList{u"781|FİNANSMAN"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
}

// The lookup's "Yeni Kayıt?" opens the card on a new record of the code;
// the record the entry page edits holds its lock until the edit ends.
TEST_P(ChartCards, ADefaultCodeOpensANewRecordAndAnEditHoldsTheLock)
{
    // 190 is already in the chart, yet the default code opens a new record and not the stored one.
    // Nothing is saved here, so the two never meet.
    CodeTreeCard *form = open(Card::Chart, {.FDefDeger = u"190"_s});
    EXPECT_EQ(form->dSet.state(), platform::Dataset::State::Insert);
    EXPECT_EQ(form->dSet.fieldByName(u"HESAPKODU"_s).asString(), u"190"_s);
    EXPECT_EQ(form->dSet.fieldByName(u"AKTIF"_s).asString(), u"E"_s);
    // The new record is dropped with its window, without going through close() and its question.
    vexa::testing::deleteWindows<TfMhHesPlan>();

    form = openOn(Card::Chart, u"770"_s);
    EXPECT_EQ(form->dSet.state(), platform::Dataset::State::Edit);
    // Opening the entry page has already put the record into edit, so its lock row exists before
    // anything is changed.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'MHHESAPPLAN'"_s), 1);
    vexa::testing::saveScreenshot(*form, u"chartcard"_s);
    // Cancelling ends the edit without saving, and that alone must release the lock while the card
    // is still open.
    ASSERT_TRUE(run([&] { form->btncancelClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0);
}

VEXA_INSTANTIATE_BACKENDS(ChartCards);

} // namespace

// The link codes' windows offscreen, on both backends: the modules menu
// with its groups opens the link codes of the chosen module, which list
// that module's rows only, and a save is refused by the first check a row
// fails, with its message, storing nothing.
#include "accounts/accountsmodule.h"
#include "ledger/ledgermodule.h"
#include "ledger/posting/tfmhbaglantikodlari.h"
#include "ledger/posting/tfmhentegrebaglantikodlari.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "stock/stockmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QTableWidget>

#include <map>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::Tfmhbaglantikodlari;
using ledger::TfmhEntegreBaglantiKodlari;

namespace {

// Saves link codes through their real form and compares the messages, the fields and the stored
// rows. save() carries most of the work: it opens the form for a module, fills a new row, posts
// it, notes which codes are left, and closes the form so that the next call starts afresh. SetUp
// supplies one good card of each kind the checks look up, plus parent accounts and cost centres
// that must be refused. The last test comes from the other side and reaches the same form through
// the modules menu.
class LinkCodeForms : public vexa::testing::SessionTest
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
        grant(u"M_MUH_ENTEGRE"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // 120 has an account below it and so cannot be used as a link's account; 120.01 and 391
        // have none and can. The cost centres M1 and M1.01 below follow the same pattern.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF) VALUES ('120', 'ALICILAR', 'E'), "
                  "('120.01', 'YURTİÇİ', 'E'), ('391', 'HESAPLANAN KDV', 'E')"_s);
        db().exec(u"INSERT INTO MHMASRAF (MASMERKOD, MASMERADI, AKTIF) VALUES ('M1', 'Satış', 'E'), ('M1.01', 'Bölge', 'E')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Alıcı')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('S1', 'Vida')"_s);
        db().exec(u"INSERT INTO BANKA (BKODU, BADI) VALUES ('BK1', 'Banka')"_s);
        // The two group codes lie in different lists, so that each can also serve as a wrong code
        // for the other list's field.
        db().exec(u"INSERT INTO OKOD (FALAN, OKOD) VALUES ('CKARTGRUP', 'A'), ('SGRUP', 'G1')"_s);
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfmhbaglantikodlari, TfmhEntegreBaglantiKodlari>();
        SessionTest::TearDown();
    }

    /// Saves a new row of `module` with `fields`; false when refused.
    bool save(const QString &module, const std::map<QString, QString> &fields)
    {
        Tfmhbaglantikodlari *form = ledger::mhBaglantiKodlariAc(session(), {.cbaglantikodu = module});
        EXPECT_TRUE(form);
        // run() tells whether the steps inside it were carried through. The fields are set in the
        // map's sorted order of column names, not in the order a test writes them.
        const bool saved = run([&] {
            form->btnyeniClick();
            for (const auto &[column, value] : fields)
                form->dSet.fieldByName(column).setText(value);
            form->btnpostClick();
        });
        // Read before the form is closed, while the row is still there. A refused account or cost
        // centre code has been emptied by now: 120 with M1.01 leaves "|M1.01".
        m_cleared = form->dSet.fieldByName(u"HESAPKODU"_s).asString() + u'|' + form->dSet.fieldByName(u"MASMERKOD"_s).asString();
        // A refused row is still being inserted, and closing the form then asks about it. The
        // answer has to be ready beforehand, because the question comes up inside close().
        if (form->dSet.isActive() && form->dSet.state() != platform::Dataset::State::Browse)
            messages.answer(7);
        form->close();
        vexa::testing::deleteWindows<Tfmhbaglantikodlari>();
        return saved;
    }

    // What the last save() left in the form, as account code, a bar and cost centre code.
    QString m_cleared;
};

TEST_P(LinkCodeForms, EachCheckRefusesWithItsMessageAndStoresNothing)
{
    // Each row is good up to the check it is meant to fail, so the message shows which check
    // refused it. The fourth case, for example, has the leaf account 391, which passes, and a bank
    // code without a card. `left` shows the other half of the rule: a parent account or cost
    // centre is cleared, while an unknown bank, card or group leaves 391 in place.
    const struct
    {
        const char *module;
        std::map<QString, QString> fields;
        QString refusal;
        QString left;
    } cases[] = {
        {"30", {}, u"Alt seviye hesap kodu giriniz"_s, u"|"_s},
        {"30", {{u"HESAPKODU"_s, u"120"_s}, {u"MASMERKOD"_s, u"M1.01"_s}}, u"Alt seviye hesap kodu giriniz"_s, u"|M1.01"_s},
        {"30", {{u"HESAPKODU"_s, u"120.01"_s}, {u"MASMERKOD"_s, u"M1"_s}}, u"Alt seviye masraf kodu giriniz"_s, u"120.01|"_s},
        {"52", {{u"HESAPKODU"_s, u"391"_s}, {u"BKODU"_s, u"YOK"_s}}, u"Banka Kodu Bulunamadı"_s, u"391|"_s},
        {"80", {{u"HESAPKODU"_s, u"391"_s}, {u"BKODU"_s, u"BK1"_s}, {u"BKODU2"_s, u"YOK"_s}}, u"Banka Kodu Bulunamadı"_s,
         u"391|"_s},
        {"30", {{u"HESAPKODU"_s, u"391"_s}, {u"KODU"_s, u"YOK"_s}}, u"Başlangıç Kodu Bulunamadı"_s, u"391|"_s},
        {"30", {{u"HESAPKODU"_s, u"391"_s}, {u"KODU"_s, u"C1"_s}, {u"KODU2"_s, u"YOK"_s}}, u"Bitiş Kodu Bulunamadı"_s, u"391|"_s},
        // A code of another list is no account group.
        {"30", {{u"HESAPKODU"_s, u"391"_s}, {u"GRKOD"_s, u"G1"_s}}, u"Grup Kodu Bulunamadı"_s, u"391|"_s},
        {"03", {{u"HESAPKODU"_s, u"391"_s}, {u"STOKKOD"_s, u"YOK"_s}}, u"Başlangıç Kodu Bulunamadı"_s, u"391|"_s},
        {"01", {{u"HESAPKODU"_s, u"391"_s}, {u"STOKKOD"_s, u"S1"_s}, {u"STOKKOD2"_s, u"YOK"_s}}, u"Bitiş Kodu Bulunamadı"_s,
         u"391|"_s},
        {"04", {{u"HESAPKODU"_s, u"391"_s}, {u"SGRUP1"_s, u"A"_s}}, u"Grup Kodu Bulunamadı"_s, u"391|"_s},
    };
    for (const auto &c : cases) {
        // Drops what the case before left behind, so that the first text taken below is this
        // case's refusal.
        messages.clear();
        EXPECT_FALSE(save(QString::fromLatin1(c.module), c.fields)) << c.module << " " << qPrintable(c.refusal);
        // The refusal, then the closing's question on the row left unsaved.
        EXPECT_EQ(messages.takeTexts().value(0), c.refusal) << c.module;
        EXPECT_EQ(m_cleared, c.left) << c.module << " " << qPrintable(c.refusal);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHENTEGRE"_s), 0) << c.module;
        // A refusal must leave no row in YKILIT either, though the form had begun a new record.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM YKILIT"_s), 0) << c.module;
    }
}

TEST_P(LinkCodeForms, RowsThatKeepTheChecksAreSavedActiveInTheirModule)
{
    // Fills every field that the checks for module 30 look at. KODU and KODU2 are both C1, so a
    // range of a single card is accepted.
    ASSERT_TRUE(save(u"30"_s, {{u"HESAPKODU"_s, u"120.01"_s},
                               {u"MASMERKOD"_s, u"M1.01"_s},
                               {u"KODU"_s, u"C1"_s},
                               {u"KODU2"_s, u"C1"_s},
                               {u"GRKOD"_s, u"A"_s}}))
        << qPrintable(messages.lastText());
    ASSERT_TRUE(save(u"02"_s, {{u"HESAPKODU"_s, u"391"_s}, {u"STOKKOD"_s, u"S1"_s}, {u"SGRUP1"_s, u"G1"_s}}))
        << qPrintable(messages.lastText());
    // A VAT module names no codes, so none is checked.
    ASSERT_TRUE(save(u"71"_s, {{u"HESAPKODU"_s, u"391"_s}, {u"KDVORAN"_s, u"18"_s}, {u"STOKKOD"_s, u"YOK"_s}}))
        << qPrintable(messages.lastText());
    // REFNO order equals the order of saving, so each new row was given a higher key than the one
    // before. No test field names AKTIF or MODULKODU: the form supplies both, the latter from the
    // module it was opened for.
    EXPECT_EQ(rows(u"SELECT MODULKODU, AKTIF, HESAPKODU FROM MHENTEGRE ORDER BY REFNO"_s),
              (QStringList{u"30|E|120.01"_s, u"02|E|391"_s, u"71|E|391"_s}));
    EXPECT_EQ(count(u"SELECT KDVORAN FROM MHENTEGRE WHERE MODULKODU = '71'"_s), 18);
    // Counting distinct positive keys catches both a key left unset and one given twice.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT REFNO) FROM MHENTEGRE WHERE REFNO > 0"_s), 3);
}

TEST_P(LinkCodeForms, TheModulesMenuOpensTheLinkCodesOfTheChosenModule)
{
    // Two rows of module 71, one of them inactive, and one of module 70 that must not show up in
    // 71's list.
    db().exec(u"INSERT INTO MHENTEGRE (REFNO, MODULKODU, AKTIF, HESAPKODU, KDVORAN) VALUES "
              "(1, '71', 'E', '391', 18), (2, '70', 'E', '191', 18), (3, '71', 'H', '391', 8)"_s);
    TfmhEntegreBaglantiKodlari *menu = ledger::mhEntegreBaglantiKodlariAc(session());
    // Joins each row's caption to its module code. A separator row has neither and becomes a bare
    // "=", and the position in this list is also the row number in the grid.
    QStringList captions;
    for (int row = 0; row < menu->sg1->rowCount(); ++row)
        captions << menu->sg1->item(row, 0)->text().trimmed() + u'=' + menu->moduleOf(row);
    EXPECT_EQ(captions.size(), 26);
    EXPECT_EQ(captions.mid(0, 3), (QStringList{u"Cari Bağlantı Kodları=30"_s, u"="_s, u"Banka Bağlantı Kodları=50"_s}));
    EXPECT_EQ(captions.mid(12, 2), (QStringList{u"="_s, u"Kdv Alım Bağlantı Kodları=70"_s}));
    EXPECT_EQ(captions.last(), u"Karşılıksız Senet Bağlantı Kodları=84"_s);
    EXPECT_TRUE(menu->sg1->isColumnHidden(1));
    vexa::testing::saveScreenshot(*menu, u"linkcodes-modules"_s);

    // A blank row opens nothing.
    menu->sg1->setCurrentCell(1, 0);
    menu->sg1DblClick();
    EXPECT_TRUE(vexa::testing::windowsOf<Tfmhbaglantikodlari>().isEmpty());

    // The row is found by its text, so this step does not depend on where the entry stands in the
    // menu.
    menu->sg1->setCurrentCell(int(captions.indexOf(u"Kdv Satış Bağlantı Kodları=71"_s)), 0);
    menu->ToolButton1Click();
    const QList<Tfmhbaglantikodlari *> opened = vexa::testing::windowsOf<Tfmhbaglantikodlari>();
    ASSERT_EQ(opened.size(), 1);
    Tfmhbaglantikodlari *form = opened.first();
    // The title repeats the menu caption without its indent, and cbaglantikodu carries the module
    // code that limits the rows.
    EXPECT_EQ(form->windowTitle(), u"Kdv Satış Bağlantı Kodları"_s);
    EXPECT_EQ(form->objkod, u"1259"_s);
    EXPECT_EQ(form->cbaglantikodu, u"71"_s);
    // The module's rows, the inactive one too.
    EXPECT_EQ(form->qry().recordCount(), 2);
    vexa::testing::saveScreenshot(*form, u"linkcodes-vat"_s);
}

} // namespace

// Gives the suite its backends; it stands outside the unnamed namespace that holds the fixture.
VEXA_INSTANTIATE_BACKENDS(LinkCodeForms);

/*
 * Runs the contact code lookup against a KART table holding two accounts with one contact each,
 * and compares the result, the messages told and the card opened. SetUp creates the table and an
 * in-memory account record standing on C1; check hands that record, the lookup condition and the
 * form to YetkiliKodKontrol. The answer to a question is queued before the call, because the
 * lookup asks while it runs. A registered opener stores what it was asked for in `opened`, where
 * the tests read it afterwards.
 */
#include "accounts/card/contactcode.h"

#include "core/dictionary/definitionforms.h"
#include "core/registry/registry.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace vexa::accounts;
using namespace vexa::core;
using vexa::platform::FieldType;
using vexa::platform::MemoryDataset;

namespace {

/// Contact persons are KART rows of kind "Y" under their account.
class ContactCode : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it touches a database.
        if (IsSkipped())
            return;
        createTable(QStringLiteral("KART"), QStringLiteral("KODU V 20 key, USTKODU V 20, CKP V 1"));
        db().exec(QStringLiteral("INSERT INTO KART (KODU, USTKODU, CKP) VALUES "
                                 "('C1', NULL, 'K'), ('C2', NULL, 'K'), ('K1', 'C1', 'Y'), ('K2', 'C2', 'Y')"));
        record.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        record.open();
        record.append();
        record.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C1"));
        record.post();
    }

    ContactCodeCheck check(const QString &code, const QString &table = QStringLiteral("KARTYETKILI"))
    {
        // The condition's :KODU has the name of the record's field, so the account the record
        // stands on decides which contacts count.
        return YetkiliKodKontrol(session(), {QString(), table, QStringLiteral("USTKODU=:KODU AND CKP='Y'")}, &record, code,
                                 &form);
    }

    struct Opened
    {
        QStringList defaultValues;
        QObject *sender;
    };

    /// The accounts module's contact card, which records how it was opened.
    void registerContactCard()
    {
        // The opener captures the fixture, so it may run only while the test lives.
        session().registry().part<DefinitionForms>().registerOpener(
            QStringLiteral("KARTYETKILI"),
            [this](const DefinitionFormRequest &request) { opened << Opened{request.defaultValues, request.sender}; });
    }

    MemoryDataset record;
    QObject form;
    QList<Opened> opened;
    const QString question = QStringLiteral("K2\r\n\r\nKod bulunamadı. Yeni Kayıt?");
};

TEST_P(ContactCode, AContactOfAnotherAccountIsMissingAndOffersANewCard)
{
    EXPECT_EQ(check(QStringLiteral("K1")), ContactCodeCheck::Exists);
    EXPECT_TRUE(messages.shown().isEmpty());

    messages.answer(mesajSonucu::Hayir);
    // K2 is stored, but under C2; with the record on C1 the condition finds no row, so the
    // question comes up. Answering no keeps the typed code.
    EXPECT_EQ(check(QStringLiteral("K2")), ContactCodeCheck::Kept);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).text, question);
    EXPECT_EQ(messages.shown().at(0).caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(messages.shown().at(0).kind, int(MesajTipi::EvetHayir));
    messages.clear();

    // Until the accounts module brings its contact card.
    messages.answer(mesajSonucu::Evet);
    // The result is Opened even with no opener registered; the second message is what tells the
    // two situations apart.
    EXPECT_EQ(check(QStringLiteral("K2")), ContactCodeCheck::Opened);
    EXPECT_EQ(messages.takeTexts(), (QStringList{question, QStringLiteral("Bu bölüm henüz kullanılamıyor")}));

    registerContactCard();
    messages.answer(mesajSonucu::Evet);
    EXPECT_EQ(check(QStringLiteral("K2")), ContactCodeCheck::Opened);
    EXPECT_EQ(messages.takeTexts(), QStringList{question});
    ASSERT_EQ(opened.size(), 1);
    // The new card is given the typed code first and the account's code second.
    EXPECT_EQ(opened.at(0).defaultValues, (QStringList{"K2", "C1"}));
    EXPECT_EQ(opened.at(0).sender, &form);
}

TEST_P(ContactCode, WithoutAnAccountNoCardOpens)
{
    registerContactCard();
    record.edit();
    record.fieldByName(QStringLiteral("KODU")).setValue(QString());
    record.post();
    messages.answer(mesajSonucu::Evet);
    EXPECT_EQ(check(QStringLiteral("K2")), ContactCodeCheck::NoAccount);
    // The question comes first; the empty account code is told after the yes, so both texts appear
    // in this order.
    EXPECT_EQ(messages.takeTexts(), (QStringList{question, QStringLiteral("Kişi kodu girilmemiş")}));
    EXPECT_TRUE(opened.isEmpty());

    // No lookup table or no code: nothing is read.
    db().exec(QStringLiteral("DROP TABLE KART"));
    // With KART dropped, a read of it would fail, so Unchecked without a message shows that the
    // lookup returned earlier. A table name of blanks counts as none.
    EXPECT_EQ(check(QStringLiteral("K2"), QStringLiteral(" ")), ContactCodeCheck::Unchecked);
    EXPECT_EQ(check(QString()), ContactCodeCheck::Unchecked);
    EXPECT_TRUE(messages.shown().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(ContactCode);

} // namespace

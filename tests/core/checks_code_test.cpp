#include "core/checks/codechecks.h"
#include "stock/checks/floorprice.h"

#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <functional>

using namespace vexa::core;

namespace {

class CodeChecks : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<Formats>().DovKod1 = QStringLiteral("TL");
    }
};

TEST_P(CodeChecks, ExistenceAndLevelChecksRefuseWithTheirMessage)
{
    createTable(QStringLiteral("TEKPROJE"), QStringLiteral("PRJNO F 0, KODU V 20"));
    createTable(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD V 20, USTMASKOD V 20"));
    createTable(QStringLiteral("MHHESAPPLANVIEW"), QStringLiteral("HESAPKODU V 20, ALT V 1"));
    createTable(QStringLiteral("BANKA"), QStringLiteral("BKODU V 20, DOVKOD V 5"));
    db().exec(QStringLiteral("INSERT INTO TEKPROJE (PRJNO, KODU) VALUES (12, 'C1')"));
    db().exec(QStringLiteral("INSERT INTO KASAMASRAF (MASKOD, USTMASKOD) VALUES ('M1', NULL), ('M11', 'M1')"));
    db().exec(QStringLiteral("INSERT INTO MHHESAPPLANVIEW (HESAPKODU, ALT) VALUES ('120', ''), ('120.01', 'X')"));
    db().exec(QStringLiteral("INSERT INTO BANKA (BKODU, DOVKOD) VALUES ('B1', 'TL'), ('B2', 'USD')"));

    const QString project = QStringLiteral("Proje no bulunamadı");
    const QString expense = QStringLiteral("Alt seviye masraf kodu giriniz");
    const QString bank = QStringLiteral("Banka kartı para birimi farklı");
    Session &s = session();
    const struct
    {
        const char *name;
        std::function<bool()> check;
        bool result;
        QString shown;
    } cases[] = {
        {"project 12", [&] { return ProjeNoKontrol(s, 12); }, true, {}},
        {"no project", [&] { return ProjeNoKontrol(s, 0); }, true, {}},
        {"project 13", [&] { return ProjeNoKontrol(s, 13); }, false, project},
        {"lowest expense", [&] { return MasrafKoduKontrol(s, QStringLiteral("M11")); }, true, {}},
        {"unknown expense", [&] { return MasrafKoduKontrol(s, QStringLiteral("M9")); }, true, {}},
        {"expense with sub-codes", [&] { return MasrafKoduKontrol(s, QStringLiteral("M1")); }, false, expense},
        {"no expense", [&] { return MasrafKoduKontrol(s, QString()); }, true, {}},
        {"lowest account", [&] { return HesapKoduKontrol(s, QStringLiteral("120.01"), Notify::Show); }, true, {}},
        {"header account", [&] { return HesapKoduKontrol(s, QStringLiteral("120"), Notify::Show); }, false,
         QStringLiteral("Alt seviye hesap kodu giriniz\r\n120")},
        {"header account, silent", [&] { return HesapKoduKontrol(s, QStringLiteral("120"), Notify::Silent); }, false, {}},
        {"unknown account", [&] { return HesapKoduKontrol(s, QStringLiteral("999"), Notify::Show); }, false,
         QStringLiteral("Alt seviye hesap kodu giriniz\r\n999")},
        {"no account", [&] { return HesapKoduKontrol(s, QStringLiteral(" "), Notify::Show); }, true, {}},
        {"bank in its currency", [&] { return BankaDovizKontrol(s, QStringLiteral("B2"), QStringLiteral("USD")); }, true, {}},
        {"bank in another", [&] { return BankaDovizKontrol(s, QStringLiteral("B1"), QStringLiteral("USD")); }, false, bank},
        {"no currency", [&] { return BankaDovizKontrol(s, QStringLiteral("B1"), QStringLiteral(" ")); }, false, bank},
        {"no bank", [&] { return BankaDovizKontrol(s, QString(), QStringLiteral("TL")); }, false, bank},
        {"key 0.5", [] { return RefnoKontrol(0.5); }, false,
         QStringLiteral("Referans numarası problemi var.Kayıt iptali yapılamaz.")},
        {"key 1", [] { return RefnoKontrol(1); }, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(), c.result);
        EXPECT_EQ(messages.takeTexts(), c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
    }
}

TEST_P(CodeChecks, ABlackListedSerialIsToldWithItsEntry)
{
    createTable(QStringLiteral("TEKNIKT_KLST"), QStringLiteral("SERINO V 30, ACIKLAMA V 100"));
    db().exec(QStringLiteral("INSERT INTO TEKNIKT_KLST (SERINO, ACIKLAMA) VALUES ('SN1', 'Çalıntı bildirildi')"));
    EXPECT_TRUE(KaraListeKontrol(session(), QStringLiteral("SN1")));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("SN1 seri no \"KARA LİSTE\"'de mevcut !!!\r\n\r\nÇalıntı bildirildi")});
    EXPECT_FALSE(KaraListeKontrol(session(), QStringLiteral("SN2")));
    EXPECT_FALSE(KaraListeKontrol(session(), QStringLiteral(" ")));
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

TEST_P(CodeChecks, APostedDocumentWarnsOrStopsByTheParameter)
{
    createTable(QStringLiteral("MHFISM"), QStringLiteral("FISNO F 0"));
    db().exec(QStringLiteral("INSERT INTO MHFISM (FISNO) VALUES (41)"));
    const QString posted = QStringLiteral("Muhasebe fiş kaydı vardır");
    const struct
    {
        const char *mode;
        double fisNo;
        bool result;
        QStringList shown;
    } cases[] = {
        {"Kullanıcıyı uyar", 41, true, {posted}},
        {"İşlemi durdur", 41, false, {posted}},
        {"İşlemi durdur", 42, true, {}},
        {"E", 41, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        setParameter(QStringLiteral("MUH_ENT_KONT"), QString::fromUtf8(c.mode));
        EXPECT_EQ(MuhasebeFisKontrol(session(), c.fisNo), c.result);
        EXPECT_EQ(messages.takeTexts(), c.shown);
    }
}

TEST(CheckEmail, AnAddressNeedsANameAnAtAndADomainWithASuffix)
{
    const struct
    {
        const char *address;
        bool valid;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"ali@firma.com.tr", true},
        {"ali.veli@firma.com", true},
        {"ali@firma", false},
        {"@firma.com", false},
        {"ali@firma.", false},
        {"a.b@c.", false}, // a dot in the name is no suffix of the domain
        {"alifirma.com", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EmailKontrol(QLatin1String(c.address)), c.valid) << c.address;
}

VEXA_INSTANTIATE_BACKENDS(CodeChecks);

} // namespace

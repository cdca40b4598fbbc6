/*
 * Checks the refusals of the project, key and e-mail checks. The first two are run through a
 * shared loop that compares both the result and the text shown, so a check that passes must also
 * stay silent. The e-mail check takes only a text, so it is tested without a session or database.
 */
#include "core/checks/codechecks.h"

#include "tests/core/checkcases.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa::core;
using vexa::testing::expectCheckCases;

namespace {

class CodeChecks : public vexa::testing::SessionTest
{
};

TEST_P(CodeChecks, ExistenceAndKeyChecksRefuseWithTheirMessage)
{
    createTable(QStringLiteral("TEKPROJE"), QStringLiteral("PRJNO F 0, KODU V 20"));
    db().exec(QStringLiteral("INSERT INTO TEKPROJE (PRJNO, KODU) VALUES (12, 'C1')"));

    const QString project = QStringLiteral("Proje no bulunamadı");
    Session &s = session();
    // Only project 12 is stored, yet 0 passes as well, since it stands for no project; 13 is
    // refused. For the key, 0.5 is refused and 1 accepted.
    expectCheckCases(messages, {
        {"project 12", [&] { return ProjeNoKontrol(s, 12); }, true, {}},
        {"no project", [&] { return ProjeNoKontrol(s, 0); }, true, {}},
        {"project 13", [&] { return ProjeNoKontrol(s, 13); }, false, project},
        {"key 0.5", [] { return RefnoKontrol(0.5); }, false,
         QStringLiteral("Referans numarası problemi var.Kayıt iptali yapılamaz.")},
        {"key 1", [] { return RefnoKontrol(1); }, true, {}},
    });
}

TEST(CheckEmail, AnAddressNeedsANameAnAtAndADomainWithASuffix)
{
    // Empty and blank addresses are valid, so the check does not make an address compulsory.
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

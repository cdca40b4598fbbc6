/*
 * Checks the reconciliation letters and the mails that carry a statement or a letter as PDF.
 * Letters are made from the balances of a range of accounts, then read as text lines, as pages or
 * as a mail with its attachment. The mail tests look into the file that was written: its folder,
 * name, first bytes and document information. The accounts C1 to C5 come from the base fixture,
 * and the expected amounts depend on them.
 */
#include "accounts/statement/accountstatement.h"
#include "accounts/accountsmessages.h"
#include "accounts/statement/reconciliation.h"
#include "accounts/statement/statementmail.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "platform/usererror.h"
#include "tests/accounts/accountstatementtest.h"
#include "tests/support/pdfinfo.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::ReconciliationLetter;
using accounts::StatementOptions;

namespace {

class Reconciliation : public vexa::testing::AccountStatementTest
{
protected:
    // Starts from the year's options and narrows just the accounts. Two empty codes select all
    // accounts.
    static StatementOptions range(const QString &from, const QString &to)
    {
        StatementOptions o = year2024();
        o.codeFrom = from;
        o.codeTo = to;
        return o;
    }

    // Five bytes are enough for the "%PDF-" mark. A file that cannot be opened gives an empty
    // array, so a missing attachment fails the comparison too.
    static QByteArray head(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
    }
};

// The letter prints the amount without its sign and puts the direction into the word: a negative
// balance is "borcunuz", a positive one "alacağınız". Zero goes with the positive side, and an
// account at 0,00 still gets its letter, as C4 shows.
TEST_P(Reconciliation, EveryCardOfTheRangeGetsALetterByCode)
{
    const QList<ReconciliationLetter> letters = accounts::reconciliationLetters(session(), range(QString(), QString()));
    QStringList rows;
    for (const ReconciliationLetter &l : letters)
        rows << QStringLiteral("%1 %2 %3").arg(l.KODU, l.XBAKIYE, l.BORCALACAK);
    // C5's card is another authorisation code's; the movements of 2025 are after the end.
    EXPECT_EQ(rows, QStringList({"C1 115,00 TL alacağınız", "C2 1.250,00 TL borcunuz", "C3 320,00 TL borcunuz",
                                 "C4 0,00 TL alacağınız"}));

    // Special code and end date limit the movements that make up the balance: -4100 is printed as
    // 4.100,00 TL borcunuz.
    StatementOptions k2 = range(QStringLiteral("C1"), QStringLiteral("C1"));
    k2.specialCodeFrom = k2.specialCodeTo = QStringLiteral("K2");
    k2.to = QDate(2024, 6, 30);
    const QList<ReconciliationLetter> one = accounts::reconciliationLetters(session(), k2);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.at(0).XBAKIYE, QStringLiteral("4.100,00 TL")) << "-3000 - 400 - 700 of K2 up to June";
    EXPECT_EQ(one.at(0).BORCALACAK, QStringLiteral("borcunuz"));
}

// Two dates must stay apart: the day of printing stands in the head, while the balance is dated
// with the end of the range. An account without a fax number keeps the line, with nothing after
// the colon.
TEST_P(Reconciliation, TheLetterReadsAsTheFirmSendsIt)
{
    const QList<ReconciliationLetter> letters = accounts::reconciliationLetters(session(), range(QStringLiteral("C2"), QStringLiteral("C4")));
    ASSERT_EQ(letters.size(), 3);
    const QDate printed(2025, 1, 6);
    EXPECT_EQ(accounts::letterText(letters.at(0), printed),
              QStringList({
                  "Sayın Bora Yapı",
                  "Muhasebe departmanının dikkatine",
                  "Fax No: ",
                  "06.01.2025",
                  "Şirketimizde bulunan cari hesabınızda 31.12.2024 tarihinde 1.250,00 TL borcunuz bulunmaktadır.",
                  "Mutabakatınızın bildirilmesini rica ederiz.",
                  "Saygılarımızla.\nÖz Şirket",
                  "NOT:\n1. Hata ve unutma müstesnadır.\n"
                  "2. Mutabık olmadığınız takdirde hesap ekstrenizi göndermenizi rica ederiz.\n"
                  "3. Bu formun kaşeli ve imzalı olarak tarafımıza iletilmesini rica ederiz.",
                  "Kayıtlarımızda 31.12.2024 tarihi itibari ile   ............................................. "
                  "borcunuz/alacağınız bulunmaktadır.",
                  "Mutabık olduğumuzu/olmadığımızı bildiririz.",
                  "Kaşe / İmza",
                  "Telefon : 0216 444 00 00    Fax : 0216 444 00 01    e-Mail : bilgi@oz.com.tr",
              }));
    // Index 4 is the balance sentence, here for an account at zero.
    EXPECT_EQ(accounts::letterText(letters.at(2), printed).at(4),
              QStringLiteral("Şirketimizde bulunan cari hesabınızda 31.12.2024 tarihinde 0,00 TL alacağınız bulunmaktadır."));

    const platform::report::PageModel pages = accounts::letterPages(letters, printed);
    EXPECT_EQ(pages.pageCount(), 3) << "one letter a page";
    // The name is not the first letter's, so the later pages are seen to hold their own account.
    EXPECT_TRUE(platform::report::pageModelText(pages).contains(QStringLiteral("Sayın Deniz Gıda")));
}

// A statement can be mailed when both ends of its range name the same account. A real range, an
// empty one and one with an open end are refused with the same message.
TEST_P(Reconciliation, OnlyTheStatementOfOneAccountIsMailedWithItsPdf)
{
    for (const auto &[from, to] : {std::pair{"C1", "C3"}, std::pair{"", ""}, std::pair{"C1", ""}}) {
        SCOPED_TRACE(from);
        const accounts::Statement st = accounts::runStatement(session(), range(QLatin1String(from), QLatin1String(to)));
        try {
            accounts::statementMail(session(), st);
            // Reached only if nothing was thrown. It does not stop the test, so the other ranges
            // are still tried.
            ADD_FAILURE() << "a range was mailed";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), accounts::messages::StatementMailForOneAccount);
        }
    }
    // Has to stand before the successful mail below, which puts a file into this folder.
    EXPECT_TRUE(QDir(mailFolder()).entryList(QDir::Files).isEmpty()) << "no PDF for a refused mail";

    const accounts::Statement st = accounts::runStatement(session(), range(QStringLiteral("C1"), QStringLiteral("C1")));
    const accounts::AccountMail mail = accounts::statementMail(session(), st);
    EXPECT_EQ(mail.kodu, QStringLiteral("C1"));
    EXPECT_EQ(mail.to, QStringLiteral("c1@ornek.com.tr;muhasebe@ornek.com.tr"));
    EXPECT_EQ(mail.subject, QStringLiteral("Öz Şirket Cari Hesap Ekstresi"));
    EXPECT_EQ(QFileInfo(mail.attachment).absolutePath(), QFileInfo(mailFolder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(mail.attachment).fileName().startsWith(QStringLiteral("ce-C1-")));
    EXPECT_EQ(head(mail.attachment), QByteArray("%PDF-"));
    const QHash<QString, QString> info = vexa::testing::pdfInfo(mail.attachment);
    // The document's subject has no blank between firm and title, unlike the mail's subject above.
    EXPECT_EQ(info.value(QStringLiteral("Subject")), QStringLiteral("Öz ŞirketCari Hesap Ekstresi"));
    EXPECT_EQ(info.value(QStringLiteral("Author")), QString());
    EXPECT_EQ(info.value(QStringLiteral("Creator")), QString());
    EXPECT_EQ(info.value(QString()), QString()) << "what pdfinfo complained of";
    // The same statement gives a new file name each time, so an earlier attachment is not
    // overwritten.
    EXPECT_NE(accounts::statementMail(session(), st).attachment, mail.attachment) << "a second mail has a file of its own";

    const accounts::Statement c2 = accounts::runStatement(session(), range(QStringLiteral("C2"), QStringLiteral("C2")));
    EXPECT_EQ(accounts::statementMail(session(), c2).to, QStringLiteral("c2@ornek.com.tr"))
        << "an account without movements in the period still has its addresses";
}

// Slash and colon each become an underscore, turning A/B:1 into A_B_1. Left in, the slash would
// act as a folder separator; the check on the absolute path makes sure that the file lands
// directly in the mail folder.
TEST_P(Reconciliation, APdfNameKeepsOnlyWhatAFileNameCanHold)
{
    // The new card gets no movements, and the letter is expected all the same.
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, EMAIL) VALUES ('A/B:1', 'Eğik Çizgi', 'e@ornek.com.tr')"));
    const QList<ReconciliationLetter> letters = accounts::reconciliationLetters(session(), range(QStringLiteral("A/B:1"), QStringLiteral("A/B:1")));
    ASSERT_EQ(letters.size(), 1);
    const accounts::AccountMail mail = accounts::reconciliationMail(session(), letters.at(0), QDate(2025, 1, 6));
    EXPECT_EQ(mail.to, QStringLiteral("e@ornek.com.tr"));
    EXPECT_EQ(mail.subject, QStringLiteral("Öz Şirket Mutabakat Formu"));
    const QString name = QFileInfo(mail.attachment).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("mutabakat-A_B_1-"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(QFileInfo(mail.attachment).absolutePath(), QFileInfo(mailFolder()).absoluteFilePath());
    EXPECT_EQ(head(mail.attachment), QByteArray("%PDF-"));
    EXPECT_EQ(vexa::testing::pdfInfo(mail.attachment).value(QStringLiteral("Subject")), QStringLiteral("Öz ŞirketMutabakat Formu"));
}

// Needed for the TEST_P cases to run at all; the base fixture takes its backend from the
// parameter.
VEXA_INSTANTIATE_BACKENDS(Reconciliation);

} // namespace

/*
 * Tests the words that the service module adds to the print design language. SetUp registers them
 * in the session's registry on top of what DesignLanguageTest prepares. Notes and device fields
 * are checked by evaluating an expression through text(), while the words about the previous
 * ticket are looked up in DesignWords and evaluated by previous() against a header the test
 * supplies.
 */
#include "service/servicewords.h"
#include "tests/printing/designlanguagetest.h"

#include "core/registry/registry.h"
#include "platform/db/civiltime.h"
#include "printing/engine/designwords.h"

#include <gtest/gtest.h>

using namespace vexa;
using printing::DesignSection;

namespace {

class ServiceWords : public vexa::testing::DesignLanguageTest
{
protected:
    void SetUp() override
    {
        DesignLanguageTest::SetUp();
        if (IsSkipped())
            return;
        service::registerServiceWords(session().registry());
    }

    void ticket(int afis, const char *kodu, const char *sisno, const QDate &day, const char *tekn, const char *bariz)
    {
        db().exec(QStringLiteral("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH, TEKN, BARIZ) VALUES (:A, :K, :S, :G, :T, :B)"),
                  {{QStringLiteral("A"), afis},
                   {QStringLiteral("K"), QLatin1String(kodu)},
                   {QStringLiteral("S"), QLatin1String(sisno)},
                   {QStringLiteral("G"), platform::civilDateTime(day, QTime(10, 0))},
                   {QStringLiteral("T"), QLatin1String(tekn)},
                   {QStringLiteral("B"), QString::fromUtf8(bariz)}});
    }

    /// What the header word `word` prints for `ticketHeader`.
    QString previous(const platform::Dataset &ticketHeader, const char *word)
    {
        const printing::HeaderWord *w = session().registry().part<printing::DesignWords>().headerWord(QLatin1String(word));
        if (!w)
            return QStringLiteral("<no word>");
        // A UserError is turned into its text, so a test compares a refusal in the same way as a
        // printed value. "<no word>" keeps an unregistered word apart from one that prints
        // nothing.
        try {
            return w->evaluate(session(), ticketHeader);
        } catch (const platform::UserError &e) {
            return e.text();
        }
    }
};

TEST_P(ServiceWords, ATicketPrintsItsNotesAsPlainText)
{
    // Notes are keyed by ticket and number: 'AF~12' holds notes 1 and 2, and the one under 'AF~13'
    // must not show up. Note 2 is stored as RTF and has to print without its markup; numbers
    // without a note, 3 and 0, print as empty text.
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~12', '1', 'düz not')"));
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~12', '2', :Y)"),
              {{QStringLiteral("Y"), RtfNote}});
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~13', '1', 'başka fiş')"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(1)")), QStringLiteral("düz not"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(2)")),
              QStringLiteral("Üç kanatlı pencere\r\nikinci satir"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(3)")), QString());
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("ARZNOT(0)")), QString());
}

TEST_P(ServiceWords, TheHeadersDeviceIsLookedUpByItsSerialNumber)
{
    // D0 has the same account and comes first, so a lookup by KODU alone could answer "Kombi".
    db().exec(QStringLiteral("INSERT INTO TEKNIKT (SISNO, KODU, SISTEM) VALUES ('D0', 'C1', 'Kombi'), ('D1', 'C1', 'Klima')"));
    EXPECT_EQ(text(DesignSection::EveryPage, QStringLiteral("SAHABUL(TEKNIKT, SISTEM)")), QStringLiteral("Klima"));
}

TEST_P(ServiceWords, ThePreviousTicketOfTheAccountsDeviceGivesItsDayTechnicianAndFault)
{
    // A ticket of account C1's device D1 taken on 5 March.
    platform::MemoryDataset current;
    current.addField(QStringLiteral("KODU"), platform::FieldType::Text, 20);
    current.addField(QStringLiteral("SISNO"), platform::FieldType::Text, 30);
    current.addField(QStringLiteral("BTARIH"), platform::FieldType::DateTime);
    current.addField(QStringLiteral("AFIS"), platform::FieldType::Float);
    current.open();
    current.append();
    set(current, "KODU", "C1");
    set(current, "SISNO", "D1");
    set(current, "BTARIH", platform::civilDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    set(current, "AFIS", 12.0);
    current.post();
    EXPECT_EQ(previous(current, "xgtarih"), QString()) << "no earlier ticket";

    // Ticket 7 is the expected answer, the latest before 5 March for both C1 and D1. Ticket 8 has
    // another device and 9 another account. Ticket 12 is dated 1 March and would win by date, but
    // it is the current ticket itself, recognised by its AFIS; 13 lies after the current day.
    ticket(5, "C1", "D1", QDate(2024, 1, 10), "T1", "Su kaçırıyor");
    ticket(7, "C1", "D1", QDate(2024, 2, 20), "T2", "Isıtmıyor");
    ticket(8, "C1", "D2", QDate(2024, 2, 25), "T3", "Başka cihaz");
    ticket(9, "C2", "D1", QDate(2024, 2, 26), "T4", "Başka hesap");
    ticket(12, "C1", "D1", QDate(2024, 3, 1), "T5", "Bu fiş");
    ticket(13, "C1", "D1", QDate(2024, 3, 9), "T6", "Sonraki");
    EXPECT_EQ(previous(current, "XGTARIH"), QStringLiteral("20.02.2024"));
    EXPECT_EQ(previous(current, "xtekn"), QStringLiteral("T2"));
    EXPECT_EQ(previous(current, "xBariz"), QStringLiteral("Isıtmıyor"));
    // The fixture's own header has no BTARIH, so the word ends in an error that names the field.
    EXPECT_EQ(previous(header, "xtekn"), QStringLiteral("Belgenin başlığında BTARIH alanı yok."));
    EXPECT_EQ(previous(current, "xgtarih2"), QStringLiteral("<no word>"));
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(ServiceWords);

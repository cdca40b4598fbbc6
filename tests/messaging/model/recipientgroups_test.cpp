/*
 * Checks how recipients are cut into messages and how a stored mail's file gets its name. The
 * parameter's text goes through recipientsPerMessage first, and its result sets the size by which
 * recipientGroups cuts the list.
 */
#include "messaging/mailmessage.h"
#include "messaging/recipientgroups.h"
#include "messaging/storedmail.h"
#include "platform/usererror.h"

#include <gtest/gtest.h>

using namespace vexa::messaging;

namespace {

// Numbered from 0, so that every address differs and a lost, doubled or moved one shows in the
// order check.
QList<MailAddress> addresses(int count)
{
    QList<MailAddress> list;
    for (int i = 0; i < count; ++i)
        list << MailAddress{QString(), QStringLiteral("a%1@example.com").arg(i)};
    return list;
}

} // namespace

TEST(RecipientGroups, CutInOrderIntoMessagesOfAtMostTheParameter)
{
    // 0 means 10, with blanks around it ignored. No recipients give no group, not an empty one
    // that would be sent to nobody.
    const struct
    {
        const char *parameter;
        int recipients;
        QList<int> sizes;
    } cases[] = {
        {"10", 25, {10, 10, 5}},
        {"0", 10, {10}},
        {" 0 ", 11, {10, 1}},
        {"3", 0, {}},
        {"1", 2, {1, 1}},
    };
    for (const auto &c : cases) {
        const QList<QList<MailAddress>> groups =
            recipientGroups(addresses(c.recipients), recipientsPerMessage(QString::fromLatin1(c.parameter)));
        QList<int> sizes;
        QStringList order;
        for (const QList<MailAddress> &group : groups) {
            sizes << int(group.size());
            for (const MailAddress &address : group)
                order << address.address;
        }
        EXPECT_EQ(sizes, c.sizes) << c.parameter << " " << c.recipients;
        QStringList expected;
        for (const MailAddress &address : addresses(c.recipients))
            expected << address.address;
        EXPECT_EQ(order, expected);
    }
    // A fraction or a negative number is refused and not rounded or replaced by 10.
    for (const char *bad : {"", "on", "2.5", "-1"})
        EXPECT_THROW(recipientsPerMessage(QString::fromLatin1(bad)), vexa::platform::UserError) << bad;
}

TEST(StoredMailFileName, SubjectCutTo40AndUnsafeCharactersBlanked)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The outer blanks go before the unsafe characters are replaced: the blank that stands for the
    // question mark survives ahead of the underscore, and the slash between its two blanks makes
    // three.
    EXPECT_EQ(storedMailFileName(QStringLiteral("  Ekstre / Mart?  "), at), QStringLiteral("Ekstre   Mart _05.03.2024 14 07 09.eml"));
    const QString subject = QStringLiteral("Öz Kasa Ltd. Cari Hesap Ekstresi ve Mutabakat Mektubu");
    // The first 40 characters end inside a word, after "ve Muta"; the time is not counted in the
    // 40.
    EXPECT_EQ(storedMailFileName(subject, at), subject.left(40).trimmed() + QStringLiteral("_05.03.2024 14 07 09.eml"));
}

#include "tests/quotations/model/approvalsessiontest.h"

#include "quotations/approval/approvalmessages.h"

#include "core/messages/messageservice.h"

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::ApprovalWindow;

namespace {

const QString Changed = u"Onay durumu değişmiş, teklifi yeniden açınız"_s;

/// What the current user may do, as "approve reject takeBack printed sent
/// order" letters ("-" for each he may not).
QString rights(const documents::AllowedActions &a)
{
    return QString(a.approve ? u'O' : u'-') + (a.reject ? u'R' : u'-') + (a.takeBack ? u'V' : u'-')
           + (a.printed ? u'B' : u'-') + (a.sent ? u'G' : u'-') + (a.order ? u'S' : u'-');
}

class QuotationApprovalTest : public vexa::testing::ApprovalSessionTest
{
protected:
    /// What `personnel` may do on the window's quotation.
    QString rightsOf(const ApprovalWindow &w, const QString &personnel)
    {
        as(personnel);
        return rights(w.approval->refresh());
    }
};

// The preparer's approval within his limit waits for printing; printed,
// sent and ordered follow, each open only to the people of the chain, and
// the order accepts and closes the quotation, in the store and on the
// screen. Each step is one row stamped and its follow-up.
TEST_P(QuotationApprovalTest, TheChainRunsFromThePreparerToTheOrderThatClosesTheQuotation)
{
    ApprovalWindow w = storedQuotation();
    EXPECT_EQ(chain(w), (QStringList{u"1<0 Y P7"_s, u"2<1 - P7"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylanmadı"_s);
    // His own first step: he may approve it, not reject it.
    EXPECT_EQ(rightsOf(w, u"P8"_s), u"------"_s);
    EXPECT_EQ(rightsOf(w, u"P7"_s), u"O-----"_s);

    ASSERT_TRUE(w.approval->approve()) << qPrintable(messages.lastText());
    EXPECT_EQ(chain(w), (QStringList{u"1<0 Y P7"_s, u"2<1 O P7"_s, u"3<2 BB P7"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylandı"_s);
    EXPECT_EQ(w.field("ONAYKODU"), u"Onaylandı"_s);
    EXPECT_EQ(w.notifier->kinds, QStringList{u"O"_s});
    EXPECT_EQ(w.approval->lastChanged(), w.key());

    // Someone outside the chain is refused and nothing is written.
    EXPECT_EQ(rightsOf(w, u"P8"_s), u"------"_s);
    EXPECT_FALSE(w.approval->markPrinted());
    EXPECT_EQ(messages.lastText(), Changed);
    EXPECT_EQ(chain(w).size(), 3);

    EXPECT_EQ(rightsOf(w, u"P7"_s), u"--VB--"_s);
    ASSERT_TRUE(w.approval->markPrinted());
    EXPECT_EQ(rights(w.approval->refresh()), u"--V-G-"_s);
    ASSERT_TRUE(w.approval->markSent());
    EXPECT_EQ(rights(w.approval->refresh()), u"--V--S"_s);
    EXPECT_EQ(chain(w), (QStringList{u"1<0 Y P7"_s, u"2<1 O P7"_s, u"3<2 B P7"_s, u"4<3 G P7"_s, u"5<4 SB P7"_s}));

    ASSERT_TRUE(w.approval->order()) << qPrintable(messages.lastText());
    EXPECT_EQ(chain(w).last(), u"5<4 S P7"_s);
    for (const char *column : {"TAKIPTE", "TAKIPTE2", "VAZGECILDI", "RAKIPSAT", "ESTEKLIF"})
        EXPECT_EQ(stored(w, column), u"H"_s) << column;
    EXPECT_EQ(stored(w, "TEKKABUL"), u"E"_s);
    EXPECT_EQ(stored(w, "KAPALI"), u"E"_s);
    EXPECT_EQ(w.field("KAPALI"), u"E"_s);
    EXPECT_EQ(w.header().fieldByName(u"KABULTAR"_s).asDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(w.notifier->kinds, (QStringList{u"O"_s, u"S"_s}));
    // A closed quotation offers no step.
    EXPECT_EQ(rights(w.approval->refresh()), u"------"_s);
    EXPECT_EQ(rightsOf(w, u"S6"_s), u"------"_s);
}

// Beyond his limit the preparer's approval goes on to his superior with its
// reason; the superior may reject it, back to the preparer continuing the
// row before his step (so that he cannot reject it either), or approve it
// within his own limit.
TEST_P(QuotationApprovalTest, BeyondTheLimitTheSuperiorApprovesOrRejectsBackToTheForwarder)
{
    setParameter(u"MAXISKONTO"_s, u"20"_s);
    ApprovalWindow w = storedQuotation(10);
    ASSERT_EQ(w.header().fieldByName(u"TOPTUTAR"_s).asFloat(), 100);
    ASSERT_EQ(w.header().fieldByName(u"ISKTUTAR"_s).asFloat(), 10);

    ASSERT_TRUE(w.approval->approve());
    EXPECT_EQ(chain(w), (QStringList{u"1<0 Y P7"_s, u"2<1 O P7"_s, u"3<2 - P8 İskonto yetkisi aşıldı"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylanmadı"_s);
    EXPECT_EQ(rights(w.approval->refresh()), u"--V---"_s);
    EXPECT_FALSE(w.approval->approve());
    EXPECT_EQ(messages.lastText(), Changed);
    EXPECT_EQ(chain(w).size(), 3);

    // A reject without a reason changes nothing.
    EXPECT_EQ(rightsOf(w, u"P8"_s), u"OR----"_s);
    dialogs.answerInput(std::nullopt);
    EXPECT_FALSE(w.approval->reject());
    EXPECT_EQ(chain(w).size(), 3);
    dialogs.answerInput(u"Fiyat düşük"_s);
    ASSERT_TRUE(w.approval->reject());
    EXPECT_EQ(dialogs.inputs().last().caption, u"Açıklama Girişi"_s);
    EXPECT_EQ(dialogs.inputs().last().prompt, u"İşlemi reddetme sebebinizi yazınız"_s);
    EXPECT_EQ(chain(w), (QStringList{u"1<0 Y P7"_s, u"2<1 O P7"_s, u"3<2 R P8 Fiyat düşük"_s, u"4<1 - P7"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylanmadı"_s);
    EXPECT_EQ(rightsOf(w, u"P8"_s), u"------"_s);
    EXPECT_EQ(rightsOf(w, u"P7"_s), u"O-----"_s);

    ASSERT_TRUE(w.approval->approve());
    as(u"P8"_s);
    ASSERT_TRUE(w.approval->approve());
    EXPECT_EQ(chain(w).mid(3), (QStringList{u"4<1 O P7"_s, u"5<4 O P8"_s, u"6<5 BB P8"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylandı"_s);
    // A reject tells no one.
    EXPECT_EQ(w.notifier->kinds, (QStringList{u"O"_s, u"O"_s, u"O"_s}));
}

// Beyond the limit with no superior the approval is recorded and nothing is
// pending: no one has a step left.
TEST_P(QuotationApprovalTest, BeyondTheLimitWithoutASuperiorNothingIsPending)
{
    setParameter(u"MAXISKONTO"_s, u"20"_s);
    exec("UPDATE PERS SET USTYETKILI = '' WHERE PKODU = 'P7'");
    ApprovalWindow w = storedQuotation(10);
    ASSERT_TRUE(w.approval->approve());
    EXPECT_EQ(chain(w), (QStringList{u"1<0 Y P7"_s, u"2<1 O P7"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylanmadı"_s);
    for (const QString &person : {u"P7"_s, u"P8"_s, u"F9"_s, u"S6"_s})
        EXPECT_EQ(rightsOf(w, person), u"------"_s) << qPrintable(person);
}

// A finance user's approval is stamped "F"; taken back, the step waits for
// any finance user ("FB"), whom no one else may stand in for.
TEST_P(QuotationApprovalTest, AFinanceApprovalTakenBackWaitsForAnyFinanceUser)
{
    setParameter(u"MAXISKONTO"_s, u"20"_s);
    exec("UPDATE PERS SET USTYETKILI = 'F9' WHERE PKODU = 'P7'");
    ApprovalWindow w = storedQuotation(10);
    ASSERT_TRUE(w.approval->approve());
    as(u"F9"_s);
    ASSERT_TRUE(w.approval->approve());
    EXPECT_EQ(chain(w).mid(2), (QStringList{u"3<2 F F9"_s, u"4<3 BB F9"_s}));
    EXPECT_EQ(rights(w.approval->refresh()), u"--V---"_s);
    ASSERT_TRUE(w.approval->takeBack(u"Vade yanlış"_s));
    EXPECT_EQ(chain(w).mid(4), (QStringList{u"5<3 V F9 Vade yanlış"_s, u"6<2 FB _"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylanmadı"_s);

    as(u"P7"_s);
    EXPECT_FALSE(w.approval->approve());
    EXPECT_EQ(messages.lastText(), u"Finans departmanı kullanıcılarının onayı beklenmektedir."_s);
    EXPECT_EQ(chain(w).size(), 6);
    EXPECT_EQ(rightsOf(w, u"F10"_s), u"OR----"_s);
    ASSERT_TRUE(w.approval->approve());
    EXPECT_EQ(chain(w).mid(5), (QStringList{u"6<2 F F10"_s, u"7<6 BB F10"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylandı"_s);
}

// Each take-back returns the step before the one taken back: an approval
// to its approver, printed, sent and ordered to the step before; a forward
// to its forwarder. ONAYKODU goes back with the approval only; an order
// taken back on the reopened quotation resets its status fields and leaves
// KAPALI.
TEST_P(QuotationApprovalTest, EachTakeBackReturnsTheStepBeforeIt)
{
    ApprovalWindow w = storedQuotation();
    ASSERT_TRUE(w.approval->approve());
    dialogs.answerInput(u"Yanlış onay"_s);
    ASSERT_TRUE(w.approval->takeBack());
    EXPECT_EQ(dialogs.inputs().last().prompt, u"İşlemi geri alma sebebinizi yazınız"_s);
    EXPECT_EQ(chain(w).mid(3), (QStringList{u"4<2 V P7 Yanlış onay"_s, u"5<1 - P7"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylanmadı"_s);

    ASSERT_TRUE(w.approval->approve());
    ASSERT_TRUE(w.approval->markPrinted());
    ASSERT_TRUE(w.approval->takeBack(u"a"_s));
    EXPECT_EQ(chain(w).mid(7), (QStringList{u"8<6 V P7 a"_s, u"9<5 BB P7"_s}));
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylandı"_s);
    ASSERT_TRUE(w.approval->markPrinted());
    ASSERT_TRUE(w.approval->markSent());
    ASSERT_TRUE(w.approval->takeBack(u"b"_s));
    EXPECT_EQ(chain(w).mid(11), (QStringList{u"12<10 V P7 b"_s, u"13<9 GB P7"_s}));
    ASSERT_TRUE(w.approval->markSent());
    ASSERT_TRUE(w.approval->order());
    EXPECT_EQ(rights(w.approval->refresh()), u"------"_s);

    exec("UPDATE TEKLIF SET KAPALI = 'H'");
    ApprovalWindow reopened = opened(w.key());
    EXPECT_EQ(rights(reopened.approval->refresh()), u"--V---"_s);
    ASSERT_TRUE(reopened.approval->takeBack(u"c"_s));
    EXPECT_EQ(chain(w).mid(14), (QStringList{u"15<14 V P7 c"_s, u"16<13 SB P7"_s}));
    EXPECT_EQ(stored(w, "TAKIPTE"), u"E"_s);
    for (const char *column : {"TAKIPTE2", "VAZGECILDI", "RAKIPSAT", "TEKKABUL", "ESTEKLIF"})
        EXPECT_EQ(stored(w, column), u"H"_s) << column;
    EXPECT_EQ(stored(w, "KAPALI"), u"H"_s);
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylandı"_s);
    // The step writes the fields it changes, whatever else its window holds.
    EXPECT_EQ(stored(w, "ARATUTAR"), u"100"_s);

    // A forward taken back by its forwarder returns to him.
    setParameter(u"MAXISKONTO"_s, u"20"_s);
    ApprovalWindow forwarded = storedQuotation(10);
    ASSERT_TRUE(forwarded.approval->approve());
    ASSERT_TRUE(forwarded.approval->takeBack(u"d"_s));
    EXPECT_EQ(chain(forwarded).mid(2),
              (QStringList{u"19<18 - P8 İskonto yetkisi aşıldı"_s, u"20<18 V P7 d"_s, u"21<17 - P7"_s}));
    EXPECT_EQ(rightsOf(forwarded, u"P8"_s), u"------"_s);
}

// A window whose chain has moved on since it read it is refused, and
// nothing of its step is written: neither rows nor its header.
TEST_P(QuotationApprovalTest, AWindowOnAChainChangedSinceIsRefusedAndWritesNothing)
{
    ApprovalWindow w = storedQuotation();
    ApprovalWindow other = opened(w.key());
    ASSERT_EQ(rights(other.approval->refresh()), u"O-----"_s);
    ASSERT_TRUE(w.approval->approve());

    const QStringList before = chain(w);
    EXPECT_FALSE(other.approval->approve());
    EXPECT_EQ(messages.lastText(), Changed);
    EXPECT_EQ(chain(w), before);
    EXPECT_EQ(stored(w, "ONAYKODU"), u"Onaylandı"_s);
    EXPECT_TRUE(other.notifier->kinds.isEmpty());
    // Opened again, it has the step it sees.
    EXPECT_EQ(rights(opened(w.key()).approval->refresh()), u"--VB--"_s);

    // Someone who may not act is refused in the step's transaction too.
    ApprovalWindow third = opened(w.key());
    third.approval->refresh();
    exec("UPDATE KAYITONAY SET PKODU = 'P8'");
    EXPECT_FALSE(third.approval->markPrinted());
    EXPECT_EQ(messages.lastText(), Changed);
    EXPECT_EQ(chain(w), QStringList(before).replaceInStrings(u" P7"_s, u" P8"_s));
}

// Before the order every field TEKSIPNOTNULL names must be filled; a name
// the quotation has no column of is told by name. A shipping block stops a
// user without the override, who tells the people who have it; one with it
// is asked.
TEST_P(QuotationApprovalTest, TheOrderChecksItsFieldsAndTheShippingBlock)
{
    ApprovalWindow w = storedQuotation();
    ASSERT_TRUE(w.approval->approve());
    ASSERT_TRUE(w.approval->markPrinted());
    ASSERT_TRUE(w.approval->markSent());
    const int rows = chain(w).size();

    setParameter(u"TEKSIPNOTNULL"_s, u"TEKLIFKONU; ;GORUSULEN"_s);
    EXPECT_FALSE(w.approval->order());
    EXPECT_EQ(messages.lastText(), u"\""_s + w.header().fieldByName(u"GORUSULEN"_s).label()
                                       + u"\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."_s);
    setParameter(u"TEKSIPNOTNULL"_s, u"TEKLIFKONU;TESLIMATYERI_YOK"_s);
    EXPECT_FALSE(w.approval->order());
    EXPECT_EQ(messages.lastText(), u"\"TESLIMATYERI_YOK\" TEKSIPNOTNULL parametresinde adı geçen bu alan teklifte yok."_s);
    EXPECT_EQ(chain(w).size(), rows);
    setParameter(u"TEKSIPNOTNULL"_s, u"TEKLIFKONU"_s);

    exec("UPDATE KART SET SEVKENGEL = 'E' WHERE KODU = '120'");
    EXPECT_FALSE(w.approval->order());
    EXPECT_EQ(messages.lastText(), u"Belirtilen müşterinin sevk engeli vardır, devam edemezsiniz.\r\n"
                                   "Finans departmanı kullanıcılarına bilgi maili gönderilmiştir."_s);
    EXPECT_EQ(w.notifier->kinds.last(), u"SE"_s);
    EXPECT_EQ(chain(w).size(), rows);
    EXPECT_NE(stored(w, "KAPALI"), u"E"_s);

    // S6 may order past the block, once he says yes.
    EXPECT_EQ(rightsOf(w, u"S6"_s), u"-----S"_s);
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(w.approval->order());
    EXPECT_EQ(messages.lastText(), u"Belirtilen müşterinin sevk engeli vardır.\r\nDevam etmek istediğinize emin misiniz?"_s);
    EXPECT_EQ(chain(w).size(), rows);
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(w.approval->order());
    EXPECT_EQ(chain(w).last(), u"%1<%2 S S6"_s.arg(rows).arg(rows - 1));
    EXPECT_EQ(stored(w, "KAPALI"), u"E"_s);
    EXPECT_EQ(w.notifier->kinds.last(), u"S"_s);
}

// A step needs the quotation saved first; an old quotation without rows
// starts its chain for the user who opens it.
TEST_P(QuotationApprovalTest, AStepWantsTheQuotationSavedAndAnOldQuotationStartsItsChain)
{
    ApprovalWindow w = storedQuotation();
    w.header().edit();
    set(w.header(), "TEKLIFKONU", u"değişti"_s);
    EXPECT_FALSE(w.approval->approve());
    EXPECT_EQ(messages.lastText(), u"Önce kaydetmelisiniz"_s);
    EXPECT_EQ(chain(w).size(), 2);
    w.header().cancel();

    exec("DELETE FROM KAYITONAY");
    ApprovalWindow old = opened(w.key());
    as(u"P8"_s);
    EXPECT_TRUE(old.approval->startChain());
    EXPECT_FALSE(old.approval->startChain());
    const QStringList rows = chain(old);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].endsWith(u" Y P8"_s)) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].endsWith(u" - P8"_s)) << qPrintable(rows[1]);
    EXPECT_EQ(rights(old.approval->refresh()), u"O-----"_s);
}

VEXA_INSTANTIATE_BACKENDS(QuotationApprovalTest);

} // namespace

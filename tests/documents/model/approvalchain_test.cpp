#include "documents/approvals/approvalchain.h"
#include "documents/approvals/approvalsteps.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/holdingworkstation.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <chrono>

using namespace vexa;
using namespace Qt::StringLiterals;
using documents::ApprovalAction;
using documents::ApprovalActor;
using documents::ApprovalChain;
using documents::ApprovalRow;
using documents::ApprovalStep;

namespace {

const QString Changed = u"Onay durumu değişmiş"_s;
const ApprovalActor P1{u"P1"_s, false, false};
const ApprovalActor P2{u"P2"_s, false, false};
const ApprovalActor P3{u"P3"_s, false, false};
const ApprovalActor F1{u"F1"_s, true, false};

/// One document's chain ("TEKLIF", "FISNO=1"), its rows written as a
/// user's steps leave them, read back as "REFNO<ONCEKIREFNO CODE PERSON NOTE".
class ApprovalChainTest : public vexa::testing::SessionTest
{
protected:
    ApprovalChain chain(core::Session *s = nullptr) { return ApprovalChain(s ? *s : session(), u"TEKLIF"_s, u"FISNO=1"_s); }

    /// The chain emptied, its counter too.
    void restart()
    {
        db().exec(u"DELETE FROM KAYITONAY"_s);
        db().exec(u"DELETE FROM NOLAR WHERE FLAG = 'KAYITONAYNO'"_s);
    }

    /// Rows "REFNO ONCEKIREFNO CODE PERSON", ";" between rows; "_" an empty
    /// person.
    void given(const QString &rows)
    {
        for (const QString &row : rows.split(u';')) {
            const QStringList p = row.trimmed().split(u' ');
            db().exec(u"INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, PKODU, ONAYKOD, ACIKLAMA) VALUES "
                      "(:REFNO, :ONCEKI, 'TEKLIF', 'FISNO=1', :PKODU, :KOD, '')"_s,
                      {{u"REFNO"_s, p[0].toDouble()},
                       {u"ONCEKI"_s, p[1].toDouble()},
                       {u"KOD"_s, p[2]},
                       {u"PKODU"_s, p[3] == u"_"_s ? QString() : p[3]}});
        }
    }

    QStringList stored()
    {
        QStringList out;
        for (const ApprovalRow &r : chain().rows())
            out << u"%1<%2 %3 %4 %5"_s.arg(r.REFNO).arg(r.ONCEKIREFNO).arg(r.ONAYKOD, r.PKODU.isEmpty() ? u"_"_s : r.PKODU,
                                                                           r.ACIKLAMA)
                       .trimmed();
        return out;
    }

    /// The step on the latest row as stored; the refusal's text, or empty.
    QString take(const ApprovalActor &actor, const ApprovalStep &step, bool approved = false, bool closed = false,
                 bool blocked = false)
    {
        try {
            chain().take(*chain().latest(), actor, step, approved, closed, blocked, Changed);
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return {};
    }
};

// A new document's chain starts with "Y" and its preparer's pending "-".
TEST_P(ApprovalChainTest, ADocumentStartsWithItsPreparersPendingStep)
{
    chain().KayitOnayEkle(documents::steps::Created, u"P1"_s, QString(), 0);
    EXPECT_EQ(stored(), (QStringList{u"1<0 Y P1"_s, u"2<1 - P1"_s}));
    EXPECT_EQ(chain().participants(), QStringList{u"P1"_s});
}

// An approval within the limit stamps "O" ("F" by a finance user) and waits
// for printing; beyond it the step goes on to the superior with its reason,
// and without a superior nothing is pending. The approval's notices follow.
TEST_P(ApprovalChainTest, AnApprovalPrintsOrGoesOnToTheSuperior)
{
    const struct
    {
        const char *what;
        ApprovalActor actor;
        ApprovalStep step;
        QStringList rows;
    } cases[] = {
        {"held", P1, {.action = ApprovalAction::Approve, .held = true}, {u"1<0 Y P1"_s, u"2<1 O P1"_s, u"3<2 BB P1"_s}},
        {"forwarded",
         P1,
         {.action = ApprovalAction::Approve, .held = false, .forwardReason = u"İskonto yetkisi aşıldı"_s, .superior = u"P2"_s},
         {u"1<0 Y P1"_s, u"2<1 O P1"_s, u"3<2 - P2 İskonto yetkisi aşıldı"_s}},
        {"beyond the limit without a superior",
         P1,
         {.action = ApprovalAction::Approve, .held = false, .forwardReason = u"İskonto yetkisi aşıldı"_s},
         {u"1<0 Y P1"_s, u"2<1 O P1"_s}},
    };
    for (const auto &c : cases) {
        restart();
        given(u"1 0 Y P1; 2 1 - P1"_s);
        const ApprovalRow latest = *chain().latest();
        const documents::StepOutcome outcome = chain().take(latest, c.actor, c.step, false, false, false, Changed);
        EXPECT_EQ(stored(), c.rows) << c.what;
        EXPECT_EQ(outcome.notice, u"O"_s) << c.what;
    }
    restart();
    given(u"1 0 Y P1; 2 1 O P1; 3 2 V P1; 4 1 FB _"_s);
    EXPECT_EQ(take(F1, {.action = ApprovalAction::Approve, .held = true}), QString());
    EXPECT_EQ(stored().mid(3), (QStringList{u"4<1 F F1"_s, u"5<4 BB F1"_s})) << "any finance user takes \"FB\"";
}

// A rejection returns the step to the one who forwarded it, continuing the
// row before his: up the chain one level at a time, to the preparer's "Y"
// last, whose first step he cannot reject.
TEST_P(ApprovalChainTest, ARejectionReturnsToTheForwarderContinuingTheRowBeforeHis)
{
    given(u"1 0 Y P1; 2 1 O P1; 3 2 O P2; 4 3 - P3"_s);
    const ApprovalStep reject{.action = ApprovalAction::Reject, .note = u"Fiyat yüksek"_s};
    EXPECT_EQ(take(P3, reject), QString());
    EXPECT_EQ(stored().mid(3), (QStringList{u"4<3 R P3 Fiyat yüksek"_s, u"5<2 - P2"_s}));
    EXPECT_EQ(take(P2, {.action = ApprovalAction::Reject, .note = u"Olmaz"_s}), QString());
    EXPECT_EQ(stored().mid(4), (QStringList{u"5<2 R P2 Olmaz"_s, u"6<1 - P1"_s}));
    EXPECT_EQ(take(P1, reject), Changed) << "the preparer's own first step";
    EXPECT_EQ(stored().size(), 6);
    EXPECT_EQ(take(P1, {.action = ApprovalAction::Approve, .held = true}), QString()) << "but he approves it again";
}

// Printed, sent, ordered: each stamps its pending row and waits for the
// next; the order's notices follow it.
TEST_P(ApprovalChainTest, PrintedSentOrderedFollowEachOther)
{
    given(u"1 0 Y P1; 2 1 O P1; 3 2 BB P1"_s);
    EXPECT_EQ(take(P1, {.action = ApprovalAction::Printed}, true), QString());
    EXPECT_EQ(take(P1, {.action = ApprovalAction::Sent}, true), QString());
    const documents::StepOutcome ordered =
        chain().take(*chain().latest(), P1, {.action = ApprovalAction::Order}, true, false, false, Changed);
    EXPECT_EQ(ordered.notice, u"S"_s);
    EXPECT_EQ(stored().mid(2), (QStringList{u"3<2 B P1"_s, u"4<3 G P1"_s, u"5<4 S P1"_s}));
    EXPECT_EQ(chain().countOf(documents::steps::Ordered), 1);
}

// A take-back appends "V" continuing the step taken back, then the step
// before it again, continuing the row that one continued.
TEST_P(ApprovalChainTest, ATakeBackReturnsTheStepBeforeIt)
{
    const struct
    {
        const char *what;
        const char *rows;
        ApprovalActor actor;
        QStringList appended;
    } cases[] = {
        {"a forwarded step, by the forwarder", "1 0 Y P1; 2 1 O P1; 3 2 - P2", P1, {u"4<2 V P1 geri"_s, u"5<1 - P1"_s}},
        {"a pending print, by the approver", "1 0 Y P1; 2 1 O P1; 3 2 BB P1", P1, {u"4<2 V P1 geri"_s, u"5<1 - P1"_s}},
        {"a pending print after finance, back to finance", "1 0 Y P1; 2 1 F F1; 3 2 BB F1", F1,
         {u"4<2 V F1 geri"_s, u"5<1 FB _"_s}},
        {"a pending send", "1 0 Y P1; 2 1 O P1; 3 2 B P1; 4 3 GB P1", P1, {u"5<3 V P1 geri"_s, u"6<2 BB P1"_s}},
        {"a pending order", "1 0 Y P1; 2 1 O P1; 3 2 B P1; 4 3 G P1; 5 4 SB P1", P1,
         {u"6<4 V P1 geri"_s, u"7<3 GB P1"_s}},
        {"an order of a reopened quotation", "1 0 Y P1; 2 1 O P1; 3 2 B P1; 4 3 G P1; 5 4 S P1", P1,
         {u"6<5 V P1 geri"_s, u"7<4 SB P1"_s}},
    };
    for (const auto &c : cases) {
        restart();
        given(QString::fromUtf8(c.rows));
        const int before = int(stored().size());
        const bool approved = QString::fromUtf8(c.rows).contains(u"B"_s);
        EXPECT_EQ(take(c.actor, {.action = ApprovalAction::TakeBack, .note = u"geri"_s}, approved), QString()) << c.what;
        EXPECT_EQ(stored().mid(before), c.appended) << c.what;
    }
}

// A step on a chain changed since it was read, or by a user it is not open
// to, is refused and writes nothing.
TEST_P(ApprovalChainTest, AStaleOrForeignStepIsRefusedAndWritesNothing)
{
    given(u"1 0 Y P1; 2 1 - P1"_s);
    const ApprovalRow seen = *chain().latest();
    EXPECT_EQ(take(P2, {.action = ApprovalAction::Approve, .held = true}), Changed) << "not his step";
    EXPECT_EQ(take(P1, {.action = ApprovalAction::Approve, .held = true}, false, true), Changed) << "a closed document";
    EXPECT_EQ(stored(), (QStringList{u"1<0 Y P1"_s, u"2<1 - P1"_s}));
    EXPECT_EQ(take(P1, {.action = ApprovalAction::Approve, .held = true}), QString());
    const QStringList after = stored();
    for (const ApprovalAction action : {ApprovalAction::Approve, ApprovalAction::TakeBack}) {
        try {
            chain().take(seen, P1, {.action = action, .note = u"x"_s, .held = true}, false, false, false, Changed);
            ADD_FAILURE() << "a step on the row read before the approval";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), Changed);
        }
    }
    EXPECT_EQ(stored(), after);
    // A row read before another workstation appended to the chain is no
    // longer the latest, whatever its code.
    restart();
    given(u"1 0 Y P1; 2 1 - P1; 3 1 V P1"_s);
    EXPECT_THROW(chain().take(*chain().row(2), P1, {.action = ApprovalAction::Approve, .held = true}, false, false, false,
                              Changed),
                 platform::UserError);
    EXPECT_EQ(text(u"SELECT ONAYKOD FROM KAYITONAY WHERE REFNO = 2"_s), u"-"_s);
}

// Two workstations act on one pending step at once: the second waits for
// the first one's commit and is then refused; the chain holds one approval.
TEST_P(ApprovalChainTest, ASecondWorkstationOnTheSameStepIsRefusedOnPostgres)
{
    if (db().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite writes one transaction at a time";
    given(u"1 0 Y P1; 2 1 O P1; 3 2 - P2"_s);
    const ApprovalRow seen = *chain().latest();
    vexa::testing::HoldingWorkstation other(
        firm().settings(),
        [&seen](core::Session &s) {
            ApprovalChain(s, u"TEKLIF"_s, u"FISNO=1"_s)
                .take(seen, P2, {.action = ApprovalAction::Approve, .held = true}, false, false, false, Changed);
        },
        std::chrono::milliseconds(600));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(chain().take(seen, P1, {.action = ApprovalAction::TakeBack, .note = u"geri"_s}, false, false, false, Changed),
                 platform::UserError);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300)) << "it waited for the other";
    other.join();
    EXPECT_EQ(stored(), (QStringList{u"1<0 Y P1"_s, u"2<1 O P1"_s, u"3<2 O P2"_s, u"4<3 BB P2"_s}));
}

VEXA_INSTANTIATE_BACKENDS(ApprovalChainTest);

} // namespace

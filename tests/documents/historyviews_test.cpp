/*
 * Opens the history viewer on logged rows and checks what it displays and which menu actions it
 * offers. A test writes or logs a record, opens the viewer through open() on a condition over the
 * log table, and reads the viewer's datasets, pages and menu directly. Log rows have to exist
 * before the viewer is opened, and message answers have to be queued before an action is
 * triggered. The last test follows a copy made from a revision through to the opener call for the
 * new quotation.
 */
#include "core/openers/formopeners.h"
#include "documents/documentsmessages.h"
#include "framework/logview/tflogviewm.h"
#include "framework/widgets/dbmemo.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/documents/quotationhistorytest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;
using framework::TfLogViewM;
using platform::SqlCondition;

namespace {

// Adds the project table and the helpers that open a viewer and read it; the quotation and its
// revision come from the base fixture.
class HistoryViews : public vexa::testing::QuotationHistoryTest
{
protected:
    void SetUp() override
    {
        QuotationHistoryTest::SetUp();
        if (IsSkipped())
            return;
        // The table has to be defined before its row can be inserted. PRJNO 7 is what the account
        // movement refers to, and PRJKOD is the name the viewer should show for it.
        defineTable(QStringLiteral("TEKPROJE"), {{QStringLiteral("PRJNO"), 'F'}, {QStringLiteral("PRJKOD"), 'V', 50}},
                    {QStringLiteral("PRJNO")});
        insert(QStringLiteral("TEKPROJE"), {{"PRJNO", 7.0}, {"PRJKOD", "Merkez Bina"}});
    }

    /// The viewer of `history` (lines from `lines`) on the rows `condition`
    /// selects, the filter dialog answered with OK, on its entry page.
    std::unique_ptr<TfLogViewM> open(const QString &history, const QString &lines, const SqlCondition &condition,
                                     QObject *sender = nullptr)
    {
        // The filter dialog is modal and runs its own event loop inside LogViewMAc, so its answer
        // must be scheduled before that call. The timer fires once that loop runs, finds the
        // dialog as the active modal widget and accepts it. Scheduled afterwards, it would come
        // too late and the call would wait for a user.
        QTimer::singleShot(0, qApp, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        // The caller owns the viewer, so it is destroyed at the end of the test.
        std::unique_ptr<TfLogViewM> viewer(
            framework::LogViewMAc(session(), QStringLiteral("Geçmiş"), history, lines, QString(), condition, sender));
        // ASSERT macros return nothing and cannot be used in a function with a result, so a
        // missing viewer is only reported here and handed back as null; the tests assert on it
        // before they use it.
        EXPECT_NE(viewer, nullptr);
        if (viewer) {
            EXPECT_TRUE(viewer->SayfaGec(viewer->TabSheet1, false));
        }
        return viewer;
    }

    // Reads the row the viewer's main dataset currently stands on.
    static QString shown(const TfLogViewM &viewer, const char *field)
    {
        return viewer.dSet.fieldByName(QLatin1String(field)).asString();
    }

    // The texts of the menu's visible actions, in menu order. An action's visibility does not
    // depend on the menu being open, so nothing has to be popped up.
    static QStringList items(const TfLogViewM &viewer)
    {
        QStringList visible;
        for (QAction *item : viewer.ppMenu->actions())
            if (item->isVisible())
                visible << item->text();
        return visible;
    }
};

TEST_P(HistoryViews, AnAccountMovementShowsItsAccountsAndProjectByName)
{
    // The movement holds only codes: account C1, other account C2 and project 7. The names
    // expected below must therefore be looked up by the viewer.
    insert(QStringLiteral("CARIHAR"), {{"CREFNO", 1.0}, {"KODU", "C1"}, {"KHKODU", "C2"}, {"PRJNO", 7.0}, {"BA", "B"},
                                       {"TUTAR", 100.0}, {"HTARIH", at(2024, 3, 5)}});
    ASSERT_TRUE(core::KayitLogla(session(), QStringLiteral("CARIHAR"), SqlCondition::equals(QStringLiteral("CREFNO"), 1.0), {},
                                 QStringLiteral("U"), 0));
    // An empty lines table means a history without detail, which is why lDetay is false below.
    auto viewer = open(QStringLiteral("CARIHAR_LOG"), QString(), SqlCondition::equals(QStringLiteral("CREFNO"), 1.0));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(shown(*viewer, "FIRMA"), QStringLiteral("Birinci Firma"));
    EXPECT_EQ(shown(*viewer, "KHFIRMA"), QStringLiteral("İkinci Firma")) << "the other account's own name";
    EXPECT_EQ(shown(*viewer, "PRJKOD"), QStringLiteral("Merkez Bina"));
    EXPECT_FALSE(viewer->lDetay);
    EXPECT_TRUE(items(*viewer).isEmpty());
}

TEST_P(HistoryViews, AQuotationsRevisionShowsItsLinesWithoutComponentsAndOffersItsActions)
{
    const double revision = keepRevision();
    // Logs an ordinary change of the same quotation beside the revision. The history then has both
    // an "R" and a "U" row for FISNO 10, and the LOGTIP in each condition decides which one is
    // opened.
    ASSERT_TRUE(core::KayitLogla(session(), QStringLiteral("TEKLIF"), SqlCondition::equals(QStringLiteral("FISNO"), 10.0), {},
                                 QStringLiteral("U"), 0));
    // Passed as the sender, it plays the open quotation form that the viewer was called from. The
    // action that replaces the current quotation is offered only with it.
    vexa::testing::QuotationStandIn quotation(session(), 10);

    auto viewer = open(QStringLiteral("TEKLIF_LOG"), QStringLiteral("TEKHAR_LOG"),
                       SqlCondition(QStringLiteral("FISNO = 10 AND LOGTIP = 'R'")), &quotation);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->logRefNo(), revision);
    EXPECT_EQ(shown(*viewer, "FIRMA"), QStringLiteral("Birinci Firma"));
    EXPECT_EQ(shown(*viewer, "TESLIMYERADI"), QStringLiteral("Merkez Depo"));
    EXPECT_EQ(viewer->DBMemo1->toPlainText(), QStringLiteral("Fiyat değişti")) << "a revision's note is its REVACIK";
    // The detail dataset is walked from its first row, as its position after opening is not relied
    // on. The package's components are in the revision but must not appear among these lines.
    QStringList lines;
    for (viewer->dSetH.first(); !viewer->dSetH.eof(); viewer->dSetH.next())
        lines << viewer->dSetH.fieldByName(QStringLiteral("STOKKOD")).asString();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("PK"), QStringLiteral("B")}));
    QStringList pages;
    for (int i = 0; i < viewer->PageGiris->count(); ++i)
        pages << viewer->PageGiris->tabText(i);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Genel"), QStringLiteral("İndirimler"), QStringLiteral("Sevkiyat"),
                                  QStringLiteral("Geçmiş Bilgisi")}));
    EXPECT_EQ(items(*viewer), (QStringList{QStringLiteral("Mevcut Teklifle Yer Değiştir"), QStringLiteral("Kopyasını Oluştur")}));
    // Lets pending layout and paint events finish, so that the screenshot shows the final state.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*viewer, QStringLiteral("logview-quotation"));

    // Opened from elsewhere, a revision is only copied; a change is neither.
    auto elsewhere = open(QStringLiteral("TEKLIF_LOG"), QStringLiteral("TEKHAR_LOG"),
                          SqlCondition(QStringLiteral("FISNO = 10 AND LOGTIP = 'R'")));
    EXPECT_EQ(items(*elsewhere), QStringList{QStringLiteral("Kopyasını Oluştur")});
    auto change = open(QStringLiteral("TEKLIF_LOG"), QStringLiteral("TEKHAR_LOG"),
                       SqlCondition(QStringLiteral("FISNO = 10 AND LOGTIP = 'U'")), &quotation);
    EXPECT_TRUE(items(*change).isEmpty());
}

TEST_P(HistoryViews, ACopyOfARevisionOpensAsANewQuotationOnItsEntryPage)
{
    keepRevision();
    // The registered opener keeps a reference to this vector, so it is declared first and must
    // exist whenever the opener is called. The opener only records its calls; no form is opened.
    std::vector<core::OpenerCall> opened;
    session().registry().part<core::FormOpeners>().registerOpener(QStringLiteral("teklifAc"),
                                                                  [&](const core::OpenerCall &call) { opened.push_back(call); });
    auto viewer = open(QStringLiteral("TEKLIF_LOG"), QStringLiteral("TEKHAR_LOG"), SqlCondition(QStringLiteral("LOGTIP = 'R'")));
    ASSERT_NE(viewer, nullptr);
    // Looked up by object name rather than by its caption, so a changed text does not break the
    // test here.
    auto *copy = viewer->ppMenu->findChild<QAction *>(QStringLiteral("KopyasiniOlustur1"));
    ASSERT_NE(copy, nullptr);

    // The question is asked and answered while trigger() runs, so the answer has to be waiting
    // beforehand.
    messages.answer(core::mesajSonucu::Hayir);
    copy->trigger();
    EXPECT_EQ(count(QStringLiteral("TEKLIF")), 1) << "a no copies nothing";
    EXPECT_TRUE(opened.empty());

    // Drops the first round's messages, so that the message at index 0 below is the second round's
    // question.
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    copy->trigger();
    ASSERT_EQ(count(QStringLiteral("TEKLIF")), 2);
    // The copy gets a higher number than the source, so the maximum is the new quotation.
    const double fisno = value(QStringLiteral("TEKLIF"), QStringLiteral("MAX(FISNO)"), QStringLiteral("1=1")).toDouble();
    EXPECT_EQ(messages.shown().at(0).text, documents::messages::AskCopyRevision);
    EXPECT_EQ(messages.lastText(), documents::messages::Done);
    ASSERT_EQ(opened.size(), 1U);
    // The opener is handed a condition with a single parameter, the copy's number, and not that of
    // the revision's quotation.
    ASSERT_EQ(opened.front().csorgu.params().size(), 1);
    EXPECT_EQ(opened.front().csorgu.params().at(0).value.toDouble(), fisno);
    EXPECT_EQ(opened.front().cActivePage, QStringLiteral("1"));
    EXPECT_EQ(opened.front().sender, viewer.get());
    EXPECT_EQ(opened.front().extras, (QVariantHash{{QStringLiteral("dTarih"), session().Bugun},
                                                  {QStringLiteral("cFisTuru"), QStringLiteral("Verilen")}}))
        << "the names of the quotation opener's parameters, as the menu passes them";
    // Four rows: the lines PK and B, and two components for the package.
    EXPECT_EQ(count(QStringLiteral("TEKHAR"), QStringLiteral("FISNO = %1").arg(fisno)), 4) << "the package expanded anew";
    EXPECT_TRUE(viewer->isVisible()) << "the viewer stays open beside the copy";
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(HistoryViews);

/*
 * Opens the history viewer on the log tables of a sample document and checks which rows it shows,
 * how it refuses edits and how a form's menu item leads to it. The fixture writes three history
 * rows through KayitLogla, and each test picks among them with a condition or through the record
 * its form stands on. The viewer appears only after a modal filter dialog, so each opening goes
 * through answeringFilter, which queues the answer before the blocking call starts. Tests tune the
 * viewer through one extension entry in the session's registry, and fill it before they open the
 * viewer it should affect.
 */
#include "framework/forms/lineswriter.h"
#include "framework/forms/tfbaseformdbm.h"
#include "framework/forms/tfmastdet2.h"
#include "framework/grid/datagrid.h"
#include "framework/logview/logviewextensions.h"
#include "framework/logview/tflogviewm.h"
#include "framework/widgets/dblabel.h"
#include "framework/widgets/editorfactory.h"
#include "core/history/recordhistory.h"
#include "core/registry/registry.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/framework/documenttest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace vexa;
using framework::TfLogViewM;
using platform::SqlCondition;
using State = platform::Dataset::State;

namespace {

// Shared by the grants in SetUp and by cmodul of both forms, so that the granted rights and the
// forms' module cannot drift apart.
const QString LoggedModule = QStringLiteral("M_ORNEKBELGE");
// Lines belong to their document by BELGENO and are numbered by SIRANO. Document 2 has the lines
// A2 and B2, and B2 is number 2.
const framework::LineTable LoggedLines{QStringLiteral("ORNEKBELGEH"), {QStringLiteral("BELGENO")}, QStringLiteral("SIRANO")};

/// The document's header on a single-table form, and the document with its
/// lines on a document form.
class BelgeTek final : public framework::TfBaseFormDBM
{
public:
    using TfBaseFormDBM::TfBaseFormDBM;
    // The members are filled before the base call, so that they are in place when the base class
    // shows the form.
    void MasterShow() override
    {
        cTblName = QStringLiteral("ORNEKBELGE");
        cmodul = LoggedModule;
        objkod = QStringLiteral("9003");
        TfBaseFormDBM::MasterShow();
    }
};

class LoggedForm final : public framework::Tfmastdet2
{
public:
    explicit LoggedForm(core::Session &session)
        : Tfmastdet2(session)
    {
        setObjectName(QStringLiteral("fOrnekBelge"));
        // The datasets are handed over in the constructor body because they are members of this
        // class: they are constructed after the Tfmastdet2 base and do not exist yet while it is
        // being built.
        setMaster(belge, QStringLiteral("ornekbelge"));
        setDetail(satirlar, QStringLiteral("ornekbelgeh"), LoggedLines);
    }
    void MasterShow() override
    {
        cTblName = QStringLiteral("ORNEKBELGE");
        cPKey = QStringList{QStringLiteral("BELGENO")};
        cmodul = LoggedModule;
        objkod = QStringLiteral("9003");
        Tfmastdet2::MasterShow();
    }
    platform::MemoryDataset belge;
    platform::MemoryDataset satirlar;
};

/// Answers the filter dialog that `open` shows: OK, or cancel.
template<typename Open>
auto answeringFilter(bool ok, Open open)
{
    bool seen = false;
    // open() does not return until the dialog is closed, so the answer has to be queued first. The
    // zero timer fires on the next turn of an event loop, and that is the dialog's own loop inside
    // open().
    QTimer::singleShot(0, qApp, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A failed ASSERT returns from this lambda only, not from the test; `seen` then stays
        // false and the check after open() fails as well.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        ok ? dialog->accept() : dialog->reject();
    });
    // The result is kept in a variable, so `open` must return a value; callers that only trigger a
    // menu action return 0.
    auto result = open();
    EXPECT_TRUE(seen) << "the filter dialog came first";
    return result;
}

// Searches the application's top-level widgets, because triggering a menu item returns no pointer
// to the form it opened. The first match wins, so a test has to destroy one viewer before it looks
// for the next. Callers put the result into a unique_ptr and so take over its deletion.
TfLogViewM *openViewer()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *viewer = dynamic_cast<TfLogViewM *>(w))
            return viewer;
    return nullptr;
}

// Walks the whole dataset and leaves its cursor at the end; an empty dataset gives an empty list.
QStringList column(platform::Dataset &data, const QString &field)
{
    QStringList values;
    for (data.first(); !data.eof(); data.next())
        values << data.fieldByName(field).value().toString();
    return values;
}

class LogView : public vexa::testing::DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before the connection is used.
        if (IsSkipped())
            return;
        grant(LoggedModule, {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        grant(QStringLiteral("M_YTK"), {QStringLiteral("YTK_LOGVIEW")});
        // E2 is also the EVRAKNO of document 2, which is how the village lookup of the first test
        // finds this row.
        conn().exec(QStringLiteral("INSERT INTO KOY (KOY, ACIKLAMA) VALUES ('E2', 'İkinci Köy')"));
        // Document 2 changed once and kept as a revision; document 1 changed once.
        log(2, QStringLiteral("U"));
        log(2, QStringLiteral("R"));
        log(1, QStringLiteral("U"));
    }

    // Writes one history row of the given kind for document `no`. The kind is what the tests later
    // select by in LOGTIP. The function returns void because ASSERT_TRUE needs that.
    void log(int no, const QString &kind)
    {
        ASSERT_TRUE(core::KayitLogla(session(), QStringLiteral("ORNEKBELGE"), SqlCondition::equals(QStringLiteral("BELGENO"), no), {},
                                     kind, 0));
    }

    // Repeated calls reach the same entry, so a test can set lookups, lines and actions in
    // separate statements.
    framework::LogViewExtension &extension()
    {
        return session().registry().part<framework::LogViewExtensions>().extend(QStringLiteral("ornekbelge_log"));
    }

    // Answers the filter dialog with OK and owns the viewer that comes back, so it is destroyed at
    // the end of the caller's scope. `sender` is what the viewer offers as SenderForm; without one
    // that is null.
    std::unique_ptr<TfLogViewM> open(const SqlCondition &condition, QObject *sender = nullptr)
    {
        return std::unique_ptr<TfLogViewM>(answeringFilter(true, [&] {
            return framework::LogViewMAc(session(), QStringLiteral("Geçmiş"), QStringLiteral("ORNEKBELGE_LOG"),
                                         QStringLiteral("ORNEKBELGEH_LOG"), QStringLiteral("9003"), condition, sender);
        }));
    }

    static SqlCondition ofKind(const QString &kind) { return SqlCondition::equals(QStringLiteral("LOGTIP"), kind); }

    // Looks at the direct children of TopLevelComponent only and passes over those that are no
    // data controls. The field name is compared without regard to case; null means the screen has
    // no item for the field.
    static QWidget *controlOf(const TfLogViewM &viewer, const QString &field)
    {
        for (QWidget *child : viewer.TopLevelComponent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (framework::DataControl *control = framework::EditorFactory::dataControl(child);
                control && control->link().fieldName().compare(field, Qt::CaseInsensitive) == 0)
                return child;
        return nullptr;
    }
};

TEST_P(LogView, ARowIsShownWithItsDetailsLookupsAndLinesAndNeverEdited)
{
    // The lookup takes the row's EVRAKNO, finds it in KOY.KOY and shows ACIKLAMA as the extra
    // field KOYADI: E2 becomes İkinci Köy.
    framework::LogViewLookup village;
    village.name = QStringLiteral("KOYADI");
    village.label = QStringLiteral("Köy Adı");
    village.size = 100;
    village.keyField = QStringLiteral("EVRAKNO");
    village.table = QStringLiteral("KOY");
    village.keyColumn = QStringLiteral("KOY");
    village.resultColumn = QStringLiteral("ACIKLAMA");
    extension().lookups = {village};
    // Only the line whose number is the document's own stands under it.
    extension().lines = framework::LogViewLineFilter{QStringLiteral("SIRANO"), QStringLiteral("BELGENO")};

    // Document 2 has a U row and an R row; the first condition drops R and the second drops
    // document 1, so exactly one row is left.
    auto viewer = open(SqlCondition(QStringLiteral("LOGTIP <> 'R'")) && SqlCondition::equals(QStringLiteral("BELGENO"), 2));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Geçmiş"));
    EXPECT_EQ(viewer->cmodul, QStringLiteral("M_GNL_LOGVIEW"));
    EXPECT_EQ(viewer->apkey(), QStringLiteral("LOGREFNO;"));
    EXPECT_EQ(column(viewer->qry(), QStringLiteral("EVRAKNO")), QStringList{QStringLiteral("E2")}) << "no revision, no other document";
    for (QAction *button : {viewer->btnyeni, viewer->btniptal, viewer->btnedit, viewer->btnpost, viewer->btncancel})
        EXPECT_FALSE(button->isVisible()) << qPrintable(button->objectName());
    EXPECT_TRUE(viewer->btnCikis->isVisible());

    // The details and lines are read only after the change to the record page.
    ASSERT_TRUE(viewer->SayfaGec(viewer->TabSheet1, false));
    EXPECT_EQ(viewer->dSet.state(), State::Browse);
    EXPECT_EQ(viewer->dSet.fieldByName(QStringLiteral("EVRAKNO")).asString(), QStringLiteral("E2"));
    EXPECT_EQ(viewer->dSet.fieldByName(QStringLiteral("KOYADI")).asString(), QStringLiteral("İkinci Köy"));
    EXPECT_EQ(viewer->logTip(), QStringLiteral("U"));
    EXPECT_FALSE(viewer->dblblLOGTIP->text().isEmpty());
    EXPECT_EQ(viewer->dblblLOGUSER->text(), QStringLiteral("7"));
    EXPECT_EQ(viewer->PageGiris->tabText(0), QStringLiteral("Genel"));
    EXPECT_EQ(viewer->PageGiris->tabText(1), QStringLiteral("Geçmiş Bilgisi"));
    EXPECT_TRUE(viewer->pnlDetay->isVisibleTo(viewer.get()));
    EXPECT_EQ(column(viewer->dSetH, QStringLiteral("SIRANO")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(column(viewer->dSetH, QStringLiteral("MALZEME")), QStringList{QStringLiteral("B2")});

    // Every way into an edit ends before it starts: no lock, no change.
    EXPECT_FALSE(run([&] { viewer->dSet.edit(); }));
    EXPECT_FALSE(run([&] { viewer->btneditClick(); }));
    QWidget *description = controlOf(*viewer, QStringLiteral("ACIKLAMA"));
    ASSERT_NE(description, nullptr);
    // Starts false and keeps that value if the write ends in an exception instead of a return
    // value.
    bool written = false;
    run([&] { written = framework::EditorFactory::dataControl(description)->link().writeText(QStringLiteral("Değişti")); });
    EXPECT_FALSE(written);
    EXPECT_EQ(viewer->dSet.state(), State::Browse);
    EXPECT_EQ(viewer->dSet.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Belge 2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT")), 0);
    // The refusals are silent: none of the three attempts above may have shown a message.
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*viewer, QStringLiteral("logview"));
}

TEST_P(LogView, ActionsShowOnTheRowKindsTheyServeAndScreenItemsFollowTheHistoryColumns)
{
    QStringList ran;
    framework::LogViewAction action;
    action.objectName = QStringLiteral("mGeriAl");
    action.caption = QStringLiteral("Geri Al");
    action.logTypes = {QStringLiteral("R")};
    // A second condition beside logTypes: the item shows only if the row kind fits and this
    // returns true.
    action.offered = [](const TfLogViewM &viewer) { return viewer.SenderForm != nullptr; };
    action.run = [&ran](TfLogViewM &viewer) { ran << viewer.logTip(); };
    extension().actions = {action};
    QObject sender;

    struct Case
    {
        QString kind;
        QObject *sender;
        bool shown;
    };
    // The first case meets both conditions. The second fails on the kind U, the third on the
    // missing sender, so each condition is seen to hide the item by itself.
    for (const Case &c : {Case{QStringLiteral("R"), &sender, true}, Case{QStringLiteral("U"), &sender, false},
                          Case{QStringLiteral("R"), nullptr, false}}) {
        SCOPED_TRACE(qPrintable(c.kind));
        auto viewer = open(ofKind(c.kind) && SqlCondition::equals(QStringLiteral("BELGENO"), 2), c.sender);
        ASSERT_TRUE(viewer->SayfaGec(viewer->TabSheet1, false));
        // The item is found in all three cases; a row it does not serve hides it and does not
        // remove it.
        auto *item = viewer->ppMenu->findChild<QAction *>(QStringLiteral("mGeriAl"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), c.shown);
        if (c.shown) {
            item->trigger();
            // Just one case triggers the action, so the list holds a single R, read from the
            // viewer the action was given.
            EXPECT_EQ(ran, QStringList{QStringLiteral("R")});
        }
    }

    // A field the history table lacks loses its item, unless the table's
    // screen shows such fields on purpose.
    conn().exec(QStringLiteral("DELETE FROM YSAHA WHERE DOSYA = 'ORNEKBELGE_LOG' AND SADI = 'TARIH'"));
    // Only the YSAHA row was deleted and the table keeps its column, so the viewer goes by YSAHA
    // when it drops the item.
    auto viewer = open(ofKind(QStringLiteral("U")));
    EXPECT_EQ(controlOf(*viewer, QStringLiteral("TARIH")), nullptr);
    EXPECT_NE(controlOf(*viewer, QStringLiteral("ACIKLAMA")), nullptr);
    extension().keepsForeignItems = true;
    // A new viewer is opened because the first one was built before the setting changed.
    auto keeping = open(ofKind(QStringLiteral("U")));
    EXPECT_NE(controlOf(*keeping, QStringLiteral("TARIH")), nullptr);
}

TEST_P(LogView, TheBaseFormsHistoryItemOpensTheViewerOnTheRecordsHistory)
{
    auto single = std::make_unique<BelgeTek>(session());
    single->MasterShow();
    // The current record decides whose history opens, so the form has to stand on document 2
    // before the item is triggered.
    ASSERT_TRUE(single->qry().locate(QStringLiteral("BELGENO"), 2));
    ASSERT_TRUE(single->SayfaGec(single->TabSheet1, false));
    // The viewer puts this title in brackets behind its own, as checked below.
    single->setWindowTitle(QStringLiteral("Belgeler"));
    auto *item = single->ppMenu->findChild<QAction *>(QStringLiteral("mKayitGecmisi"));
    ASSERT_NE(item, nullptr);

    // A cancelled filter dialog opens nothing.
    answeringFilter(false, [&] {
        item->trigger();
        return 0;
    });
    EXPECT_EQ(openViewer(), nullptr);

    answeringFilter(true, [&] {
        item->trigger();
        return 0;
    });
    std::unique_ptr<TfLogViewM> viewer(openViewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Kayıt Geçmişi (Belgeler)"));
    EXPECT_EQ(viewer->cTblName, QStringLiteral("ORNEKBELGE_LOG"));
    EXPECT_FALSE(viewer->lDetay) << "a single-table form has no lines";
    EXPECT_EQ(viewer->objkod, QStringLiteral("9003"));
    EXPECT_TRUE(viewer->SenderForm.data() == single.get());
    EXPECT_EQ(column(viewer->qry(), QStringLiteral("EVRAKNO")), QStringList{QStringLiteral("E2")}) << "the record's own, without its revision";
    // Destroyed here so that the next openViewer() cannot find this viewer again.
    viewer.reset();

    auto document = std::make_unique<LoggedForm>(session());
    document->MasterShow();
    ASSERT_TRUE(document->qry().locate(QStringLiteral("BELGENO"), 2));
    ASSERT_TRUE(document->SayfaGec(document->TabSheet1, false));
    // On the document form the item sits in PpMenuMD, not in ppMenu as on the single-table form.
    auto *documentItem = document->PpMenuMD->findChild<QAction *>(QStringLiteral("mKayitGecmisi"));
    ASSERT_NE(documentItem, nullptr);
    answeringFilter(true, [&] {
        documentItem->trigger();
        return 0;
    });
    viewer.reset(openViewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->cTblNameH, QStringLiteral("ORNEKBELGEH_LOG"));
    EXPECT_TRUE(viewer->lDetay);
    ASSERT_TRUE(viewer->SayfaGec(viewer->TabSheet1, false));
    // No line filter is set in this test, so both lines of document 2 appear, where the first test
    // saw only B2.
    EXPECT_EQ(column(viewer->dSetH, QStringLiteral("MALZEME")), (QStringList{QStringLiteral("A2"), QStringLiteral("B2")}));
}

} // namespace

// TEST_P alone only defines the tests; this creates their runs for the backends.
VEXA_INSTANTIATE_BACKENDS(LogView);

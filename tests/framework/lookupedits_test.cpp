/*
 * Exercises the two edits with a lookup button: TQVLDBComEdit5, which works on a dataset field,
 * and TaComboEdit, which has only its text. The first fixture needs no database: its registered
 * lookup stores each request in `asked` and returns `answer`, so a test sets the answer, presses
 * the button or F6 and then compares the request and the stored value. Colour tables skip that
 * lookup and open a modal dialog, which a timer answers. The second fixture stores screen items in
 * a database, builds the edits from them and checks their settings, the lookup on a click and the
 * code check on leaving.
 */
#include "framework/lookups/tacomboedit.h"
#include "framework/lookups/tqvldbcomedit5.h"

#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/lookups/lookupexitcheck.h"
#include "framework/lookups/lookuptables.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/editbutton.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace vexa;
using framework::LookupRequest;
using framework::LookupResult;
using framework::TaComboEdit;
using framework::TQVLDBComEdit5;
using Glyph = framework::TQVLDBComEdit5::TButtonGlyphKind;

namespace {

/// Answers the colour dialog that the code under test opens modally, on the
/// next turns of its event loop; records the colour it opened on.
class ColourDialogAnswer
{
public:
    /// `choice`: the colour to accept; none: cancel.
    explicit ColourDialogAnswer(std::optional<QColor> choice)
    {
        // The dialog does not exist yet when this object is made, so the timer looks for it every
        // 10 ms. The connection ends with m_poll, so the captured `this` is not used after the
        // object is gone.
        QObject::connect(&m_poll, &QTimer::timeout, [this, choice] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the answer, so that a dialog is answered once only.
            m_poll.stop();
            // Read before setCurrentColor, which would overwrite the colour the dialog started
            // with.
            opened = dialog->currentColor();
            if (choice) {
                dialog->setCurrentColor(*choice);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_poll.start(10);
    }

    // Stays empty if no colour dialog came up, which one test expects.
    std::optional<QColor> opened;

private:
    QTimer m_poll;
};

/// An edit bound to the field KODU or RENK of a one-row record, on a session
/// without a database; lookups of table "TSTKOD" answer `answer` and record
/// what they were asked.
class LookupEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"KODU", "RENK"})
            record.addField(QLatin1String(name), platform::FieldType::Text, 20);
        record.open();
        record.append();
        record.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("AB"));
        // Posted, so that a later isEditing() proves that the edit itself put the record into
        // editing.
        record.post();
        session.registry().part<framework::LookupTables>().registerLookup(
            QStringLiteral("TSTKOD"), [this](core::Session &, const LookupRequest &r, platform::Database &) {
                // The request is copied, so a test can read it after the call. `answer` is read at
                // call time, so a test may change it between two clicks without registering again.
                asked = r;
                return answer;
            });
    }

    QString value(const char *field) const { return record.fieldByName(QLatin1String(field)).asString(); }

    // Declared before the session, which takes its file path from it; members are destroyed in
    // reverse order, so the directory outlives the session.
    QTemporaryDir config;
    core::Session session{config.filePath(QStringLiteral("vexa.ini"))};
    core::ScriptedMessages messages;
    platform::MemoryDataset record;
    // Empty until a lookup runs, which lets a test prove that none was asked.
    std::optional<LookupRequest> asked;
    // Holds the chosen values, or nothing after reset(), which stands for a list closed without a
    // choice.
    LookupResult answer;
};

TEST_F(LookupEdits, TheBuiltInGlyphsComeInTheirOrderAndTheCellsFollowTheImage)
{
    TQVLDBComEdit5 edit(session);
    // The names are read from the enum itself, so a renamed, added or reordered glyph kind fails
    // the comparison.
    const QMetaEnum kinds = QMetaEnum::fromType<Glyph>();
    QStringList names;
    for (int i = 0; i < kinds.keyCount(); ++i)
        names << QLatin1String(kinds.key(i));
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("gkSearch gkSave gkFile gkAdd gkRemove gkHome gkOpen gkCheck gkEllipsis gkMail gkTime "
                             "gkDate gkCustom gkHelp gkSilly gkCancel"));
    EXPECT_EQ(edit.ButtonGlyphKind(), Glyph::gkCustom);
    for (int i = 0; i < kinds.keyCount(); ++i) {
        const auto kind = Glyph(kinds.value(i));
        // gkCustom stands for an image set from outside, so there is no built-in picture to check.
        if (kind == Glyph::gkCustom)
            continue;
        SCOPED_TRACE(kinds.key(i));
        // Set to 3 first, so that the fall back to 1 by setButtonGlyphKind can be seen.
        edit.setButtonNumGlyphs(3);
        edit.setButtonGlyphKind(kind);
        EXPECT_EQ(edit.ButtonGlyph().size(), QSize(13, 13)) << "its resource image";
        EXPECT_EQ(edit.ButtonNumGlyphs(), 1);
        EXPECT_FALSE(edit.button()->icon().isNull());
    }

    // The cell count follows from width and height: 52/13 gives 4 and 26/13 gives 2, while 78/13
    // would be 6 and is capped at 4. An image narrower than it is high, or an empty one, counts as
    // 1. For 30 by 13 there is no whole quotient, so the earlier 3 stays.
    const struct
    {
        QSize size;
        int before;
        int cells;
    } images[] = {
        {QSize(52, 13), 1, 4}, {QSize(26, 13), 1, 2}, {QSize(10, 13), 3, 1},
        {QSize(30, 13), 3, 3}, // no whole multiple: as it was
        {QSize(78, 13), 1, 4}, {QSize(), 3, 1},
    };
    for (const auto &c : images) {
        SCOPED_TRACE(::testing::PrintToString(c.size.width()));
        // Has to come before setButtonNumGlyphs, because choosing a built-in glyph sets the count
        // back to 1. It also makes the change to gkCustom below visible.
        edit.setButtonGlyphKind(Glyph::gkSearch);
        edit.setButtonNumGlyphs(c.before);
        QPixmap image(c.size);
        if (!c.size.isEmpty())
            image.fill(Qt::red);
        edit.setButtonGlyph(image);
        EXPECT_EQ(edit.ButtonNumGlyphs(), c.cells);
        EXPECT_EQ(edit.ButtonGlyphKind(), Glyph::gkCustom);
    }
    // The same upper limit of 4 holds for a count set directly.
    edit.setButtonNumGlyphs(6);
    EXPECT_EQ(edit.ButtonNumGlyphs(), 4);
}

TEST_F(LookupEdits, TheButtonSitsInsideTheRightEndAndTheTextStopsBeforeIt)
{
    TQVLDBComEdit5 edit(session);
    EXPECT_EQ(edit.ButtonCaption(), QStringLiteral("..."));
    EXPECT_EQ(edit.ButtonWidth(), 20);
    EXPECT_EQ(edit.ButtonCursor(), TQVLDBComEdit5::TButtonCursor::cuArrow);
    EXPECT_EQ(edit.button()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(edit.ButtonFlat());
    EXPECT_EQ(edit.ButtonLayout(), TQVLDBComEdit5::TButtonLayout::boGlyphLeft);
    EXPECT_EQ(edit.button()->focusPolicy(), Qt::NoFocus) << "a click leaves the focus in the edit";

    edit.show();
    edit.resize(200, 24);
    // The frame takes 2 pixels on each side: the button ends at 200 - 2 = 198, starts at 198 - 20
    // = 178 and is 24 - 4 = 20 high. The text margin is the button width plus 4.
    EXPECT_EQ(edit.button()->geometry(), QRect(178, 2, 20, 20)) << "inside the frame: left 200 - 20 - 4 of the inner area";
    EXPECT_EQ(edit.textMargins().right(), 24);
    edit.setButtonWidth(30);
    // A new width moves the left edge and keeps the right one: 198 - 30 = 168, with a margin of 30
    // + 4.
    EXPECT_EQ(edit.button()->geometry(), QRect(168, 2, 30, 20));
    EXPECT_EQ(edit.textMargins().right(), 34);
    edit.setFrame(false);
    edit.resize(150, 30);
    EXPECT_EQ(edit.button()->geometry(), QRect(120, 0, 30, 30)) << "without a frame: the whole height";

    edit.setEnabled(false);
    EXPECT_FALSE(edit.button()->isEnabled());
    edit.setEnabled(true);
    EXPECT_TRUE(edit.button()->isEnabled());

    edit.link().bind(&record, QStringLiteral("KODU"));
    edit.link().setReadOnly(true);
    // isHidden() reports the button's own state, whatever the visibility of its parents. The
    // margin falls back to the bare 4 pixels, so the text gets the button's space.
    EXPECT_TRUE(edit.button()->isHidden());
    EXPECT_EQ(edit.textMargins().right(), 4);
}

TEST_F(LookupEdits, F6AndTheButtonRunTheButtonHandlerWhenOneIsSet)
{
    TQVLDBComEdit5 edit(session);
    edit.link().bind(&record, QStringLiteral("KODU"));
    QTest::keyClick(&edit, Qt::Key_F6);
    edit.button()->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << "no handler: nothing happens";

    int clicks = 0;
    edit.setOnClickButton([&] { ++clicks; });
    QTest::keyClick(&edit, Qt::Key_F6);
    EXPECT_EQ(clicks, 1);
    edit.button()->click();
    EXPECT_EQ(clicks, 2);
    // The result says whether the key was used up; false leaves it to the normal key handling.
    EXPECT_FALSE(edit.OnKeyDownXX(Qt::Key_F5)) << "other keys pass";

    // The exception must not leave the key event: it ends as a message, and the test goes on after
    // keyClick.
    edit.setOnClickButton([] { throw platform::UserError(QStringLiteral("Olmadı")); });
    QTest::keyClick(&edit, Qt::Key_F6);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Olmadı")) << "through the error boundary";

    // The counting handler is put back, so that the unchanged count below can only come from the
    // read-only state and not from a handler that does not count.
    edit.setOnClickButton([&] { ++clicks; });
    edit.link().setReadOnly(true);
    QTest::keyClick(&edit, Qt::Key_F6);
    EXPECT_EQ(clicks, 2) << "a read-only edit has no button";
}

TEST_F(LookupEdits, TheButtonStoresTheLookupsChoiceInTheField)
{
    TQVLDBComEdit5 edit(session);
    edit.link().bind(&record, QStringLiteral("KODU"));
    edit.setXlTable(QStringLiteral("TSTKOD"));
    // The placeholder is handed on as it stands, together with the dataset; the edit does not fill
    // it in, as the request below shows.
    edit.setXlFilter(QStringLiteral("GRUP=:KODU"));
    edit.setXlOrder(QStringLiteral("ADI"));
    edit.setXlKey(QStringLiteral("KOD"));

    // Several chosen keys are joined with a semicolon into the one field.
    answer = QStringList{QStringLiteral("K1"), QStringLiteral("K2")};
    edit.btnclick();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->table, QStringLiteral("TSTKOD"));
    EXPECT_EQ(asked->filter, QStringLiteral("GRUP=:KODU"));
    EXPECT_EQ(asked->order, QStringLiteral("ADI"));
    EXPECT_EQ(asked->keyField, QStringLiteral("KOD"));
    EXPECT_TRUE(asked->returnFields.isEmpty());
    EXPECT_EQ(asked->dataset, &record);
    EXPECT_EQ(asked->searchText, QStringLiteral("AB")) << "the edit's text";
    EXPECT_EQ(value("KODU"), QStringLiteral("K1;K2"));
    EXPECT_TRUE(record.isEditing());
    EXPECT_EQ(edit.text(), QStringLiteral("K1;K2"));

    // With no choice the field must keep its value; it must not be emptied.
    answer.reset();
    edit.btnclick();
    EXPECT_EQ(value("KODU"), QStringLiteral("K1;K2")) << "nothing chosen";

    const platform::SqlCondition group = platform::SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("A"));
    // Replaces the lookup settings as a whole: the text filter set above is gone from the next
    // request, and the condition takes its place.
    edit.setCodeLookup({QStringLiteral("TSTKOD"), group, QStringLiteral("KOD"), QStringLiteral("KOD")});
    answer = QStringList{QStringLiteral("K3")};
    edit.btnclick();
    EXPECT_EQ(asked->filter, QString());
    // The conditions are compared by their SQL text.
    EXPECT_EQ(asked->condition.sql(), group.sql());
    EXPECT_EQ(edit.XlTable(), QStringLiteral("TSTKOD"));
    EXPECT_EQ(value("KODU"), QStringLiteral("K3"));
}

TEST_F(LookupEdits, AColourFieldStoresTheChosenColourAsANumberAndShowsIt)
{
    TQVLDBComEdit5 edit(session);
    edit.link().bind(&record, QStringLiteral("RENK"));
    // The table name xColor selects the colour dialog in place of a list. Other tests write it as
    // XCOLOR and with blanks around it, so neither case nor outer blanks count.
    edit.setXlTable(QStringLiteral("xColor"));
    record.edit();
    // No number, so the dialog starts on black; the plain edit further down answers the same text
    // with an error.
    record.fieldByName(QStringLiteral("RENK")).setValue(QStringLiteral("mavi"));
    {
        // The block ends this helper and its timer before the next one is made, so two helpers
        // never compete for one dialog.
        ColourDialogAnswer dialog(QColor(1, 2, 3));
        edit.btnclick();
        ASSERT_TRUE(dialog.opened);
        EXPECT_EQ(*dialog.opened, QColor(Qt::black)) << "a text that is no number";
    }
    EXPECT_FALSE(asked) << "no list for a colour";
    // For the colour 1, 2, 3 that is 1 + 2·256 + 3·65536 = 1 + 512 + 196608 = 197121.
    EXPECT_EQ(value("RENK"), QStringLiteral("197121")) << "red + green·256 + blue·65536";
    // Background and text get the same colour, so the edit looks like a colour patch and the
    // number does not show.
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(1, 2, 3));

    record.fieldByName(QStringLiteral("RENK")).setValue(QStringLiteral("255"));
    {
        ColourDialogAnswer dialog(std::nullopt);
        edit.btnclick();
        ASSERT_TRUE(dialog.opened);
        // 255 fills only the lowest part, which is red.
        EXPECT_EQ(*dialog.opened, QColor(255, 0, 0));
    }
    EXPECT_EQ(value("RENK"), QStringLiteral("255")) << "cancelled: the start colour";
}

TEST_F(LookupEdits, ThePlainEditLooksUpWithoutARecord)
{
    // There is no field here: the edit's own text is both the search text and the place where the
    // choice goes.
    TaComboEdit edit(session);
    EXPECT_EQ(edit.button()->text(), QStringLiteral("..."));
    EXPECT_EQ(edit.button()->buttonWidth(), 20);
    edit.setXlTable(QStringLiteral("TSTKOD"));
    edit.setXlKey(QStringLiteral("KOD"));
    edit.setText(QStringLiteral("K"));

    answer = QStringList{QStringLiteral("K7")};
    QTest::keyClick(&edit, Qt::Key_F6);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->dataset, nullptr);
    EXPECT_EQ(asked->searchText, QStringLiteral("K"));
    EXPECT_EQ(edit.text(), QStringLiteral("K7"));
    answer.reset();
    edit.button()->click();
    EXPECT_EQ(edit.text(), QStringLiteral("K7")) << "nothing chosen";

    int own = 0;
    // A handler of its own replaces the built-in lookup, so the counter rises and no list is asked
    // for.
    edit.setOnButtonClick([&] { ++own; });
    QTest::keyClick(&edit, Qt::Key_F6);
    EXPECT_EQ(own, 1);
    // lookupButtonClick is the built-in action, so a handler can still call it; the rest of the
    // test runs through this handler.
    edit.setOnButtonClick([&] { edit.lookupButtonClick(); });

    edit.setXlTable(QStringLiteral("XCOLOR"));
    edit.setText(QStringLiteral("255"));
    {
        ColourDialogAnswer dialog(QColor(0, 0, 255));
        edit.button()->click();
        ASSERT_TRUE(dialog.opened);
        EXPECT_EQ(*dialog.opened, QColor(255, 0, 0));
    }
    // Blue is the highest part: 255·65536 = 16711680.
    EXPECT_EQ(edit.text(), QStringLiteral("16711680"));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0, 0, 255));

    edit.setText(QStringLiteral("mavi"));
    // Must stay unused: the text fails to convert before a dialog opens, so `opened` remains
    // empty.
    ColourDialogAnswer none(std::nullopt);
    edit.button()->click();
    EXPECT_FALSE(none.opened);
    EXPECT_EQ(messages.lastText(), QStringLiteral("\"mavi\" geçerli bir tam sayı değil")) << "the conversion error";
}

/// A screen of three lookup items built on a record.
class LookupEditScreen : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The base SetUp may have skipped the test and then only returned, so stop before the
        // database is touched.
        if (IsSkipped())
            return;
        struct Row
        {
            const char *itm, *field, *table, *filter, *order, *key, *readOnly;
        };
        // The second row writes xcolor with blanks, to show that it is still taken as a colour.
        // The third is read-only through E, the other two are not, through H.
        const Row rows[] = {
            {"0001", "KODU", "OKOD", "FALAN='AKTIVITE'", "OKOD", "OKOD", "H"},
            {"0002", "RENK", " xcolor ", "", "", "", "H"},
            {"0003", "SEMT", "SEMT", "", "", "SEMT", "E"},
        };
        // Raised once for each row, where XTOP is set. Braced lists are evaluated from left to
        // right, so XTAB further down sees the raised value: the rows get top 30, 60 and 90 with
        // tab 1, 2 and 3.
        int tab = 0;
        for (const Row &r : rows)
            db().exec(QStringLiteral("INSERT INTO YITMLKD (XOBJ, XITM, XTYP, XLEFT, XTOP, XWIDTH, XHEIGHT, XITMGET, XITMTIP, "
                                     "XLTABLE, XLFILTER, XLORDER, XLKEY, XREADONLY, XINDEX, XNULL, XTAB) VALUES ('0900', "
                                     ":XITM, 'dbledit', 10, :XTOP, 150, 24, :XITMGET, '', :XLTABLE, :XLFILTER, :XLORDER, "
                                     ":XLKEY, :XREADONLY, 'H', 'H', :XTAB)"),
                      {{"XITM", QLatin1String(r.itm)},
                       {"XTOP", ++tab * 30},
                       {"XITMGET", QLatin1String(r.field)},
                       {"XLTABLE", QLatin1String(r.table)},
                       {"XLFILTER", QLatin1String(r.filter)},
                       {"XLORDER", QLatin1String(r.order)},
                       {"XLKEY", QLatin1String(r.key)},
                       {"XREADONLY", QLatin1String(r.readOnly)},
                       {"XTAB", tab}});
        // The one known code, TEL; the tests type ZIY when they need a code that is not found.
        db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD) VALUES ('AKTIVITE', 'TEL')"));
        // SEHIR has no item on the screen, so it stays empty, which the last test relies on.
        for (const char *name : {"KODU", "RENK", "SEMT", "SEHIR"})
            data.addField(QLatin1String(name), platform::FieldType::Text, 20);
        data.open();
        // The record stays in its insert state and is not posted, so the tests can write to its
        // fields at once.
        data.append();
        owner.setObjectName("fkart");
        parent = new QWidget(&owner);
        parent->setObjectName("pnl");
    }

    void build(platform::Dataset *dataSource)
    {
        framework::EkranItemleriOlustur(session(), owner, QStringLiteral("0900"), dataSource, *parent,
                                        framework::FormRow::Ignore, framework::ScreenSource::Firm);
    }
    // Control names are made of the parent's name, an N, the item number and the field, as in
    // pnl_N_0001_KODU. A missing control gives null.
    TQVLDBComEdit5 *edit(const char *name) { return parent->findChild<TQVLDBComEdit5 *>(QLatin1String(name)); }

    // Declared before `owner`, so the edits are destroyed before the dataset they are bound to.
    platform::MemoryDataset data;
    QWidget owner;
    QWidget *parent = nullptr;
};

TEST_P(LookupEditScreen, ADblEditItemGetsItsSettingsAndHandlers)
{
    build(&data);
    TQVLDBComEdit5 *code = edit("pnl_N_0001_KODU");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->XlTable(), QStringLiteral("OKOD"));
    EXPECT_EQ(code->XlFilter(), QStringLiteral("FALAN='AKTIVITE'"));
    EXPECT_EQ(code->XlOrder(), QStringLiteral("OKOD"));
    EXPECT_EQ(code->XlKey(), QStringLiteral("OKOD"));
    EXPECT_EQ(code->property(framework::LookupTableProperty).toString(), QStringLiteral("OKOD"));
    ASSERT_TRUE(code->OnClickButton());
    ASSERT_TRUE(code->OnExit());

    // The exit handler is the code check; the button handler the lookup.
    ASSERT_TRUE(code->link().write(QStringLiteral("ZIY")));
    // The answer is scripted before the handler runs, because the question is asked and answered
    // inside that call.
    messages.answer(core::mesajSonucu::Hayir);
    code->OnExit()();
    EXPECT_EQ(messages.lastText(), QStringLiteral("ZIY\r\n\r\n Kod bulunamadı. Yeni Kayıt?"));
    messages.clear();
    // TEL is in the OKOD table, so the same handler now has nothing to ask.
    ASSERT_TRUE(code->link().write(QStringLiteral("TEL")));
    code->OnExit()();
    EXPECT_TRUE(messages.shown().isEmpty());
    // The registered lookup below writes here by reference, so it may be called only while this
    // test body runs.
    std::optional<LookupRequest> asked;
    session().registry().part<framework::LookupTables>().registerLookup(
        QStringLiteral("OKOD"), [&](core::Session &, const LookupRequest &r, platform::Database &) -> LookupResult {
            asked = r;
            return QStringList{QStringLiteral("FAX")};
        });
    code->OnClickButton()();
    ASSERT_TRUE(asked);
    // The request carries the filter from the item's row, and the click writes the answer into the
    // bound field.
    EXPECT_EQ(asked->filter, QStringLiteral("FALAN='AKTIVITE'"));
    EXPECT_EQ(data.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("FAX"));

    TQVLDBComEdit5 *colour = edit("pnl_N_0002_RENK");
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->OnClickButton());
    EXPECT_FALSE(colour->OnExit()) << "no code check for a colour";

    TQVLDBComEdit5 *district = edit("pnl_N_0003_SEMT");
    ASSERT_TRUE(district);
    EXPECT_TRUE(district->button()->isHidden()) << "read-only";
    EXPECT_TRUE(district->OnExit());

    // Builds the same items again under the same parent. The edit now found by the old name has no
    // handler, so it is a new one and not that of the first build.
    build(nullptr);
    ASSERT_TRUE(edit("pnl_N_0001_KODU"));
    EXPECT_FALSE(edit("pnl_N_0001_KODU")->OnClickButton()) << "the designer's build has no data source";
}

TEST_P(LookupEditScreen, LeavingTheEditForAnotherControlChecksTheCode)
{
    build(&data);
    TQVLDBComEdit5 *code = edit("pnl_N_0001_KODU");
    TQVLDBComEdit5 *colour = edit("pnl_N_0002_RENK");
    owner.show();
    owner.activateWindow();
    // Focus changes reach the widgets only in an active window; without this wait, leaving the
    // edit would not start the check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("ZIY"));
    // Scripted before the focus moves, because the question comes up inside setFocus.
    messages.answer(core::mesajSonucu::Hayir);
    colour->setFocus();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("ZIY\r\n\r\n Kod bulunamadı. Yeni Kayıt?"));
    EXPECT_EQ(data.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("ZIY")) << "No keeps the typed code";

    messages.clear();
    code->setFocus();
    // Nothing was typed this time, yet ZIY is still unknown, so the question comes again.
    colour->setFocus();
    EXPECT_EQ(messages.shown().size(), 1) << "every exit checks";
    messages.clear();
    colour->setFocus();
    code->setFocus();
    EXPECT_TRUE(messages.shown().isEmpty()) << "a colour field has no check";

    // A new code the record cannot start (no city) brings the focus back.
    session().registry().part<framework::LookupExitRules>().registerDefaults(
        QStringLiteral("OKOD"), framework::codeWithRecordField(QStringLiteral("SEHIR"), QStringLiteral("Şehir girilmemiş")));
    // Yes asks for a new record, but the rule needs SEHIR, which is empty: the question is
    // followed by the rule's refusal, two messages in all.
    messages.answer(core::mesajSonucu::Evet);
    colour->setFocus();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("Şehir girilmemiş"));
    // Right after the call the focus is still on the colour edit. It goes back only once the event
    // loop runs, so the next line has to wait for it.
    EXPECT_TRUE(colour->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->hasFocus(); }));
}

// Creates the runs of the two screen tests for the backends; the LookupEdits tests are plain
// TEST_F and run once.
VEXA_INSTANTIATE_BACKENDS(LookupEditScreen);

} // namespace

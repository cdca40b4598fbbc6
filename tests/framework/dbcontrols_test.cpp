/*
 * Puts data-bound widgets and an in-memory dataset side by side and checks that values pass both
 * ways. The fixture holds a two-row dataset; make() has EditorFactory build a control for a field,
 * and value() reads the field itself, so a test can tell what the control shows from what is
 * stored. Typed text stays in the control until Return, a focus change or a post hands it to the
 * field, and text that cannot be accepted stays there for correction. Other tests cover read-only
 * and required colours, lookups and the choice of control by field type.
 */
#include "framework/widgets/dbcheckbox.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbdateedit.h"
#include "framework/widgets/dbdatetimeedit.h"
#include "framework/widgets/dbedit.h"
#include "framework/widgets/dbimage.h"
#include "framework/widgets/dblabel.h"
#include "framework/widgets/dblookupedit.h"
#include "framework/widgets/dbmemo.h"
#include "framework/widgets/dbtrackbar.h"
#include "framework/widgets/editorfactory.h"
#include "platform/db/civiltime.h"

#include "core/messages/scriptedmessages.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "tests/support/qtprinters.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexa;
using framework::ControlKind;
using framework::DataControl;
using framework::EditorFactory;
using platform::Dataset;
using platform::FieldType;

namespace {

/// A dataset whose rows may not change, as a query dataset without an updater.
class LockedDataset : public platform::MemoryDataset
{
public:
    bool canModify() const override { return !locked; }
    // A plain flag that notifies nobody; a test closes and reopens the dataset after changing it
    // so that the controls ask canModify() again.
    bool locked = false;
};

const framework::EditorColors colors{QColor(0xE7, 0xEC, 0xFF), QColor(0xBD, 0xC1, 0xC4), QColor(0xE2, 0xE2, 0xE0),
                                     QColor(Qt::black)};

QByteArray pngBytes()
{
    // Width and height differ so that the QSize(4, 3) check would notice them swapped.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// One account card row with a field of every type.
class DbControlsTest : public ::testing::Test
{
protected:
    DbControlsTest()
    {
        dataset.addField(QStringLiteral("ADI"), FieldType::Text, 20);
        // With this format 1234.5 reads 1.234,500: Turkish separators and three fixed decimals.
        dataset.addField(QStringLiteral("MIKTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.000"));
        dataset.addField(QStringLiteral("DURUM"), FieldType::Text, 1);
        dataset.addField(QStringLiteral("AKTIF"), FieldType::Boolean);
        dataset.addField(QStringLiteral("NOTLAR"), FieldType::Memo);
        dataset.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        dataset.addField(QStringLiteral("SEVIYE"), FieldType::Integer);
        dataset.addField(QStringLiteral("RESIM"), FieldType::Blob);
        dataset.open();
        addRow("Ankara", 1234.5, "E", vexa::platform::civilDateTime(QDate(2026, 3, 1), QTime(9, 30)), 2);
        addRow("Bursa", 7, "H", QDateTime(), 5);
        // Adding leaves the dataset on Bursa, so go back: the tests begin on Ankara.
        dataset.first();
    }

    void addRow(const char *name, double quantity, const char *state, const QDateTime &date, int level)
    {
        dataset.append();
        dataset.fieldByName(QStringLiteral("ADI")).setValue(QString::fromUtf8(name));
        dataset.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
        dataset.fieldByName(QStringLiteral("DURUM")).setValue(QString::fromLatin1(state));
        dataset.fieldByName(QStringLiteral("AKTIF")).setValue(level > 3);
        dataset.fieldByName(QStringLiteral("NOTLAR")).setValue(QString(QString::fromUtf8(name) + QStringLiteral(" notu")));
        dataset.fieldByName(QStringLiteral("TARIH")).setValue(date);
        dataset.fieldByName(QStringLiteral("SEVIYE")).setValue(level);
        dataset.fieldByName(QStringLiteral("RESIM")).setValue(pngBytes());
        dataset.post();
    }

    template<typename Control>
    Control &make(ControlKind kind, const char *field)
    {
        // parent is passed as the Qt parent, so the control lives as long as the fixture and the
        // returned reference stays valid throughout a test. The cast checks that the factory chose
        // the class the test expects.
        QWidget *widget = factory.create(kind, &dataset, QString::fromLatin1(field), &parent);
        auto *control = dynamic_cast<Control *>(widget);
        EXPECT_NE(control, nullptr);
        return *control;
    }

    QVariant value(const char *field) { return dataset.fieldByName(QString::fromLatin1(field)).value(); }

    // Members are destroyed in reverse order: parent goes first and takes the controls with it
    // while the dataset they are bound to still exists.
    LockedDataset dataset;
    EditorFactory factory{colors};
    QWidget parent;
};

TEST_F(DbControlsTest, EditingAnEditWritesTheFieldAndCancelRestoresIt)
{
    auto &edit = make<framework::DbEdit>(ControlKind::Edit, "ADI");
    EXPECT_EQ(edit.text(), QStringLiteral("Ankara"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Adana"));
    EXPECT_EQ(value("ADI"), QStringLiteral("Ankara")) << "written only when editing finishes";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(dataset.state(), Dataset::State::Edit);
    EXPECT_EQ(value("ADI"), QStringLiteral("Adana"));
    dataset.cancel();
    EXPECT_EQ(edit.text(), QStringLiteral("Ankara"));
    dataset.next();
    EXPECT_EQ(edit.text(), QStringLiteral("Bursa"));
}

TEST_F(DbControlsTest, APostStoresWhatIsStillBeingTyped)
{
    auto &edit = make<framework::DbEdit>(ControlKind::Edit, "ADI");
    auto &memo = make<framework::DbMemo>(ControlKind::Memo, "NOTLAR");
    auto &check = make<framework::DbCheckBox>(ControlKind::CheckBox, "DURUM");
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Adana"));
    memo.setPlainText(QStringLiteral("yeni not"));
    check.click(); // starts the edit while the others still hold what was typed
    EXPECT_EQ(dataset.state(), Dataset::State::Edit);
    // Entering Edit must not reload the controls from their fields, or the typed text would be
    // lost.
    EXPECT_EQ(edit.text(), QStringLiteral("Adana"));
    // Neither Return nor a focus change has written the two texts; the post itself has to collect
    // them from the controls before it stores the row.
    dataset.post();
    EXPECT_EQ(value("ADI"), QStringLiteral("Adana"));
    EXPECT_EQ(value("NOTLAR"), QStringLiteral("yeni not"));
}

TEST_F(DbControlsTest, NumberEditsShowTheFieldsDecimals)
{
    auto &edit = make<framework::DbEdit>(ControlKind::Edit, "MIKTAR");
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,500"));
    EXPECT_TRUE(edit.alignment().testFlag(Qt::AlignRight));
    // Overrides the three decimals of the field's display format.
    edit.setDecimals(1);
    EXPECT_EQ(edit.text(), QStringLiteral("1.234,5"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("2.500,25"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(value("MIKTAR").toDouble(), 2500.25);
    // The field keeps 2500.25 in full; only the text is rounded to one decimal, with the half
    // going up to ,3.
    EXPECT_EQ(edit.text(), QStringLiteral("2.500,3"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Return);
    // An emptied number edit writes null, not 0.
    EXPECT_TRUE(value("MIKTAR").isNull());

    auto &level = make<framework::DbEdit>(ControlKind::Edit, "SEVIYE");
    level.setDecimals(2);
    EXPECT_EQ(level.text(), QStringLiteral("2")) << "a whole number keeps no decimals";
}

TEST_F(DbControlsTest, AFocusedNumberEditTypesTurkishNumbersByTheEditFormat)
{
    core::ScriptedMessages messages;
    // The # places are optional and there is no grouping, so 1234.5 shows as 1234,5 while focused.
    // The point in the format stands for the decimal separator, which appears as a comma.
    dataset.fieldByName(QStringLiteral("MIKTAR")).setEditFormat(QStringLiteral("#.###"));
    dataset.fieldByName(QStringLiteral("SEVIYE")).setEditFormat(QStringLiteral("#"));
    auto &quantity = make<framework::DbEdit>(ControlKind::Edit, "MIKTAR");
    auto &level = make<framework::DbEdit>(ControlKind::Edit, "SEVIYE");
    EXPECT_EQ(quantity.text(), QStringLiteral("1.234,500"));
    parent.show();
    QApplication::setActiveWindow(&parent);
    // Focus events arrive only in an active window, so the checks on the focused format need this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    quantity.setFocus();
    EXPECT_EQ(quantity.text(), QStringLiteral("1234,5")) << "the edit format while focused";
    const auto type = [](framework::DbEdit &edit, const char *text) {
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(text));
        QTest::keyClick(&edit, Qt::Key_Return);
    };

    // The point is the Turkish thousands separator and must have three digits after it: "2.5" is
    // refused, while "2.500" below means 2500.
    type(quantity, "2.5");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("MIKTAR alanına girilen \"2.5\" bir sayı değil"));
    EXPECT_EQ(dataset.state(), Dataset::State::Browse) << "a refused text changes nothing";
    EXPECT_EQ(value("MIKTAR"), QVariant(1234.5));
    EXPECT_EQ(quantity.text(), QStringLiteral("2.5")) << "it stays for correction";

    type(quantity, "2.500");
    EXPECT_EQ(value("MIKTAR"), QVariant(2500.0));
    EXPECT_EQ(quantity.text(), QStringLiteral("2500"));
    // Typing into level moves the focus away from quantity, which then returns to its display
    // format.
    type(level, "1.234");
    EXPECT_EQ(value("SEVIYE"), QVariant(qlonglong(1234)));
    EXPECT_EQ(quantity.text(), QStringLiteral("2.500,000")) << "the display format without the focus";
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(DbControlsTest, EveryKindShowsAndWritesItsField)
{
    auto &check = make<framework::DbCheckBox>(ControlKind::CheckBox, "DURUM");
    auto &boolean = make<framework::DbCheckBox>(ControlKind::CheckBox, "AKTIF");
    auto &combo = make<framework::DbComboBox>(ControlKind::ComboEdit, "DURUM");
    // The two lists run in parallel: the first holds what the user sees, the second what the field
    // stores, so Evet goes with E and Hayır with H.
    combo.setItems({QStringLiteral("Evet"), QStringLiteral("Hayır")}, {QStringLiteral("E"), QStringLiteral("H")});
    auto &label = make<framework::DbLabel>(ControlKind::DataLabel, "MIKTAR");
    auto &time = make<framework::DbDateTimeEdit>(ControlKind::Time, "TARIH");
    auto &track = make<framework::DbTrackBar>(ControlKind::TrackBar, "SEVIYE");
    track.setRange(0, 8);
    auto &image = make<framework::DbImage>(ControlKind::Image, "RESIM");

    EXPECT_TRUE(check.isChecked());
    EXPECT_FALSE(boolean.isChecked());
    EXPECT_EQ(combo.currentText(), QStringLiteral("Evet"));
    EXPECT_EQ(label.text(), QStringLiteral("1.234,500"));
    EXPECT_EQ(time.dateTime(), vexa::platform::civilDateTime(QDate(2026, 3, 1), QTime(9, 30)));
    EXPECT_EQ(track.value(), 2);
    EXPECT_EQ(image.pixmap().size(), QSize(4, 3));

    check.click();
    EXPECT_EQ(value("DURUM"), QStringLiteral("H"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Hayır")) << "follows the field assigned elsewhere";
    boolean.click();
    EXPECT_EQ(value("AKTIF"), true);
    combo.setCurrentIndex(0);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the test emits it
    // to stand in for the user.
    Q_EMIT combo.activated(0);
    EXPECT_EQ(value("DURUM"), QStringLiteral("E"));
    EXPECT_TRUE(check.isChecked());
    // triggerAction, unlike setValue, emits actionTriggered, as a user's step does; the bar goes
    // from 2 to 3.
    track.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(value("SEVIYE"), 3);
    time.setDateTime(vexa::platform::civilDateTime(QDate(2026, 4, 2), QTime(8, 0)));
    // setDateTime does not emit editingFinished, so the signal that ends an edit is raised by
    // hand.
    Q_EMIT time.editingFinished();
    EXPECT_EQ(value("TARIH").toDateTime(), vexa::platform::civilDateTime(QDate(2026, 4, 2), QTime(8, 0)));

    dataset.post();
    dataset.next();
    EXPECT_EQ(time.text().trimmed(), QString()) << "a null date-time shows blank";
    EXPECT_TRUE(boolean.isChecked());
    EXPECT_EQ(track.value(), 5);
    EXPECT_EQ(label.text(), QStringLiteral("7,000"));
}

TEST_F(DbControlsTest, ReadOnlyFollowsTheDatasetFieldAndMark)
{
    auto &edit = make<framework::DbEdit>(ControlKind::Edit, "ADI");
    auto &lookup = make<framework::DbLookupEdit>(ControlKind::LookupEdit, "ADI");
    const auto background = [](QWidget &w) { return w.palette().color(QPalette::Base); };
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(background(edit), colors.edit);
    EXPECT_TRUE(lookup.lookupAction()->isVisible());

    dataset.locked = true;
    dataset.close();
    dataset.open();
    EXPECT_TRUE(edit.isReadOnly()) << "a dataset that cannot be modified";
    EXPECT_EQ(background(edit), colors.readOnly);
    EXPECT_FALSE(lookup.lookupAction()->isVisible());
    dataset.locked = false;
    dataset.close();
    dataset.open();
    // The row just posted stays current, which is why ADI reads Çorum further down.
    addRow("Çorum", 1, "E", QDateTime(), 1);
    EXPECT_FALSE(edit.isReadOnly());

    dataset.fieldByName(QStringLiteral("ADI")).setReadOnly(true);
    // The test refreshes the link so that the control reads the field's changed property.
    edit.link().refresh();
    EXPECT_TRUE(edit.isReadOnly()) << "a read-only field";
    dataset.fieldByName(QStringLiteral("ADI")).setReadOnly(false);
    edit.link().setReadOnly(true);
    EXPECT_TRUE(edit.isReadOnly()) << "a read-only mark";
    // write() reports the refusal by returning false, and the field keeps its value.
    EXPECT_FALSE(edit.link().write(QStringLiteral("X")));
    EXPECT_EQ(value("ADI"), QStringLiteral("Çorum"));

    edit.link().setRequired(true);
    EXPECT_EQ(background(edit), colors.required) << "required wins over read-only";
    auto &other = make<framework::DbEdit>(ControlKind::Edit, "MIKTAR");
    EXPECT_EQ(background(other), colors.edit);
    dataset.fieldByName(QStringLiteral("MIKTAR")).setRequired(true);
    other.link().refresh();
    // Required can come from the field as well as from the mark on the link.
    EXPECT_TRUE(other.link().isRequired());
    EXPECT_EQ(background(other), colors.required);
}

TEST_F(DbControlsTest, ARefusedTextStaysWithTheFocusAndTheFieldKeepsItsValue)
{
    core::ScriptedMessages messages;
    auto &quantity = make<framework::DbEdit>(ControlKind::Edit, "MIKTAR");
    // The same kind, Edit, gives a DbDateEdit here because TARIH is a date-time field.
    auto &date = make<framework::DbDateEdit>(ControlKind::Edit, "TARIH");
    auto &name = make<framework::DbEdit>(ControlKind::Edit, "ADI");
    // Refuses a new name from the field's change handler. Abort is silent, so the last case
    // expects no box.
    dataset.fieldByName(QStringLiteral("ADI")).setOnChange([](platform::Field &) { throw platform::Abort(); });
    // On the stack though it has a parent: it is destroyed at the end of the test, before parent,
    // and takes itself off the parent's child list, so it is not deleted twice.
    QLineEdit next(&parent);
    parent.show();
    QApplication::setActiveWindow(&parent);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    const QDateTime march = vexa::platform::civilDateTime(QDate(2026, 3, 1), QTime(9, 30));

    const struct
    {
        QWidget *edit;
        const char *typed;
        const char *message; // none: the field's own handler refused it silently
    } cases[] = {
        {&quantity, "abc12x", "MIKTAR alanına girilen \"abc12x\" bir sayı değil"},
        {&date, "31.02.2026", "\"31.02.2026\" geçerli bir tarih değil"},
        {&date, "3102.2026", "\"3102.2026\" geçerli bir tarih değil"},
        {&name, "Adana", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // One ScriptedMessages serves all the rows, so it is emptied to count the boxes of this
        // row alone.
        messages.clear();
        // The table holds QWidget pointers to two control classes; the cast needs both to derive
        // from QLineEdit.
        auto &edit = static_cast<QLineEdit &>(*c.edit);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        // Leaving as Enter does in a form: the focus goes to the next control.
        next.setFocus(Qt::TabFocusReason);
        EXPECT_EQ(messages.shown().size(), c.message ? 1 : 0);
        if (c.message && !messages.shown().isEmpty()) {
            EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.typed)) << "the text stays for correction";
        EXPECT_TRUE(edit.hasFocus()) << "and the edit keeps the focus";
        EXPECT_EQ(value("MIKTAR"), QVariant(1234.5));
        EXPECT_EQ(value("TARIH"), QVariant(march));
        EXPECT_EQ(value("ADI"), QStringLiteral("Ankara"));

        // A post asks the edit for it again: refused, nothing is posted.
        dataset.edit();
        // The unaccepted text is still pending in the edit, so the post asks for it, is refused
        // and throws; the dataset stays in its editing state.
        EXPECT_THROW(dataset.post(), platform::Abort);
        EXPECT_TRUE(dataset.isEditing());
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.typed));
        // Esc takes the text back; the next Esc would be the form's.
        QTest::keyClick(&edit, Qt::Key_Escape);
        // With nothing pending, the cancel below and the next row start from stored values.
        EXPECT_FALSE(dynamic_cast<DataControl &>(edit).hasPendingEdit());
        EXPECT_NE(edit.text(), QString::fromUtf8(c.typed));
        dataset.cancel();
    }

    // Corrected, it is written.
    date.setFocus();
    date.selectAll();
    QTest::keyClicks(&date, QStringLiteral("28.02.2026"));
    QTest::keyClick(&date, Qt::Key_Return);
    // Expected from the date alone: the 09:30 the field held before is not carried over.
    EXPECT_EQ(value("TARIH"), QVariant(vexa::platform::civilDateTime(QDate(2026, 2, 28))));
}

TEST_F(DbControlsTest, TheLookupButtonAndF6AskForTheList)
{
    auto &lookup = make<framework::DbLookupEdit>(ControlKind::LookupEdit, "ADI");
    QSignalSpy asked(&lookup, &framework::DbLookupEdit::lookupRequested);
    lookup.lookupAction()->trigger();
    QTest::keyClick(&lookup, Qt::Key_F6);
    EXPECT_EQ(asked.count(), 2);
}

TEST(EditorFactory, ChoosesTheControlByTypeAndKindName)
{
    const struct
    {
        FieldType type;
        ControlKind kind;
    } byType[] = {
        {FieldType::Text, ControlKind::Edit},        {FieldType::Float, ControlKind::Edit},
        {FieldType::Integer, ControlKind::Edit},     {FieldType::Memo, ControlKind::Memo},
        {FieldType::DateTime, ControlKind::Edit},    {FieldType::Boolean, ControlKind::CheckBox},
        {FieldType::Blob, ControlKind::Image},
    };
    for (const auto &c : byType)
        EXPECT_EQ(EditorFactory::kindFor(c.type), c.kind) << int(c.type);

    // Names are matched without regard to surrounding blanks or case; one that is not known gives
    // nullopt instead of a default kind.
    EXPECT_EQ(framework::controlKindFromName(QStringLiteral(" dbchkbx ")), ControlKind::CheckBox);
    EXPECT_EQ(framework::controlKindFromName(QStringLiteral("DBTKBAR")), ControlKind::TrackBar);
    EXPECT_EQ(framework::controlKindFromName(QStringLiteral("DBGRID")), std::nullopt);

    platform::MemoryDataset dataset;
    dataset.addField(QStringLiteral("NOTLAR"), FieldType::Memo);
    dataset.open();
    EditorFactory factory(colors);
    QWidget parent;
    // createFor takes the kind from the field's type, so Memo leads to a DbMemo already linked to
    // NOTLAR.
    QWidget *memo = factory.createFor(dataset, QStringLiteral("NOTLAR"), &parent);
    EXPECT_NE(dynamic_cast<framework::DbMemo *>(memo), nullptr);
    EXPECT_EQ(EditorFactory::dataControl(memo)->link().fieldName(), QStringLiteral("NOTLAR"));
    auto *button = factory.create(ControlKind::Button, nullptr, QString(), &parent, QStringLiteral("Kaydet"));
    EXPECT_EQ(qobject_cast<QPushButton *>(button)->text(), QStringLiteral("Kaydet"));
    // A button carries no field link, so dataControl gives null; callers must check before using
    // link().
    EXPECT_EQ(EditorFactory::dataControl(button), nullptr);
    // A null dataset is accepted: the edit is still created, but it cannot be typed into.
    QWidget *unbound = factory.create(ControlKind::Edit, nullptr, QStringLiteral("ADI"), &parent);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(unbound)->isReadOnly()) << "the designer's controls have no dataset";
}

} // namespace

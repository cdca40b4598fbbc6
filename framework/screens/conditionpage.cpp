/*
 * Builds the edits for a query's conditions on a given page and moves values in and out of them by
 * name. The constructor runs build, which fills two structures: lines, in the order of the design,
 * and byName, which leads from an edit's object name to the edit. The accessors find a single edit
 * through widget and control, or go through lineOf where the line's design or its button group
 * matters. Building does not apply the lines' defaults; reset does, and it can be repeated to
 * restore them.
 */
#include "framework/screens/conditionpage.h"

#include "core/session/session.h"
#include "framework/filter/filterdictionary.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/querydesign.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QIntValidator>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace vexa::framework {

namespace {

using namespace Qt::Literals::StringLiterals;

/// A line and the controls made for it, in the order of its names.
struct BuiltLine
{
    // A copy of the design's line, so the page does not need the QueryDesign once it is built.
    ConditionLine design;
    // For a radio group the one entry is the group box, not its buttons. A free condition has its
    // column, operator and value in this order, and reset and freeCondition cast by these
    // positions.
    QList<QWidget *> edits;
    /// A radio group's buttons.
    QButtonGroup *buttons = nullptr;
    /// The caption and hint labels beside the edits.
    QList<QWidget *> labels;
};

/// The largest whole number of at most `digits` digits (any number for 0).
int largestWhole(int digits)
{
    // Ten digits would no longer fit a 32-bit int, so from there on the type's own limit is used.
    if (digits <= 0 || digits > 9)
        return std::numeric_limits<int>::max();
    // For 3 digits the loop reaches 1000, and one less is 999.
    int largest = 1;
    for (int i = 0; i < digits; ++i)
        largest *= 10;
    return largest - 1;
}

/// The grid columns a row's edits take after the caption's.
int editColumns(const ConditionLine &line)
{
    // A date range of two names with a hint takes 3 columns.
    return int(line.names.size()) + (line.hint.isEmpty() ? 0 : 1);
}

} // namespace

struct ConditionPage::Private
{
    Private(core::Session &s, QWidget &p)
        : session(s)
        , page(p)
    {
    }

    // Held by reference, so the session has to outlive the page; reset still reads the working
    // date and the connection from it.
    core::Session &session;
    // The Qt parent of the controls, which deletes them; this class holds plain pointers and
    // deletes none of them.
    QWidget &page;
    QList<BuiltLine> lines;
    // Also holds the labels of notes. If a name occurs twice, its last edit is found here, while
    // lineOf returns the first line that has it.
    QHash<QString, QWidget *> byName;

    void build(const QueryDesign &design);
    QList<QWidget *> editsOf(BuiltLine &line);
    const BuiltLine &lineOf(const QString &name) const;
    void reset(BuiltLine &line, QHash<QString, QStringList> &columnsOfTable);
};

ConditionPage::ConditionPage(core::Session &session, const QueryDesign &design, QWidget &page)
    : d(std::make_unique<Private>(session, page))
{
    d->build(design);
}

// Defined here because the unique_ptr can only delete Private where the type is complete.
ConditionPage::~ConditionPage() = default;

// Creates the controls of one line and gives each its name as object name, from which build fills
// byName. Placing them in the grid is left to build. Kinds with a single edit use the first name,
// so the line needs at least one; a free condition needs three.
QList<QWidget *> ConditionPage::Private::editsOf(BuiltLine &line)
{
    const ConditionLine &c = line.design;
    const auto named = [](QWidget *edit, const QString &name) {
        edit->setObjectName(name);
        return edit;
    };
    QList<QWidget *> edits;
    switch (c.kind) {
    case ConditionKind::Date:
        for (const QString &name : c.names)
            edits << named(new TaDateEdit(&page), name);
        break;
    case ConditionKind::Lookup:
        for (const QString &name : c.names) {
            auto *edit = new TaComboEdit(session, &page);
            edit->setXlTable(c.table);
            edit->setXlKey(c.key);
            edit->setXlOrder(c.key);
            edit->setXlFilter(c.filter);
            edits << named(edit, name);
        }
        break;
    case ConditionKind::Text:
    case ConditionKind::Whole: {
        auto *edit = new QLineEdit(&page);
        // A length of 0 leaves the line edit's own limit in place.
        if (c.length > 0)
            edit->setMaxLength(c.length);
        // With a length of 3 the validator takes 0 to 999. It is a child of the edit and is
        // deleted with it.
        if (c.kind == ConditionKind::Whole)
            edit->setValidator(new QIntValidator(0, largestWhole(c.length), edit));
        edits << named(edit, c.names.first());
        break;
    }
    case ConditionKind::Number:
        edits << named(new TaCalcEdit(&page), c.names.first());
        break;
    case ConditionKind::Choice: {
        auto *choice = new QComboBox(&page);
        choice->addItems(c.items);
        edits << named(choice, c.names.first());
        break;
    }
    case ConditionKind::Radio: {
        auto *group = new QGroupBox(c.caption, &page);
        line.buttons = new QButtonGroup(group);
        auto *layout = new QVBoxLayout(group);
        for (qsizetype i = 0; i < c.items.size(); ++i) {
            auto *button = new QRadioButton(c.items.at(i), group);
            // The button's id is its item's position, so checkedId gives the same index that a
            // combo box would, and value can use it on the line's lists.
            line.buttons->addButton(button, int(i));
            layout->addWidget(button);
        }
        // A new group starts with its first button chosen, even before reset. Without items there
        // is no button 0 and nothing is chosen.
        if (QAbstractButton *first = line.buttons->button(0))
            first->setChecked(true);
        edits << named(group, c.names.first());
        break;
    }
    case ConditionKind::Check:
        edits << named(new QCheckBox(c.caption, &page), c.names.first());
        break;
    case ConditionKind::Free:
        edits << named(new QComboBox(&page), c.names.at(0)) << named(new QComboBox(&page), c.names.at(1))
              << named(new QLineEdit(&page), c.names.at(2));
        break;
    case ConditionKind::Note: {
        auto *note = new QLabel(c.caption, &page);
        note->setWordWrap(true);
        edits << named(note, c.names.first());
        break;
    }
    // Such a line makes no control; build uses it up as a layout instruction and does not pass it
    // on.
    case ConditionKind::Column:
        break;
    }
    // This caps the width of each edit rather than of the line: both dates of a range get the full
    // maximum.
    if (c.width > 0)
        for (QWidget *edit : std::as_const(edits))
            edit->setMaximumWidth(c.width);
    return edits;
}

// Lays the lines out in one grid, group beside group. A group whose widest row has a caption, two
// dates and a hint fills columns 0 to 3, so columns becomes 4 and the next group starts there at
// row 0.
void ConditionPage::Private::build(const QueryDesign &design)
{
    auto *grid = new QGridLayout(&page);
    // The first grid column of the group of rows being laid out, the row
    // next in it, and the columns and rows that the groups so far take.
    int first = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
    QList<QWidget *> notes;
    for (const ConditionLine &c : design.lines) {
        if (c.kind == ConditionKind::Column) {
            first = columns;
            row = 0;
            continue;
        }
        // The reference holds only until the next emplaceBack, which may move the list's storage.
        BuiltLine &line = lines.emplaceBack(BuiltLine{c, {}, nullptr, {}});
        line.edits = editsOf(line);
        for (QWidget *edit : std::as_const(line.edits))
            byName.insert(edit->objectName(), edit);
        // Notes wait until the loop is done, since only then are the full width and the last row
        // of the groups known. Their lines are already stored, so setLineVisible finds them too.
        if (c.kind == ConditionKind::Note) {
            notes << line.edits.first();
            continue;
        }
        // A check box and a radio group show their caption themselves.
        if (c.kind != ConditionKind::Check && c.kind != ConditionKind::Radio && !c.caption.isEmpty())
            grid->addWidget(line.labels.emplaceBack(new QLabel(c.caption, &page)), row, first);
        // The caption's column stays reserved even when no caption is placed there, so check boxes
        // and radio groups line up with the edits of the other rows.
        int column = first;
        for (QWidget *edit : std::as_const(line.edits))
            grid->addWidget(edit, row, ++column);
        if (!c.hint.isEmpty())
            grid->addWidget(line.labels.emplaceBack(new QLabel(c.hint, &page)), row, ++column);
        columns = std::max(columns, first + 1 + editColumns(c));
        // Moves to the next row and keeps the height of the tallest group, below which the notes
        // go.
        rows = std::max(rows, ++row);
    }
    // A design of notes alone leaves columns at 0, and a span has to be at least 1.
    for (QWidget *note : std::as_const(notes))
        grid->addWidget(note, rows++, 0, 1, std::max(columns, 1));
    // The empty row and column past the last ones take up the spare space, which keeps the
    // controls together at the top left.
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(columns, 1);
}

// Any of a line's names finds it, so the second date of a range leads to the same line as the
// first.
const BuiltLine &ConditionPage::Private::lineOf(const QString &name) const
{
    for (const BuiltLine &line : lines)
        if (line.design.names.contains(name))
            return line;
    throw platform::LogicError(u"The query has no condition %1"_s.arg(name));
}

// Puts one line back to its default. columnsOfTable carries the column names already read during
// this pass, so several free conditions on the same table read its dictionary once.
void ConditionPage::Private::reset(BuiltLine &line, QHash<QString, QStringList> &columnsOfTable)
{
    const ConditionLine &c = line.design;
    // Handled before the test for a missing default, because the lists of a free condition have to
    // be filled even without one.
    if (c.kind == ConditionKind::Free) {
        if (!columnsOfTable.contains(c.table)) {
            QStringList names;
            const FilterDictionary dictionary = FilterDictionary::read(session.DBConn, c.table);
            for (const FilterField &f : dictionary.fields())
                names << f.SADI;
            columnsOfTable.insert(c.table, names);
        }
        const QStringList &names = columnsOfTable[c.table];
        auto *column = static_cast<QComboBox *>(line.edits.at(0));
        column->clear();
        column->addItems(names);
        // A default that is not among the columns gives -1, which leaves no column chosen.
        column->setCurrentIndex(int(names.indexOf(c.defaultValue)));
        auto *op = static_cast<QComboBox *>(line.edits.at(1));
        op->clear();
        op->addItems(freeConditionOperators());
        op->setCurrentIndex(0);
        static_cast<QLineEdit *>(line.edits.at(2))->clear();
        return;
    }
    // Only a null default means none; an empty one that is not null is applied and empties a text
    // edit.
    if (c.defaultValue.isNull())
        return;
    switch (c.kind) {
    case ConditionKind::Date: {
        const QDate today = session.Bugun;
        const bool year = c.defaultValue == QLatin1String("YEAR");
        for (qsizetype i = 0; i < line.edits.size(); ++i) {
            // For YEAR the first edit gets 1 January and the second 31 December of the working
            // date's year; a line with a single date gets 1 January. Any other default stands for
            // the working date itself.
            const QDate day = !year ? today : i == 0 ? QDate(today.year(), 1, 1) : QDate(today.year(), 12, 31);
            static_cast<TaDateEdit *>(line.edits.at(i))->setDate(day);
        }
        break;
    }
    case ConditionKind::Lookup:
    case ConditionKind::Text:
    case ConditionKind::Whole:
        // The cast relies on TaComboEdit being a line edit, as text and setText do for lookups.
        for (QWidget *edit : std::as_const(line.edits))
            static_cast<QLineEdit *>(edit)->setText(c.defaultValue);
        break;
    case ConditionKind::Number:
        // Defaults are read with a point as decimal separator whatever the user's locale; a text
        // that is no number gives 0.
        static_cast<TaCalcEdit *>(line.edits.first())->setValue(QLocale::c().toDouble(c.defaultValue));
        break;
    case ConditionKind::Choice:
        static_cast<QComboBox *>(line.edits.first())->setCurrentIndex(int(c.items.indexOf(c.defaultValue)));
        break;
    case ConditionKind::Radio:
        // The default is compared with the items, not with the values behind them. One that is not
        // listed finds no button and leaves the choice as it is.
        if (QAbstractButton *button = line.buttons->button(int(c.items.indexOf(c.defaultValue))))
            button->setChecked(true);
        break;
    case ConditionKind::Check:
        // Any default other than E clears the box.
        static_cast<QCheckBox *>(line.edits.first())->setChecked(c.defaultValue == QLatin1String("E"));
        break;
    case ConditionKind::Free:
    case ConditionKind::Note:
    case ConditionKind::Column:
        break;
    }
}

void ConditionPage::reset()
{
    // Lives for one pass only, so the next reset reads the field dictionaries afresh.
    QHash<QString, QStringList> columnsOfTable;
    for (BuiltLine &line : d->lines)
        d->reset(line, columnsOfTable);
}

void ConditionPage::setLineVisible(const QString &name, bool visible) const
{
    const BuiltLine &line = d->lineOf(name);
    for (QWidget *w : line.edits + line.labels)
        w->setVisible(visible);
}

QWidget &ConditionPage::widget(const QString &name) const
{
    if (QWidget *found = d->byName.value(name))
        return *found;
    throw platform::LogicError(u"The query has no condition %1"_s.arg(name));
}

// Combo boxes are tried first because they are no line edits; anything that is neither, such as a
// check box, ends in control's LogicError.
QString ConditionPage::text(const QString &name) const
{
    QWidget &w = widget(name);
    if (auto *choice = dynamic_cast<QComboBox *>(&w))
        return choice->currentText();
    return control<QLineEdit>(name).text();
}

void ConditionPage::setText(const QString &name, const QString &text) const
{
    control<QLineEdit>(name).setText(text);
}

QDate ConditionPage::date(const QString &name) const
{
    return control<TaDateEdit>(name).date();
}

void ConditionPage::setDate(const QString &name, const QDate &date) const
{
    control<TaDateEdit>(name).setDate(date);
}

double ConditionPage::number(const QString &name) const
{
    return control<TaCalcEdit>(name).value();
}

void ConditionPage::setNumber(const QString &name, double value) const
{
    control<TaCalcEdit>(name).setValue(value);
}

int ConditionPage::index(const QString &name) const
{
    if (const BuiltLine &line = d->lineOf(name); line.buttons)
        return line.buttons->checkedId();
    return control<QComboBox>(name).currentIndex();
}

void ConditionPage::setIndex(const QString &name, int index) const
{
    if (const BuiltLine &line = d->lineOf(name); line.buttons) {
        // An index without a button leaves the present choice alone.
        if (QAbstractButton *button = line.buttons->button(index))
            button->setChecked(true);
        return;
    }
    control<QComboBox>(name).setCurrentIndex(index);
}

// With items A and B, values 1 and 2 and the second chosen, this gives 2. Nothing chosen is index
// -1, for which QList::value returns an empty string, as it does for a position past the end of a
// shorter value list.
QString ConditionPage::value(const QString &name) const
{
    const BuiltLine &line = d->lineOf(name);
    const int chosen = index(name);
    const QStringList &values = line.design.values.isEmpty() ? line.design.items : line.design.values;
    return values.value(chosen);
}

bool ConditionPage::isChecked(const QString &name) const
{
    return control<QCheckBox>(name).isChecked();
}

FreeCondition ConditionPage::freeCondition(const QString &name) const
{
    const BuiltLine &line = d->lineOf(name);
    // Only the first of the three names is accepted. The test for the kind is also what the fixed
    // positions and casts below rest on.
    if (line.design.kind != ConditionKind::Free || line.design.names.first() != name)
        throw platform::LogicError(u"The condition %1 is no free condition's column list"_s.arg(name));
    return {static_cast<QComboBox *>(line.edits.at(0))->currentText(),
            static_cast<QComboBox *>(line.edits.at(1))->currentText(), static_cast<QLineEdit *>(line.edits.at(2))->text()};
}

} // namespace vexa::framework

/*
 * Builds and runs the dialog in which a user ticks fields, fills in a condition row for each and
 * gets a filter back. FormShow loads the dictionary, fills the field list and creates the stored
 * rows; later ticks go through CheckListBox2ClickCheck to rebuildRows, which recreates the rows
 * around their saved texts. The rows in Private are the shared state: KosullariYaz reads them as
 * text for storing and rebuilding, while ToolButton3Click reads them as typed values for
 * buildFilter. Button, tick and operator events run inside runControlEvent. FormShow has to run
 * after FTblName is set and before the dialog is used.
 */
#include "framework/filter/tfmfilterfrm.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/filter/filterdictionary.h"
#include "framework/filter/storedfilter.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "framework/widgets/toolbuttons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace vexa::framework {

namespace {

constexpr int RowStep = 23;
constexpr int FirstLabelTop = 13;
constexpr int ControlRise = 5;
constexpr int ControlHeight = 21;
constexpr int LabelHeight = 16;
constexpr int ConditionWidth = 510;
// Label k starts at 13 + 23k and its controls at 8 + 23k. For nine rows the height is 8 + 23 * 9 =
// 215; the last controls start at 192 and end at 213, just inside it.
constexpr int ConditionHeight = FirstLabelTop - ControlRise + RowStep * MaxFilterFields;
constexpr int PictureWidth = 96;
constexpr int FieldListHeight = 160;

/// The picture of the left panel: a funnel.
QPixmap funnelPicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath funnel;
    funnel.moveTo(6, 10);
    funnel.lineTo(58, 10);
    funnel.lineTo(38, 34);
    funnel.lineTo(38, 54);
    funnel.lineTo(26, 60);
    funnel.lineTo(26, 34);
    funnel.closeSubpath();
    p.setPen(QPen(QColor(60, 80, 120), 2));
    p.setBrush(QColor(120, 150, 200));
    p.drawPath(funnel);
    return picture;
}

/// `table`: the table whose field it is, which names the field's DSART
/// when that is refused.
QLineEdit *newEditor(core::Session &session, const QString &table, const FilterField &field, QWidget *parent)
{
    // The kind alone decides the concrete editor class. setEditorText and editorValue cast back by
    // the same kind without a check, so a change of class here must be made in both of them too.
    switch (field.kind()) {
    case FilterFieldKind::Number: {
        auto *edit = new TaCalcEdit(parent);
        edit->setDecimals(0);
        return edit;
    }
    case FilterFieldKind::Date: return new TaDateEdit(parent);
    case FilterFieldKind::Lookup: {
        auto *edit = new TaComboEdit(session, parent);
        edit->setXlTable(field.PDOSYA.trimmed());
        edit->setXlKey(field.PSAHA.trimmed());
        edit->setXlOrder(field.PSAHA.trimmed());
        edit->setXlFilter(field.DSART.trimmed());
        edit->setFilterDesign(QStringLiteral("YSAHA %1.%2").arg(table, field.SADI));
        return edit;
    }
    case FilterFieldKind::Text: break;
    }
    return new QLineEdit(parent);
}

/// Puts a stored or earlier text into an editor; a text the editor cannot
/// take leaves it empty.
void setEditorText(QLineEdit *editor, FilterFieldKind kind, const QString &text)
{
    // A number text that does not parse is set as 0.
    if (kind == FilterFieldKind::Number)
        static_cast<TaCalcEdit *>(editor)->setValue(TaCalcEdit::readNumber(text).value_or(0));
    else if (kind == FilterFieldKind::Date)
        static_cast<TaDateEdit *>(editor)->setDate(TaDateEdit::readDate(text));
    else
        editor->setText(text);
}

QVariant editorValue(const QLineEdit *editor, FilterFieldKind kind)
{
    // Gives the editor's content as a number, a date or a text, the form buildFilter receives;
    // KosullariYaz takes the displayed text instead.
    if (kind == FilterFieldKind::Number)
        return static_cast<const TaCalcEdit *>(editor)->value();
    if (kind == FilterFieldKind::Date)
        return static_cast<const TaDateEdit *>(editor)->date();
    return editor->text();
}

void paintRowControl(QWidget *control, const Skin &skin)
{
    QPalette colours = control->palette();
    // Label, combo box and line edit draw their background from different palette roles, so all
    // three are set to the same colour, and likewise the three text roles below.
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        colours.setColor(role, toQColor(skin.EditRengi));
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role, toQColor(skin.YaziRengi));
    control->setPalette(colours);
    // A label does not fill its background by itself, so without this the colour set above would
    // not show behind it.
    control->setAutoFillBackground(true);
}

} // namespace

struct TfmFilterFrm::Private
{
    // The widgets of one condition. They are children of Panel2, but clearRows deletes them as
    // soon as the row goes. The field pointer comes from the dictionary and is not owned, so rows
    // have to be cleared before the dictionary is replaced.
    struct Row
    {
        const FilterField *field;
        QLabel *label;
        QComboBox *op;
        QLineEdit *first;
        QLineEdit *second;
    };

    explicit Private(core::Session &s)
        : session(s)
    {
    }

    // The pointer refers into the list, so it must not be kept across an append or a clear.
    const Row *rowOf(const QComboBox *box) const
    {
        for (const Row &row : rows) {
            if (row.op == box)
                return &row;
        }
        return nullptr;
    }

    void clearRows()
    {
        // Deleting at once, not with deleteLater, is possible because the callers are FormShow and
        // rebuildRows, neither of which runs from a signal of a row's own widgets. Texts that are
        // still needed must be taken before this.
        for (const Row &row : std::as_const(rows)) {
            delete row.label;
            delete row.op;
            delete row.first;
            delete row.second;
        }
        rows.clear();
    }

    core::Session &session;
    FilterDictionary dictionary;
    // In the order of their labels, top to bottom.
    QList<Row> rows;
};

TfmFilterFrm::TfmFilterFrm(core::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fmFilterFrm"));
    auto *form = new QVBoxLayout(this);
    // Ties the dialog's size to the layout's size hint, which is why showing or hiding Panel1
    // resizes the window with no further code.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    ToolBar1 = newToolBar(this, QStringLiteral("ToolBar1"));
    ToolButton3 = addToolButton(ToolBar1, QStringLiteral("ToolButton3"), QStringLiteral("Ta&mam"));
    ToolButton5 = addToolButton(ToolBar1, QStringLiteral("ToolButton5"), QStringLiteral("Sorgu &Kaydet"));
    ToolButton6 = addToolButton(ToolBar1, QStringLiteral("ToolButton6"), QStringLiteral("&Saha Seç"));
    ToolButton4 = addToolButton(ToolBar1, QStringLiteral("ToolButton4"), QStringLiteral("     &Vazgeç     "));
    form->addWidget(ToolBar1);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(PictureWidth, ConditionHeight);
    Image1 = new QLabel(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 16, 64, 64);
    Image1->setPixmap(funnelPicture());
    middle->addWidget(Panel3);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(ConditionWidth, ConditionHeight);
    middle->addWidget(Panel2);
    form->addLayout(middle);

    ToolBar2 = newToolBar(this, QStringLiteral("ToolBar2"));
    Label1 = new QLabel(QStringLiteral("Listelenecek Max.Kayıt Sayısı"), ToolBar2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setContentsMargins(6, 0, 6, 0);
    ToolBar2->addWidget(Label1);
    SpinEdit1 = new QSpinBox(ToolBar2);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin box clamps to this range, so a negative limit from a stored file appears as 0.
    SpinEdit1->setRange(0, INT_MAX);
    SpinEdit1->setValue(DefaultMaxRecords);
    SpinEdit1->setMinimumWidth(90);
    ToolBar2->addWidget(SpinEdit1);
    form->addWidget(ToolBar2);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(FieldListHeight);
    auto *fieldList = new QVBoxLayout(Panel1);
    fieldList->setContentsMargins(2, 2, 2, 2);
    CheckListBox2 = new QListWidget(Panel1);
    CheckListBox2->setObjectName(QStringLiteral("CheckListBox2"));
    fieldList->addWidget(CheckListBox2);
    form->addWidget(Panel1);

    // Connects a button to a member function through runControlEvent, so that an exception such as
    // the UserError of writeStoredFilter reaches that function and not Qt's signal dispatch.
    const auto handle = [this](QToolButton *button, void (TfmFilterFrm::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { runControlEvent([this, handler] { (this->*handler)(); }); });
    };
    handle(ToolButton3, &TfmFilterFrm::ToolButton3Click);
    handle(ToolButton4, &TfmFilterFrm::ToolButton4Click);
    handle(ToolButton5, &TfmFilterFrm::ToolButton5Click);
    handle(ToolButton6, &TfmFilterFrm::ToolButton6Click);
    // itemChanged also fires when code sets a check state, so code that ticks items itself blocks
    // the list's signals first.
    connect(CheckListBox2, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { runControlEvent([this, item] { CheckListBox2ClickCheck(item); }); });
}

TfmFilterFrm::~TfmFilterFrm() = default;

const FilterDictionary &TfmFilterFrm::fields() const
{
    return d->dictionary;
}

void TfmFilterFrm::FormShow()
{
    const Skin &skin = d->session.slot<Skin>();
    QPalette content = palette();
    content.setColor(QPalette::Window, toQColor(skin.IcerikRengi));
    setPalette(content);
    setAutoFillBackground(true);
    QPalette list = CheckListBox2->palette();
    list.setColor(QPalette::Base, toQColor(skin.IcerikRengi));
    CheckListBox2->setPalette(list);

    // Rows hold pointers obtained from the dictionary, so they go before the next line replaces
    // it.
    d->clearRows();
    d->dictionary = FilterDictionary::read(d->session.DBConn, FTblName);
    {
        // Filling the list would otherwise emit itemChanged for the items and rebuild the rows
        // while the list is incomplete.
        const QSignalBlocker quiet(CheckListBox2);
        CheckListBox2->clear();
        for (const FilterField &field : d->dictionary.fields()) {
            auto *item = new QListWidgetItem(field.label(), CheckListBox2);
            item->setData(Qt::UserRole, field.SADI);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    Panel1->hide();

    // A stored filter that cannot be read is reported and left out; the
    // dialog opens without it.
    runControlEvent([this] {
        const StoredFilter stored = readStoredFilter(storedFilterPath(d->session, FTblName), d->dictionary);
        SpinEdit1->setValue(stored.maxRecords);
        // Each tick below would otherwise call rebuildRows, which deletes and recreates the rows
        // this loop is still adding.
        const QSignalBlocker quiet(CheckListBox2);
        for (const FilterLine &line : stored.lines) {
            // The count of existing rows gives the position: the first row lands at 13, the second
            // at 36, the third at 59. These rows keep the order of the file until the next tick
            // rebuilds them in list order.
            KosulSatiriOlustur(FirstLabelTop + RowStep * int(d->rows.size()), line);
            for (int i = 0; i < CheckListBox2->count(); ++i) {
                if (CheckListBox2->item(i)->data(Qt::UserRole).toString() == line.field)
                    CheckListBox2->item(i)->setCheckState(Qt::Checked);
            }
        }
    });
    // Here rows.first() is the top row and the second "first" is its value editor. The rows may be
    // empty, when nothing was stored or reading failed.
    if (!d->rows.isEmpty())
        d->rows.first().first->setFocus();
}

void TfmFilterFrm::CheckListBox2ClickCheck(QListWidgetItem *item)
{
    // The item already has its new state when this runs, so the count includes it: with nine
    // fields ticked, a tenth tick gives 10 and is taken back.
    int ticked = 0;
    for (int i = 0; i < CheckListBox2->count(); ++i)
        ticked += CheckListBox2->item(i)->checkState() == Qt::Checked ? 1 : 0;
    if (item->checkState() == Qt::Checked && ticked > MaxFilterFields) {
        {
            // Taking the tick back would emit itemChanged again and enter this method a second
            // time. The rows still match the other ticks, so the method returns without a rebuild.
            const QSignalBlocker quiet(CheckListBox2);
            item->setCheckState(Qt::Unchecked);
        }
        core::UyariGoster(QStringLiteral("9 adetten fazla alan seçemezsiniz."));
        return;
    }
    rebuildRows();
}

void TfmFilterFrm::rebuildRows()
{
    // Has to come before clearRows, since the texts exist only in the widgets deleted there. With
    // rows for A and C, ticking B between them gives A, B and C at 13, 36 and 59: A and C get
    // their texts back and B starts empty.
    const QList<FilterLine> earlier = KosullariYaz();
    d->clearRows();
    for (int i = 0; i < CheckListBox2->count(); ++i) {
        const QListWidgetItem *item = CheckListBox2->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        FilterLine line{item->data(Qt::UserRole).toString(), QString(), QString(), QString()};
        for (const FilterLine &e : earlier) {
            if (e.field == line.field)
                line = e;
        }
        KosulSatiriOlustur(FirstLabelTop + RowStep * int(d->rows.size()), line);
    }
}

void TfmFilterFrm::KosulSatiriOlustur(int top, const FilterLine &line)
{
    const FilterField *field = d->dictionary.field(line.field);
    // No row is appended for an unknown field, and as callers derive the position from the number
    // of rows, no gap appears.
    if (!field)
        return;
    const Skin &skin = d->session.slot<Skin>();
    const FilterFieldKind kind = field->kind();
    const QString name = field->SADI;
    const int controlTop = top - ControlRise;

    auto *label = new QLabel(field->label(), Panel2);
    label->setObjectName(name);
    label->setGeometry(10, top, 80, LabelHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);

    auto *box = new QComboBox(Panel2);
    box->setObjectName(name + QLatin1String("_cmb"));
    box->setGeometry(100, controlTop, 80, ControlHeight);
    const QList<FilterOperator> ops = operatorsFor(kind);
    for (const FilterOperator op : ops)
        box->addItem(operatorText(op));
    const std::optional<FilterOperator> stored = operatorFromText(line.op);
    // An operator text that is empty, unknown or not offered for this kind falls back to the
    // kind's default. A newly ticked field takes this path because its line has no operator.
    box->setCurrentIndex(int(ops.indexOf(stored && ops.contains(*stored) ? *stored : defaultOperator(kind))));
    // activated fires only on the user's choice, not on setCurrentIndex, so the second editor's
    // first state is set by the direct call at the end of this method.
    connect(box, &QComboBox::activated, this, [this, box] { runControlEvent([this, box] { OprCBoxSelect(box); }); });

    QLineEdit *first = newEditor(d->session, d->dictionary.table(), *field, Panel2);
    first->setObjectName(name + QLatin1String("_edt1"));
    first->setGeometry(185, controlTop, 150, ControlHeight);
    setEditorText(first, kind, line.first);
    QLineEdit *second = newEditor(d->session, d->dictionary.table(), *field, Panel2);
    second->setObjectName(name + QLatin1String("_edt2"));
    second->setGeometry(350, controlTop, 150, ControlHeight);
    setEditorText(second, kind, line.second);

    for (QWidget *control : {static_cast<QWidget *>(label), static_cast<QWidget *>(box), static_cast<QWidget *>(first),
                             static_cast<QWidget *>(second)}) {
        paintRowControl(control, skin);
        // Widgets added to a parent that is already visible stay hidden until shown. This shows
        // the second editor too, whatever the operator is.
        control->show();
    }
    // The row must be in the list before OprCBoxSelect, which finds it by its box, and that call
    // must follow show() or the second editor would stay visible for every operator.
    d->rows.append({field, label, box, first, second});
    OprCBoxSelect(box);
}

void TfmFilterFrm::OprCBoxSelect(QComboBox *box)
{
    if (const Private::Row *row = d->rowOf(box))
        row->second->setVisible(box->currentText() == operatorText(FilterOperator::Between));
}

QList<FilterLine> TfmFilterFrm::KosullariYaz() const
{
    QList<FilterLine> lines;
    // The second text is taken even while its editor is hidden, so rebuilding or storing the rows
    // does not lose it.
    for (const Private::Row &row : d->rows)
        lines << FilterLine{row.field->SADI, row.op->currentText(), row.first->text(), row.second->text()};
    return lines;
}

void TfmFilterFrm::ToolButton3Click()
{
    QList<FilterRow> rows;
    for (const Private::Row &row : std::as_const(d->rows)) {
        const FilterFieldKind kind = row.field->kind();
        const FilterOperator op = operatorFromText(row.op->currentText()).value_or(defaultOperator(kind));
        // A second value left in a hidden editor must not reach the filter, so it is passed only
        // for Between and is an empty QVariant otherwise.
        rows << FilterRow{row.field->SADI, op, editorValue(row.first, kind),
                          op == FilterOperator::Between ? editorValue(row.second, kind) : QVariant()};
    }
    // If buildFilter throws, neither Fwhere nor Fmaxrec has changed and accept is not reached.
    Fwhere = buildFilter(d->dictionary, rows);
    Fmaxrec = SpinEdit1->value();
    accept();
}

void TfmFilterFrm::ToolButton4Click()
{
    reject();
}

void TfmFilterFrm::ToolButton5Click()
{
    // The rows are stored as they stand on screen, without buildFilter, so a row that OK would
    // refuse can still be stored. The message follows only when the write did not throw.
    writeStoredFilter(storedFilterPath(d->session, FTblName), StoredFilter{SpinEdit1->value(), KosullariYaz()});
    core::UyariGoster(QStringLiteral("Kayıt Tamam"));
}

void TfmFilterFrm::ToolButton6Click()
{
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // while the dialog is not on screen.
    Panel1->setVisible(Panel1->isHidden());
}

void TfmFilterFrm::FormKeyDown(QKeyEvent *event)
{
    // Enter on the number pad carries KeypadModifier, so that one is ignored; with Shift, Ctrl or
    // Alt held the key goes to QDialog.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    // This call does not come from a button's signal, so it needs its own runControlEvent for a
    // refused row to be handled as on a click.
    case Qt::Key_Enter: runControlEvent([this] { ToolButton3Click(); }); return;
    case Qt::Key_Escape: ToolButton4Click(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TfmFilterFrm::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
}

void TfmFilterFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored; centring then would undo a move by the user.
    if (event->spontaneous())
        return;
    if (const QScreen *desktop = screen()) {
        // The frame includes the title bar, and move() takes the frame's corner, so the whole
        // window is centred, not just its content.
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace vexa::framework

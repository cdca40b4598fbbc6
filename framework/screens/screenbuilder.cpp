/*
 * Builds the controls of a designed screen on a parent widget and finds them again afterwards. A
 * build frees the earlier designed controls, reads the rows, lets ScreenItems turn them into
 * items, and creates, names, places and styles one control for each item. The names, the mark word
 * and the other dynamic properties set on the way are the only link between a control and its
 * design. The search functions at the end work from the parent's direct children, so they need no
 * state from the build.
 */
#include "framework/screens/screenbuilder.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/desktop/formpositions.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/screens/screenowner.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/dbcheckbox.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbedit.h"
#include "framework/widgets/editorfactory.h"
#include "platform/usererror.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <algorithm>

namespace vexa::framework {

namespace {

/// A plain label, not a data-aware one drawn on QLabel.
const QLabel *plainLabel(const QObject *child)
{
    const auto *label = qobject_cast<const QLabel *>(child);
    return label && !EditorFactory::dataControl(const_cast<QLabel *>(label)) ? label : nullptr;
}

// Filling must be switched on as well, because a child widget does not paint its Window colour by
// default.
void paint(QWidget &w, const QColor &background, const QColor &text)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    w.setPalette(p);
    w.setAutoFillBackground(true);
}

/// The height a label needs to show its caption centred and whole: the
/// font's line, and as much again above and below as its letters pass the
/// line (the dots over a capital "Ö" or "İ" rise above the ascent of a bold
/// face, which the label's own size hint does not allow for).
int captionHeight(const QLabel &label)
{
    // Glyph tops are negative above the baseline. With ascent 12, descent 3 and a glyph top of
    // -14, the letters pass the line by 2, so a line height of 15 becomes 19 before margins. The
    // excess is added on both sides to keep the caption centred.
    const QFontMetrics metrics(label.font());
    const QRect glyphs = metrics.tightBoundingRect(label.text());
    const int beyond = std::max({0, -(metrics.ascent() + glyphs.top()), glyphs.bottom() - metrics.descent()});
    const QMargins margins = label.contentsMargins();
    return metrics.height() + 2 * beyond + margins.top() + margins.bottom();
}

// Walks a copy of the child list, since each delete changes the parent's own list. Children
// without the designed mark stay.
void freeDesignedControls(QWidget &parent)
{
    const QObjectList children = parent.children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (controlMark(*it) & MarkDesigned)
            delete *it;
}

/// What only some kinds need beyond the editor factory's control.
void applyKind(QWidget &w, const ScreenItem &item, const EditorColors &colors)
{
    // Each case casts to the class it needs and does nothing when the control is of another class.
    // It runs after the control has its geometry, which the label case reads.
    switch (item.kind) {
    case ControlKind::Label:
        if (auto *label = qobject_cast<QLabel *>(&w)) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setBold(*label);
            paint(*label, colors.edit, colors.text);
            // The label only grows: a designed height of 13 with a needed 19 becomes 19, while 30
            // stays 30.
            label->resize(label->width(), std::max(label->height(), captionHeight(*label)));
        }
        break;
    case ControlKind::DataLabel:
        setBold(w);
        // Through the link, which repaints after every change of state.
        if (DataControl *control = EditorFactory::dataControl(&w))
            control->link().setColors({colors.readOnly, colors.readOnly, colors.readOnly, colors.text});
        break;
    case ControlKind::Time:
        if (auto *edit = qobject_cast<QDateTimeEdit *>(&w))
            edit->setDisplayFormat(QStringLiteral("HH:mm"));
        break;
    case ControlKind::TrackBar:
        if (auto *slider = qobject_cast<QSlider *>(&w)) {
            slider->setRange(0, 8);
            slider->setTickInterval(1);
            slider->setTickPosition(QSlider::TicksBelow);
        }
        break;
    case ControlKind::ComboEdit:
        if (auto *combo = dynamic_cast<DbComboBox *>(&w))
            combo->setItems(item.comboTexts, item.comboValues);
        break;
    case ControlKind::CheckBox:
        if (auto *check = dynamic_cast<DbCheckBox *>(&w)) {
            check->setText(QString());
            check->setValues(QStringLiteral("E"), QStringLiteral("H"));
        }
        break;
    case ControlKind::Image:
        if (auto *image = qobject_cast<QLabel *>(&w))
            image->setAlignment(Qt::AlignCenter);
        if (DataControl *control = EditorFactory::dataControl(&w))
            control->link().setColors({});
        break;
    case ControlKind::Memo:
        if (auto *memo = qobject_cast<QAbstractScrollArea *>(&w))
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        break;
    case ControlKind::LookupEdit: // set up by createLookupEdit
        break;
    case ControlKind::Edit:
        if (auto *edit = dynamic_cast<DbEdit *>(&w)) {
            if (item.editKind == EditKind::Number) {
                edit->setDecimals(item.decimals);
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (item.editKind == EditKind::Password) {
                edit->setEchoMode(QLineEdit::Password);
            } else if (item.editKind == EditKind::Mail || item.editKind == EditKind::Web) {
                QAction *open = edit->addAction(edit->style()->standardIcon(QStyle::SP_ArrowRight),
                                                QLineEdit::TrailingPosition);
                // The kind is copied because the item is gone once the build returns, whereas the
                // action lives on. The address is read from the edit at the click, so it follows
                // the current text.
                const EditKind kind = item.editKind;
                QObject::connect(open, &QAction::triggered, edit, [edit, kind] {
                    const QUrl url = ScreenItems::linkUrl(kind, edit->text());
                    if (url.isValid())
                        QDesktopServices::openUrl(url);
                });
            }
        }
        break;
    case ControlKind::Button:
        break;
    }
}

/// The lookup edit of a DBLEDIT item, with its settings and the standard
/// handlers: the lookup with a data source, the code check on exit unless
/// it is a colour field (F6 is the edit's own key).
QWidget *createLookupEdit(core::Session &session, const EditorColors &colors, const QString &objkod,
                          const ScreenItem &item, platform::Dataset *dataSource, QWidget &parent)
{
    // The parent given here owns the edit. It is bound before its lookup settings are made, and
    // name, place and marks follow in the build loop as for the other controls.
    auto *edit = new TQVLDBComEdit5(session, &parent);
    edit->link().setColors(colors);
    edit->link().bind(dataSource, item.field);
    edit->setXlTable(item.lookupTable);
    edit->setXlFilter(item.lookupFilter);
    edit->setFilterDesign(QStringLiteral("ekran %1, %2").arg(objkod, item.name));
    edit->setXlOrder(item.lookupOrder);
    edit->setXlKey(item.lookupKey);
    // Without a data source, as in the designer, the button gets no handler from here.
    if (dataSource)
        edit->setOnClickButton([edit] { edit->btnclick(); });
    if (item.colourLookup)
        edit->showAsSwatch();
    else
        edit->setOnExit([edit] { edit->OnExitXX(); });
    return edit;
}

} // namespace

void setBold(QWidget &w)
{
    QFont f = w.font();
    f.setBold(true);
    w.setFont(f);
}

// A control without the property yields an invalid variant, which converts to 0, so foreign
// widgets and a null pointer both count as unmarked.
int controlMark(const QObject *control)
{
    return control ? control->property(MarkProperty).toInt() : 0;
}

// The order of the steps matters: old controls go before new ones are named, and the form row is
// applied after all controls stand. An exception part way leaves the controls already built on the
// parent.
ScreenLists EkranItemleriOlustur(core::Session &session, QWidget &owner, const QString &objkod,
                                 platform::Dataset *dataSource, QWidget &parent, FormRow formRow, ScreenSource source)
{
    // Must come first, or the controls of the earlier build would be taken for duplicates of the
    // new ones.
    freeDesignedControls(parent);
    parent.setProperty(HintProperty, objkod);

    ScreenBuildContext context;
    context.parentName = parent.objectName();
    context.user = session.KullaniciKodu;
    context.dataSource = dataSource ? DataSourceGiven::Yes : DataSourceGiven::No;
    context.formRow = formRow;
    const core::Formats &formats = session.slot<core::Formats>();
    const auto *screenOwner = dynamic_cast<const ScreenOwner *>(&owner);
    // An owner that is a ScreenOwner decides the decimals of amounts itself; for other windows the
    // session's CarDec applies.
    context.amountDecimals = screenOwner ? screenOwner->amountDecimals(session) : formats.CarDec;
    context.CarDovDec = formats.CarDovDec;
    context.StkMikDec = formats.StkMikDec;
    QList<ScreenDesignRow> rows = readScreenDesign(session.DBConn, objkod, source);
    const ScreenItems screen = ScreenItems::build(rows, context);

    const EditorColors colors = EditorColors::fromSession(session);
    const EditorFactory factory(colors);
    QWidget *previousInTabOrder = nullptr;
    for (const ScreenItem &item : screen.items) {
        // An edit on a date-time field is the factory's date edit.
        QWidget *w = item.kind == ControlKind::LookupEdit
            ? createLookupEdit(session, colors, objkod, item, dataSource, parent)
            : factory.create(item.kind, dataSource, item.field, &parent, item.caption);
        // The new control is given its name only after this check, so a hit is another direct
        // child, from this build or placed there otherwise. The control is deleted before the
        // throw, since the parent would otherwise keep it unnamed and unmarked.
        if (parent.findChild<QWidget *>(item.name, Qt::FindDirectChildrenOnly)) {
            delete w;
            throw platform::UserError(QStringLiteral("Ekran tasarımında aynı isimde iki öğe var: %1").arg(item.name));
        }
        w->setObjectName(item.name);
        // A height of 0 or less leaves the choice to the control's own size hint; 21 stays 21.
        const int height = item.geometry.height() > 0 ? item.geometry.height() : w->sizeHint().height();
        w->setGeometry(item.geometry.left(), item.geometry.top(), item.geometry.width(), height);
        w->setProperty(MarkProperty, item.marks);
        w->setProperty(HelpKeywordProperty, item.helpKeyword);
        if (DataControl *control = EditorFactory::dataControl(w)) {
            control->link().setReadOnly(item.readOnly);
            control->link().setRequired(item.required);
        }
        // Comes after setGeometry, because a later resize to the designed height would undo the
        // growth of a label.
        applyKind(*w, item, colors);
        w->setEnabled(item.enabled);
        w->setHidden(!item.visible);
        // Items with a negative tab order are passed over and the chain joins their neighbours:
        // for orders 0, -1 and 1 the first is linked straight to the third. The chain follows the
        // order of the items; the numbers are not compared here.
        if (item.tabOrder >= 0) {
            if (previousInTabOrder)
                QWidget::setTabOrder(previousInTabOrder, w);
            previousInTabOrder = w;
        }
    }

    // The stored position is asked for only when the form row brings a geometry, and that geometry
    // is used only when the call returns false.
    if (screen.form && !screen.form->geometry.isNull() && !FormPozisyonOku(session, owner, QString()))
        owner.setGeometry(screen.form->geometry);
    if (screen.form && !screen.form->caption.isEmpty())
        owner.setWindowTitle(screen.form->caption);
    // The rows can be moved out because nothing after this point reads them.
    return {screen.keyItems, screen.requiredFields, screen.defaultValues, std::move(rows)};
}

// The prefix is skipped by its length, not compared: for parent "Panel1" it is 6 + 8 = 14
// characters, so "Panel1_N_0003_ADI" leaves "ADI". The loop runs to the end, which is why the last
// match wins. A name shorter than the prefix leaves an empty text and cannot match, as blank
// fields were turned away before.
QWidget *EkranItemBul(const QWidget &parent, const QString &field)
{
    if (field.trimmed().isEmpty())
        return nullptr;
    const qsizetype skip = parent.objectName().size() + 8;
    QWidget *found = nullptr;
    for (QObject *child : parent.children())
        if (child->isWidgetType() && child->objectName().mid(skip) == field)
            found = static_cast<QWidget *>(child);
    return found;
}

// The comparison is exact, case included. Data-aware labels are passed over, so a field value that
// happens to equal the caption is not found.
QLabel *LabelBul(const QWidget &parent, const QString &caption)
{
    for (QObject *child : parent.children())
        if (const QLabel *label = plainLabel(child); label && label->text() == caption)
            return const_cast<QLabel *>(label);
    return nullptr;
}

// The search starts from 0, so labels with a negative top do not lower the result.
int LabelMaxTop(const QWidget &parent)
{
    int top = 0;
    for (QObject *child : parent.children())
        if (const QLabel *label = plainLabel(child))
            top = std::max(top, label->y());
    return top;
}

// Only widgets are counted, so a layout or an action among the children does not shift the
// numbers: with a layout, A and B as children, B has index 1. The index therefore cannot be used
// on children() directly.
int KontrolIndeks(const QWidget &panel, const QWidget *control)
{
    int index = 0;
    for (const QObject *child : panel.children()) {
        if (!child->isWidgetType())
            continue;
        if (child == control)
            return index;
        ++index;
    }
    return -1;
}

} // namespace vexa::framework

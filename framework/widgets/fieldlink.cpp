/*
 * Keeps one control and one dataset field in step, in both directions. Dataset notifications
 * arrive in the callback set up by bind() and end in refresh(), which shows the value, or in
 * applyState(), which only updates read-only state and colours. Control edits go the other way
 * through write() or writeText(), which share assign(). Two flags tie the paths together: one
 * mutes notifications caused by the link's own write, the other remembers a refused text so that a
 * post can be stopped.
 */
#include "framework/widgets/fieldlink.h"

#include "framework/widgets/controlevent.h"
#include "framework/widgets/datacontrol.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/edittext.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vexa::framework {

using platform::Dataset;
using platform::DatasetChange;

struct FieldLink::Private
{
    explicit Private(DataControl &control)
        : control(control)
    {
    }

    DataControl &control;
    Dataset *dataset = nullptr;
    QString fieldName;
    bool readOnly = false;
    bool required = false;
    // Raised by assign() around its own edit and assignment, so the notifications these cause
    // neither store the control again nor refresh it halfway.
    bool writing = false;
    /// The control holds a typed text the field refused.
    bool holdsRefused = false;
    EditorColors colors;
    struct ColouredPalette
    {
        // The background asked for, used as the search key; it may be invalid, and then the
        // palette keeps the background the widget had.
        QColor background;
        QPalette palette;
    };
    /// The control's palette for each background it has shown, with
    /// `colors`.
    std::vector<ColouredPalette> palettes;
    // Declared last and so destroyed first, before the state its callback reads.
    Dataset::Subscription subscription;
};

// The link only stores the reference at this point. The derived control is not constructed yet, so
// calling its showValue or applyReadOnly from here would not reach its overrides.
DataControl::DataControl(QWidget &widget)
    : m_widget(widget)
    , m_link(*this)
{
}

DataControl::~DataControl() = default;

FieldLink::FieldLink(DataControl &control)
    : d(std::make_unique<Private>(control))
{
}

FieldLink::~FieldLink() = default;

void FieldLink::bind(Dataset *dataset, const QString &fieldName)
{
    // The old subscription ends before the dataset and field name change, so no notification from
    // the former dataset meets the new binding.
    d->subscription.reset();
    d->dataset = dataset;
    d->fieldName = fieldName;
    if (dataset) {
        d->subscription = dataset->subscribe([this](const DatasetChange &change) {
            using Kind = DatasetChange::Kind;
            switch (change.kind) {
            case Kind::UpdateRecord:
                if (!d->writing && field()) {
                    // storePending() may call back into assign(). A refusal under write()
                    // refreshes and clears holdsRefused, so the mark found below comes from a
                    // refused writeText(), now or earlier.
                    d->control.storePending();
                    // The user has been told; the record is not posted without the correction.
                    if (d->holdsRefused)
                        throw platform::Abort();
                }
                break;
            case Kind::FieldChanged:
                // Changes to other fields are ignored, which leaves a pending edit in this control
                // alone.
                if (!d->writing && change.field && change.field == field())
                    refresh();
                break;
            case Kind::StateChanged:
                // The value is the same; a pending edit must survive another control starting the edit.
                applyState();
                break;
            case Kind::RowAboutToBeInserted:
            case Kind::RowAboutToBeRemoved:
                break;
            default:
                // Any kind not listed above shows the field again, which also drops a refused
                // text.
                refresh();
                break;
            }
        });
    }
    refresh();
}

Dataset *FieldLink::dataset() const { return d->dataset; }
const QString &FieldLink::fieldName() const { return d->fieldName; }

platform::Field *FieldLink::field() const
{
    return d->dataset ? d->dataset->findField(d->fieldName) : nullptr;
}

void FieldLink::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
    refresh();
}

bool FieldLink::isMarkedReadOnly() const { return d->readOnly; }

bool FieldLink::isReadOnly() const
{
    const platform::Field *f = field();
    // A field can only be found through a dataset, so the !f test must come before the dataset is
    // dereferenced.
    return d->readOnly || !f || f->isReadOnly() || !d->dataset->isActive() || !d->dataset->canModify();
}

void FieldLink::setRequired(bool required)
{
    d->required = required;
    refresh();
}

bool FieldLink::isRequired() const
{
    const platform::Field *f = field();
    return d->required || (f && f->isRequired());
}

void FieldLink::setColors(const EditorColors &colors)
{
    d->colors = colors;
    // Cached palettes carry the previous text colour and are found by background alone, so they
    // would be reused wrongly if kept.
    d->palettes.clear();
    refresh();
}

const EditorColors &FieldLink::colors() const { return d->colors; }

bool FieldLink::write(const QVariant &value)
{
    return assign([&](const platform::Field &) { return value; }, OnRefusal::ShowField);
}

bool FieldLink::writeText(const QString &text)
{
    return assign([&](const platform::Field &f) { return platform::EditText::value(f, text); },
                  OnRefusal::KeepTyped);
}

// Common path of write() and writeText(), which differ in how the value is made and in what the
// control shows after a refusal. The value is computed inside the control event, so a failed
// conversion is handled like a refusal by the field.
bool FieldLink::assign(const std::function<QVariant(const platform::Field &)> &valueOf, OnRefusal onRefusal)
{
    platform::Field *f = field();
    if (!f || isReadOnly()) {
        // The control may already show the user's change, so the field's value is put back.
        refresh();
        return false;
    }
    d->writing = true;
    const bool written = runControlEvent([&] {
        const QVariant value = valueOf(*f);
        if (!d->dataset->isEditing())
            d->dataset->edit();
        f->setValue(value);
    });
    d->writing = false;
    if (written || onRefusal == OnRefusal::ShowField) {
        // Notifications were muted during the write, so the control is brought up to date here; it
        // then shows the value as the field holds it.
        refresh();
    } else {
        d->holdsRefused = true;
        focusAfterMessage(d->control.widget());
    }
    return written;
}

void FieldLink::refresh()
{
    // The value shown below replaces whatever was typed, so no refused text remains to block a
    // post.
    d->holdsRefused = false;
    const platform::Field *f = field();
    const bool hasRecord = f && d->dataset->isActive() && !d->dataset->isEmpty();
    // With no field, a closed dataset or no rows, the control gets an invalid QVariant and must
    // show it as empty.
    d->control.showValue(hasRecord ? f->value() : QVariant());
    applyState();
}

void FieldLink::applyState()
{
    const bool readOnly = isReadOnly();
    d->control.applyReadOnly(readOnly);

    // The required colour wins over the read-only one.
    const QColor background = isRequired() ? d->colors.required : readOnly ? d->colors.readOnly : d->colors.edit;
    QWidget &widget = d->control.widget();
    // Every change of record and state comes here: the palettes are built
    // once per colour, and an equal one is not set again, which would
    // repaint and re-polish the control.
    auto built = std::find_if(d->palettes.begin(), d->palettes.end(),
                              [&](const Private::ColouredPalette &p) { return p.background == background; });
    // A control that goes from editable to read-only and back builds two palettes when the colours
    // differ, and finds the first again on return.
    if (built == d->palettes.end()) {
        QPalette palette = widget.palette();
        if (background.isValid()) {
            palette.setColor(QPalette::Base, background);
            palette.setColor(QPalette::Window, background);
        }
        if (d->colors.text.isValid()) {
            palette.setColor(QPalette::Text, d->colors.text);
            palette.setColor(QPalette::WindowText, d->colors.text);
        }
        // Inserting can move the vector's elements, so the iterator is taken anew from the call.
        built = d->palettes.insert(d->palettes.end(), {background, palette});
    }
    if (built->palette != widget.palette())
        widget.setPalette(built->palette);
}

} // namespace vexa::framework

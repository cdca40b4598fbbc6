/*
 * Turns a field type or a control kind into a finished widget. createFor maps the field's type to
 * a kind and hands over to create, which builds the control, then colours and binds it through the
 * control's link. Plain labels and push buttons leave create early, because they have no link to
 * set up.
 */
#include "framework/widgets/editorfactory.h"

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
#include "platform/data/dataset.h"

#include <QLabel>
#include <QPushButton>

namespace vexa::framework {

using platform::FieldType;

EditorFactory::EditorFactory(const EditorColors &colors)
    : m_colors(colors)
{
}

ControlKind EditorFactory::kindFor(FieldType type)
{
    // Several types share the plain Edit kind; for DateTime, create() looks at the field again and
    // picks the date edit.
    switch (type) {
    case FieldType::Memo:
        return ControlKind::Memo;
    case FieldType::Boolean:
        return ControlKind::CheckBox;
    case FieldType::Blob:
        return ControlKind::Image;
    case FieldType::Text:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::DateTime:
        break;
    }
    return ControlKind::Edit;
}

DataControl *EditorFactory::dataControl(QWidget *widget)
{
    // The controls inherit QWidget and DataControl side by side, so only a run-time cast can cross
    // from one base to the other; a plain QLabel gives nullptr.
    return dynamic_cast<DataControl *>(widget);
}

QWidget *EditorFactory::createFor(platform::Dataset &dataset, const QString &fieldName, QWidget *parent) const
{
    return create(kindFor(dataset.fieldByName(fieldName).type()), &dataset, fieldName, parent);
}

QWidget *EditorFactory::create(ControlKind kind, platform::Dataset *dataset, const QString &fieldName,
                               QWidget *parent, const QString &text) const
{
    DataControl *control = nullptr;
    switch (kind) {
    case ControlKind::Label:
        return new QLabel(text, parent);
    case ControlKind::Button:
        return new QPushButton(text, parent);
    case ControlKind::Edit:
        // A null dataset or an unknown field name is allowed here and falls through to the plain
        // DbEdit.
        if (const platform::Field *field = dataset ? dataset->findField(fieldName) : nullptr;
            field && field->type() == FieldType::DateTime)
            control = new DbDateEdit(parent);
        else
            control = new DbEdit(parent);
        break;
    case ControlKind::LookupEdit:
        control = new DbLookupEdit(parent);
        break;
    case ControlKind::ComboEdit:
        control = new DbComboBox(parent);
        break;
    case ControlKind::DataLabel:
        control = new DbLabel(parent);
        break;
    case ControlKind::CheckBox:
        control = new DbCheckBox(parent);
        break;
    case ControlKind::Image:
        control = new DbImage(parent);
        break;
    case ControlKind::Memo:
        control = new DbMemo(parent);
        break;
    case ControlKind::Time:
        control = new DbDateTimeEdit(parent);
        break;
    case ControlKind::TrackBar:
        control = new DbTrackBar(parent);
        break;
    }
    // The colours go in first, so the refresh that ends bind() already paints with them.
    control->link().setColors(m_colors);
    control->link().bind(dataset, fieldName);
    return &control->widget();
}

} // namespace vexa::framework

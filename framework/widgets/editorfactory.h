#pragma once

#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "platform/data/fieldtype.h"

#include <QString>

class QWidget;

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

class DataControl;

/// The one place that builds data-aware controls. By the field's dictionary
/// type (V/C text, T memo, F/I number, D date-time, B boolean, R picture) or
/// by a screen item's kind, it creates the control, binds it and gives it the
/// session's colours. An Edit on a date-time field is the date edit
/// (DbDateEdit). Label and Button are plain widgets with a caption.
class EditorFactory
{
public:
    explicit EditorFactory(const EditorColors &colors);

    /// The control kind that edits a field of that type.
    static ControlKind kindFor(platform::FieldType type);
    /// The data control inside a widget the factory built, or nullptr.
    static DataControl *dataControl(QWidget *widget);

    /// A control for the field, chosen by its type; the field must exist.
    QWidget *createFor(platform::Dataset &dataset, const QString &fieldName, QWidget *parent) const;
    /// A control of a kind: data kinds are bound to the field (dataset may
    /// be nullptr, as in the screen designer); Label and Button take `text`
    /// as their caption.
    QWidget *create(ControlKind kind, platform::Dataset *dataset, const QString &fieldName, QWidget *parent,
                    const QString &text = QString()) const;

private:
    EditorColors m_colors;
};

} // namespace vexa::framework

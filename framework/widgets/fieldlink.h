#pragma once

#include "framework/widgets/editorcolors.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace vexa::platform {
class Dataset;
class Field;
}

namespace vexa::framework {

class DataControl;

/// The binding of one control to one field of a dataset. It follows the
/// dataset: the control shows the current record's value after every move,
/// post, cancel, refresh and assignment from elsewhere; it stores its pending
/// edit when the dataset asks before a post; and it is read-only while the
/// dataset is closed or cannot be modified, the field is read-only or the
/// control is marked so. Read-only controls are painted with the read-only
/// colour, required ones (marked or the field's flag) with the required
/// colour, which wins.
///
/// write() is the control's event: it puts a browsing dataset into Edit and
/// assigns. A refused value (Abort) is silent, a value the field rejects
/// (UserError) is shown as a warning; either way the control shows the
/// field's value again. writeText() does the same with what a user typed
/// (EditText), read before anything changes, so a text that is not a value
/// of the field leaves even a browsing dataset browsing; a refused text
/// stays in the control, which takes the focus back, for correction, and
/// the field keeps its value. While the control holds a refused text, a
/// post (which first asks the control to store it) is refused with Abort.
class FieldLink
{
public:
    explicit FieldLink(DataControl &control);
    ~FieldLink();
    FieldLink(const FieldLink &) = delete;
    FieldLink &operator=(const FieldLink &) = delete;

    /// Binds to a field by name (nullptr unbinds); the dataset must outlive
    /// the binding or be unbound first.
    void bind(platform::Dataset *dataset, const QString &fieldName);
    platform::Dataset *dataset() const;
    const QString &fieldName() const;
    /// The bound field, or nullptr (unbound, or the dataset lacks it).
    platform::Field *field() const;

    void setReadOnly(bool readOnly);
    bool isMarkedReadOnly() const;
    /// Whether the control may change the field now.
    bool isReadOnly() const;
    void setRequired(bool required);
    bool isRequired() const;
    void setColors(const EditorColors &colors);
    const EditorColors &colors() const;

    /// Assigns the value to the field; false when it was refused.
    bool write(const QVariant &value);
    /// Assigns a typed text to the field; false when it was refused, and
    /// then the text stays in the control, which takes the focus.
    bool writeText(const QString &text);
    /// Shows the field again and re-applies the read-only state and colours.
    void refresh();

private:
    /// What the control shows when the field refuses what it was given.
    enum class OnRefusal { ShowField, KeepTyped };
    bool assign(const std::function<QVariant(const platform::Field &)> &valueOf, OnRefusal onRefusal);
    void applyState();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework

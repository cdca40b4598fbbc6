#pragma once

#include "platform/data/fieldtype.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace vexa::platform {

class Dataset;

/// One named, typed column of a dataset. A field holds no value of its own:
/// it reads and writes its dataset's current record (the edit buffer while the
/// dataset edits), so a dataset of any size has one Field per column.
///
/// Assigning converts the value to the field's type (see fieldvalue::convert)
/// and runs the field's change handler; a handler that throws (Abort, to
/// refuse the value) leaves the field as it was. Reading a value as another
/// type converts it the same way. A value that does not convert throws
/// UserError; assigning a read-only field or while the dataset is not editing
/// is misuse and throws LogicError. Values from programs and drivers go through setValue (whose
/// text may be "1234.5"); what a user typed goes through setText, which reads
/// Turkish numbers by the edit format as every editor does.
class Field
{
public:
    using ChangeHandler = std::function<void(Field &)>;

    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    const QString &name() const { return m_name; }
    FieldType type() const { return m_type; }
    /// The largest length of a text field (0: no limit); longer text is cut.
    int size() const { return m_size; }
    int index() const { return m_index; }
    Dataset &dataset() const { return *m_dataset; }

    /// The caption of the field in grids and messages; its name when unset.
    QString label() const { return m_label.isEmpty() ? m_name : m_label; }
    void setLabel(const QString &label);
    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    /// Part of the primary key of the rows' table.
    bool isKey() const { return m_key; }
    void setKey(bool key);
    /// A number that names or counts rather than measures
    /// (DisplayFormatter::isWholeNumber), decided once for every cell.
    bool isWholeNumber() const { return m_wholeNumber; }
    /// Whether grids show the field as a column.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    /// A number pattern such as ",0.00" (see DisplayFormatter).
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    /// The number pattern of the text a user edits, such as "#.##" (see
    /// EditText); empty: the plain text.
    const QString &editFormat() const { return m_editFormat; }
    void setEditFormat(const QString &format);

    /// The current value (the edit buffer's while editing), as stored.
    QVariant value() const;
    /// The value when the record was last read or posted (null for a new record).
    QVariant oldValue() const;
    bool isNull() const;

    QString asString() const;
    /// The current value as a user edits it: numbers in the edit format
    /// with Turkish separators (EditText::text).
    QString text() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    /// Assigns the value converted to the field's type; the dataset must be
    /// editing and the field writable (LogicError). Throws UserError for a
    /// value that does not convert.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    /// Assigns what a user typed (EditText::value): numbers are Turkish,
    /// "2.500" is 2500. A text that is not a value of the field throws
    /// UserError and changes nothing.
    void setText(const QString &text);

    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
    const ChangeHandler &onChange() const { return m_onChange; }

private:
    friend class Dataset;
    Field(Dataset &dataset, int index, const QString &name, FieldType type, int size);
    /// The current value converted to `type`; throws UserError when it does not convert.
    QVariant converted(FieldType type) const;

    Dataset *m_dataset;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    QString m_label;
    QString m_displayFormat;
    QString m_editFormat;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_key = false;
    bool m_wholeNumber = false;
    bool m_visible = true;
    ChangeHandler m_onChange;
};

} // namespace vexa::platform

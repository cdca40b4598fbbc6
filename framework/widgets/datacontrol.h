#pragma once

#include "framework/widgets/fieldlink.h"

class QWidget;

namespace vexa::framework {

/// The part every data-aware control shares: its FieldLink and the three
/// things the link asks of it. Controls derive from a Qt widget and from this.
class DataControl
{
public:
    virtual ~DataControl();
    DataControl(const DataControl &) = delete;
    DataControl &operator=(const DataControl &) = delete;

    FieldLink &link() { return m_link; }
    const FieldLink &link() const { return m_link; }
    QWidget &widget() { return m_widget; }
    /// Whether the control holds an edit not yet written to its field (a
    /// typed text, a refused one included).
    virtual bool hasPendingEdit() const { return false; }

protected:
    explicit DataControl(QWidget &widget);

private:
    friend class FieldLink;
    /// Shows the field's current value (the link guarantees a bound field;
    /// `value` is null when there is no record).
    virtual void showValue(const QVariant &value) = 0;
    /// Writes an edit not yet written (before a post); most controls write at once.
    virtual void storePending() {}
    virtual void applyReadOnly(bool readOnly) = 0;

    QWidget &m_widget;
    FieldLink m_link;
};

} // namespace vexa::framework

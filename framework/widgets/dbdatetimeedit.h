#pragma once

#include "framework/widgets/datacontrol.h"

#include <QDateTimeEdit>

namespace vexa::framework {

/// A data-aware date and time edit (display format "dd.MM.yyyy HH:mm" unless
/// set). A null value shows as blank, at the edit's minimum date-time; the
/// value is written when editing finishes.
class DbDateTimeEdit : public QDateTimeEdit, public DataControl
{
public:
    explicit DbDateTimeEdit(QWidget *parent = nullptr);
    ~DbDateTimeEdit() override;

private:
    void showValue(const QVariant &value) override;
    void storePending() override;
    void applyReadOnly(bool readOnly) override;

    bool m_dirty = false;
    bool m_showing = false;
};

} // namespace vexa::framework

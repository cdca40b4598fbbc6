#pragma once

#include "framework/widgets/datacontrol.h"

#include <QCheckBox>

namespace vexa::framework {

/// A data-aware check box. Boolean fields map to true/false, number fields
/// to 1/0, text fields to the checked and unchecked values ("E" and "H"
/// unless set); any other value shows unchecked.
class DbCheckBox : public QCheckBox, public DataControl
{
public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    ~DbCheckBox() override;

    void setValues(const QString &checked, const QString &unchecked);

private:
    void showValue(const QVariant &value) override;
    void applyReadOnly(bool readOnly) override;

    QString m_checked = QStringLiteral("E");
    QString m_unchecked = QStringLiteral("H");
};

} // namespace vexa::framework

#pragma once

#include "framework/widgets/datacontrol.h"

#include <QLabel>

namespace vexa::framework {

/// A field's display text, never edited.
class DbLabel : public QLabel, public DataControl
{
public:
    explicit DbLabel(QWidget *parent = nullptr);
    ~DbLabel() override;

private:
    void showValue(const QVariant &value) override;
    void applyReadOnly(bool readOnly) override;
};

} // namespace vexa::framework

#pragma once

#include "framework/widgets/datacontrol.h"

#include <QLabel>

namespace vexa::framework {

/// The picture stored in a blob field, centred; nothing when the bytes are
/// no image.
class DbImage : public QLabel, public DataControl
{
public:
    explicit DbImage(QWidget *parent = nullptr);
    ~DbImage() override;

private:
    void showValue(const QVariant &value) override;
    void applyReadOnly(bool readOnly) override;
};

} // namespace vexa::framework

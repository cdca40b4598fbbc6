#pragma once

#include "framework/widgets/datacontrol.h"

#include <QSlider>

namespace vexa::framework {

/// A data-aware horizontal track bar over an integer field; a move is written
/// when the slider is released or stepped from the keyboard.
class DbTrackBar : public QSlider, public DataControl
{
public:
    explicit DbTrackBar(QWidget *parent = nullptr);
    ~DbTrackBar() override;

private:
    void showValue(const QVariant &value) override;
    void applyReadOnly(bool readOnly) override;

    bool m_showing = false;
};

} // namespace vexa::framework

/*
 * A slider that sends its position to the bound field through the link: a step at once, a drag
 * only on release.
 */
#include "framework/widgets/dbtrackbar.h"

namespace vexa::framework {

DbTrackBar::DbTrackBar(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
    , DataControl(static_cast<QSlider &>(*this))
{
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        if (!m_showing && !isSliderDown())
            link().write(qlonglong(value));
    });
    connect(this, &QSlider::sliderReleased, this, [this] { link().write(qlonglong(this->value())); });
}

DbTrackBar::~DbTrackBar() = default;

void DbTrackBar::showValue(const QVariant &value)
{
    // setValue emits valueChanged before it returns, so without the flag showing a record would
    // write to it.
    m_showing = true;
    setValue(value.toInt());
    m_showing = false;
}

void DbTrackBar::applyReadOnly(bool readOnly)
{
    setEnabled(!readOnly);
}

} // namespace vexa::framework

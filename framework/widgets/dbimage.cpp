/*
 * Decodes a field's bytes into a picture on a label; it never writes.
 */
#include "framework/widgets/dbimage.h"

#include <QImage>
#include <QPixmap>

namespace vexa::framework {

DbImage::DbImage(QWidget *parent)
    : QLabel(parent)
    , DataControl(static_cast<QLabel &>(*this))
{
    setAlignment(Qt::AlignCenter);
}

DbImage::~DbImage() = default;

void DbImage::showValue(const QVariant &value)
{
    QImage image;
    if (!value.isNull())
        image.loadFromData(value.toByteArray());
    // Null values and bytes that fail to decode both end here, so no earlier record's picture
    // remains.
    if (image.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(image));
}

void DbImage::applyReadOnly(bool) {}

} // namespace vexa::framework

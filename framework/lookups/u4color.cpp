#include "framework/lookups/u4color.h"

#include "framework/widgets/gridcolors.h"

#include <QColorDialog>

namespace vexa::framework {

namespace {

WindowsColor toWindowsColor(const QColor &c)
{
    return WindowsColor(c.red()) | WindowsColor(c.green()) << 8 | WindowsColor(c.blue()) << 16;
}

} // namespace

WindowsColor u4color(const core::Session &session, WindowsColor start, QWidget *parent)
{
    // Qt's dialog always shows the custom colours the old "full open" option added.
    QColorDialog dialog(toQColor(start), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    RenkListesiDoldur(session, &dialog);
    if (dialog.exec() != QDialog::Accepted)
        return start;
    return toWindowsColor(dialog.selectedColor());
}

} // namespace vexa::framework

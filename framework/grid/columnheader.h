#pragma once

#include <QHeaderView>

namespace vexa::framework {

/// The column header of a grid's table. A caption wider than its section is
/// elided at its end, in the section's own font: Qt draws a header's text
/// whole and centred, so a narrow column showed the middle of its caption
/// cut at both edges.
class ColumnHeader final : public QHeaderView
{
public:
    explicit ColumnHeader(QWidget *parent);

    /// The width that shows the section's caption whole, in its font.
    int fittingWidth(int section) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int section) const override;
};

} // namespace vexa::framework

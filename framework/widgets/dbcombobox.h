#pragma once

#include "framework/widgets/datacontrol.h"

#include <QComboBox>
#include <QStringList>

namespace vexa::framework {

/// A data-aware choice among fixed items: each shown text stands for a stored
/// value. A field value that is no item's shows no selection.
class DbComboBox : public QComboBox, public DataControl
{
public:
    explicit DbComboBox(QWidget *parent = nullptr);
    ~DbComboBox() override;

    /// Texts and their stored values, pair by pair (extra entries of the
    /// longer list are ignored).
    void setItems(const QStringList &texts, const QStringList &values);

private:
    void showValue(const QVariant &value) override;
    void applyReadOnly(bool readOnly) override;
};

} // namespace vexa::framework

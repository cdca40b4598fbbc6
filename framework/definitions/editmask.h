#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

/// The input mask of an edit mask as the firm's settings write it (the
/// telephone format TELFORMAT): "mask;keep literals;blank", where 0 is a
/// digit, 9 an optional digit, # an optional digit or sign, L / l a letter,
/// A / a a letter or digit, C / c any character (upper case: required), >
/// and < change the case, <> stops changing it, \ takes the next character
/// as it is, _ stands for a blank and ! is left out; every other character
/// is shown as it is. Empty for an empty mask. Literals are always kept in
/// the value.
QString inputMaskOf(const QString &editMask);

/// Gives the entry edits on `form` that show `fields` of `dataset` the edit
/// mask (inputMaskOf); an empty mask leaves them plain.
void setEditMask(QWidget &form, const platform::Dataset &dataset, const QStringList &fields, const QString &editMask);

/// Clears each of `fields` of the record being edited whose value holds no
/// letter or digit: a masked edit emptied by the user gives the mask's
/// literals alone ("()   ").
void clearMaskLiterals(platform::Dataset &dataset, const QStringList &fields);

} // namespace vexa::framework

#pragma once

#include <QString>
#include <optional>

namespace vexa::framework {

/// The kinds of screen control: the data-aware ones and the plain label and
/// button.
enum class ControlKind {
    Label,      ///< LABEL
    Edit,       ///< DBEDIT
    LookupEdit, ///< DBLEDIT
    ComboEdit,  ///< DBCEDIT
    DataLabel,  ///< DBLABEL
    CheckBox,   ///< DBCHKBX
    Image,      ///< DBIMAGE
    Memo,       ///< DBMEMO
    Time,       ///< DBTIME
    TrackBar,   ///< DBTKBAR
    Button,     ///< BUTTON
};

/// The kind of a design's kind name, trimmed and upper-cased first.
std::optional<ControlKind> controlKindFromName(const QString &name);

} // namespace vexa::framework

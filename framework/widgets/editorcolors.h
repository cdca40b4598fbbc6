#pragma once

#include <QColor>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The colours data-aware controls are painted with: the editable, read-only
/// and required backgrounds and the text colour (the session's `EditRengi`,
/// `SaltOkunurRengi`, `VurguRengi`, `YaziRengi`).
struct EditorColors
{
    QColor edit;
    QColor readOnly;
    QColor required;
    QColor text;

    static EditorColors fromSession(const core::Session &session);

    friend bool operator==(const EditorColors &, const EditorColors &) = default;
};

} // namespace vexa::framework

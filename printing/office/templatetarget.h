#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
struct ChooserRequest;
}

namespace vexa::printing {

/// Where the template chooser puts a document made from a template.
struct TemplateTarget
{
    /// The document's full path in the document store.
    QString docPath;
    /// The template to copy.
    QString templatePath;
    /// The name to register once the document is written; empty when the
    /// user chose a document the record has already (written over where it
    /// lies).
    QString newName;
};

/// The template chooser: the target, or nothing when cancelled.
using TemplateChooser = std::function<std::optional<TemplateTarget>(
    core::Session &, const framework::ChooserRequest &, const QString &defaultName, QWidget *sender)>;

/// The document store's chooser ("Belge Seçim") offering `defaultName`; the
/// chosen document is registered by the caller once it is written.
std::optional<TemplateTarget> chooseTemplateTarget(core::Session &session, const framework::ChooserRequest &request,
                                                   const QString &defaultName, QWidget *sender);

/// The target `chooser` gives (the document store's chooser when it is
/// empty), offered `name` made fit for a file name: trimmed, every
/// character a file name cannot hold blanked (DosyaAdiTemizle), so that a
/// record's value in it (a number "A/7") names no folder. Every output made
/// from a template asks for its target through it.
std::optional<TemplateTarget> chooseTarget(core::Session &session, const TemplateChooser &chooser,
                                           const framework::ChooserRequest &request, const QString &name,
                                           QWidget *sender);

} // namespace vexa::printing

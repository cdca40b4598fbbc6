/*
 * Settles where a document made from a template goes. chooseTarget cleans the name and hands it to
 * the given chooser or to the document store's dialog, which runs modally and yields a target only
 * when accepted.
 */
#include "printing/office/templatetarget.h"

#include "core/text/textroutines.h"
#include "framework/documents/tfbelgesec.h"

#include <QLineEdit>

namespace vexa::printing {

std::optional<TemplateTarget> chooseTemplateTarget(core::Session &session, const framework::ChooserRequest &request,
                                                   const QString &defaultName, QWidget *sender)
{
    framework::Tfbelgesec chooser(session, request, sender);
    chooser.registerLater = true;
    chooser.Edit1->setText(defaultName);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read after exec() has returned, while the dialog still exists; the target keeps its own
    // values.
    return TemplateTarget{chooser.cDocPath, chooser.templatePath(), chooser.cDocName};
}

std::optional<TemplateTarget> chooseTarget(core::Session &session, const TemplateChooser &chooser,
                                           const framework::ChooserRequest &request, const QString &name,
                                           QWidget *sender)
{
    const QString offered = core::DosyaAdiTemizle(name).trimmed();
    // An empty std::function tests false.
    return chooser ? chooser(session, request, offered, sender) : chooseTemplateTarget(session, request, offered, sender);
}

} // namespace vexa::printing

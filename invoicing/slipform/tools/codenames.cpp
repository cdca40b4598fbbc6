/*
 * Sets labels with names from the header dataset beside the code editors of a page, placed from
 * where those editors stand at the time of the call.
 */
#include "invoicing/slipform/tools/codenames.h"

#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

void showCodeNames(core::Session &session, QWidget &page, platform::Dataset &header, std::span<const CodeName> names)
{
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session));
    for (const CodeName &n : names) {
        const QWidget *code = framework::EkranItemBul(page, QLatin1String(n.code));
        if (!code)
            continue;
        QWidget *name = factory.create(framework::ControlKind::DataLabel, &header, QLatin1String(n.name), &page);
        name->setObjectName(u"lbl"_s + QLatin1String(n.name));
        // A code item at x 100 and 80 wide puts its label at x 185. Later moves of the item are
        // not followed.
        name->setGeometry(code->x() + code->width() + 5, code->y(), n.width, code->height());
        name->show();
    }
}

} // namespace vexa::invoicing

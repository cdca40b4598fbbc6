/*
 * Re-totals a document when the focus leaves one of seven header fields on the given pages. The
 * first overload supplies the document's conditions and passes on to the second, which installs
 * the event filter.
 */
#include "invoicing/slipform/tools/focusleft.h"

#include "invoicing/documents/stockdocument.h"

#include "framework/screens/screenbuilder.h"
#include "platform/abort.h"

#include <QWidget>

namespace vexa::invoicing {

void retotalOnLeaving(QObject &owner, StockDocument &document, std::initializer_list<const QWidget *> pages)
{
    retotalOnLeaving(
        owner,
        [&document] {
            // While NoChange is set the document fills its lines itself, so leaving a field must
            // not re-total them.
            if (document.lines.isActive() && document.header.isEditing() && !document.NoChange)
                document.retotal();
        },
        pages);
}

void retotalOnLeaving(QObject &owner, std::function<void()> retotal, std::initializer_list<const QWidget *> pages)
{
    // One filter serves all the fields and belongs to `owner`.
    auto *left = new FocusLeft(&owner, [retotal = std::move(retotal)] {
        try {
            retotal();
        } catch (const platform::Abort &) {
        }
    });
    for (const QWidget *page : pages)
        for (const char *name : {"FISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5", "SISKONTO", "FKDV"})
            if (QWidget *item = framework::EkranItemBul(*page, QLatin1String(name)))
                item->installEventFilter(left);
}

} // namespace vexa::invoicing

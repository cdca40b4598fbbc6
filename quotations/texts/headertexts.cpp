/*
 * Places a pick button beside each header text found on a page and fills that text from a code
 * list. The number from 1 to HeaderTexts ties everything together: it forms the widget name, the
 * button name, the list's condition and the field written.
 */
#include "quotations/texts/headertexts.h"

#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

std::array<QToolButton *, HeaderTexts> addHeaderTextButtons(core::Session &session, QWidget &page, platform::Dataset &header)
{
    std::array<QToolButton *, HeaderTexts> buttons{};
    for (int number = 1; number <= HeaderTexts; ++number) {
        const QWidget *text = framework::EkranItemBul(page, u"TEKACIK%1"_s.arg(number));
        if (!text)
            continue;
        // The page is the parent and so owns the button; the array returned holds plain pointers
        // that end with it.
        auto *button = new QToolButton(&page);
        button->setObjectName(u"BitBtn%1"_s.arg(number));
        button->setText(u"..."_s);
        // A text at x 100 with width 200 gets its button at x 302, 24 wide and as high as the
        // text.
        button->setGeometry(text->x() + text->width() + 2, text->y(), 24, text->height());
        button->show();
        // The number is copied, but session and header are captured by reference and must outlive
        // the page, whose destruction ends the connection.
        QObject::connect(button, &QToolButton::clicked, &page, [&session, &header, number] {
            framework::runControlEvent([&session, &header, number] { pickHeaderText(session, header, number); });
        });
        buttons[std::size_t(number - 1)] = button;
    }
    return buttons;
}

void pickHeaderText(core::Session &session, platform::Dataset &header, int number)
{
    framework::LookupRequest request;
    request.table = u"OKOD"_s;
    request.condition = platform::SqlCondition::equals(u"FALAN"_s, u"TEKACIK%1"_s.arg(number));
    request.order = u"OKOD"_s;
    request.keyField = u"OKOD"_s;
    request.returnFields = {u"ACIKLAMA"_s};
    const framework::LookupResult chosen = framework::ListedenSec(session, request);
    // A cancelled choice or an empty ACIKLAMA returns before edit() is called, leaving the header
    // as it was.
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty())
        return;
    if (!header.isEditing())
        header.edit();
    header.fieldByName(u"TEKACIK%1"_s.arg(number)).setValue(chosen->first());
}

} // namespace vexa::quotations

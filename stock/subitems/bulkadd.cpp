/*
 * Takes a bulk add from the clipboard to the closing message: askLines obtains the text,
 * addSubItems or addFaultCodes stores it, and tellFailures lists what was left out.
 */
#include "stock/subitems/bulkadd.h"

#include "core/messages/messageservice.h"
#include "framework/dialogs/dialogroutines.h"
#include "stock/subitems/subitems.h"
#include "stock/subitems/subitemsmessages.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

/// The pasted text the user confirmed, or empty.
QString askLines(const QString &caption, const QString &prompt)
{
    QString text = QGuiApplication::clipboard()->text();
    if (framework::u4InputBox(caption, prompt, text, framework::InputEditor::Memo, framework::InputEntry::Required)
            .trimmed()
            .isEmpty())
        return {};
    // Only the blank test trims; the text itself goes back as entered, because the add functions
    // split it and measure each line.
    return text;
}

void tellFailures(const BulkAddResult &result)
{
    if (!result.failed.isEmpty())
        core::UyariGoster(messages::LinesNotAdded + u'\n' + result.failed.join(u'\n'));
}

} // namespace

bool stokaltTopluEkle(core::Session &session, const QString &stockCode, const QString &kind)
{
    const QString text = askLines(u"Alt Cihazlar"_s, u"Eklenecek Alt Cihazlar"_s);
    if (text.isEmpty())
        return false;
    tellFailures(addSubItems(session, stockCode, kind, text));
    // True means that text was given, not that rows were inserted: it is also returned when each
    // line was too long or already on the card.
    return true;
}

bool stokarzkodTopluEkle(core::Session &session, const QString &stockCode, const QString &list)
{
    const QString text = askLines(u"Ariza Kodları"_s, u"Eklenecek Arıza Kodları"_s);
    if (text.isEmpty())
        return false;
    tellFailures(addFaultCodes(session, stockCode, list, text));
    return true;
}

} // namespace vexa::stock

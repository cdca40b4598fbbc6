/*
 * Runs a caller's fill function over a new book and turns an XlsxError into a log line, a message
 * and false.
 */
#include "framework/export/workbookexport.h"

#include "core/messages/messageservice.h"
#include "framework/export/waitcursor.h"
#include "framework/export/xlsxbook.h"

#include <QtDebug>

namespace vexa::framework {

bool writeWorkbook(const QString &path, const std::function<void(XlsxBook &)> &fill)
{
    try {
        const WaitCursor wait;
        XlsxBook book(path);
        fill(book);
        book.save();
        return true;
    } catch (const XlsxError &error) {
        qWarning().noquote() << "Excel export to" << path << "failed:" << error.what();
    }
    // The try block has unwound by now, so the busy cursor is gone before the message shows.
    core::UyariGoster(QStringLiteral("Excel aktarım işleminde hata oluştu."));
    return false;
}

} // namespace vexa::framework

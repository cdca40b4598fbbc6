#pragma once

#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::orders::requests {

/// What the request outputs print: a header and lines (the entry's, or the
/// list's ticked rows as both), the account on the header's KODU, the
/// document name and the window.
struct RequestPrint
{
    platform::Dataset *header = nullptr;
    platform::Dataset *lines = nullptr;
    platform::Dataset *kart = nullptr;
    QString account;
    QString documentName;
    QString senderKind;
    QWidget *sender = nullptr;
};

/// "Talep Yazdır": the text print of "F_TALEP", the output asked.
void printRequests(core::Session &session, const RequestPrint &print);
/// "Excel Dökümü": the workbook of "F_TALEPXLS".
void excelRequests(core::Session &session, const RequestPrint &print);
/// "Word Dökümü".
void wordRequests(core::Session &session, const RequestPrint &print);
/// The design lists: "F_TALEP" (kind "F") and "F_TALEPXLS".
void requestDesigns(core::Session &session, const RequestPrint &print, bool excel);

} // namespace vexa::orders::requests

#pragma once

#include <QString>

#include <variant>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

struct SendKind;

/// A kind's folders under its folder parameter (`EFPATHX`, `EIPATHX`):
/// "paket" (the documents and packages being sent), "arsiv" (copies of the
/// sent packages) and the third, "gelen" (received documents) or the
/// kind's own.
struct SendFolders
{
    QString paket;
    QString arsiv;
    QString gelen;
};

/// The folders, each made when missing; the warning that stops the form
/// when the parameter is blank or a folder cannot be made (its path and
/// " dizinini oluşturunuz", tested in the order paket, arsiv, the third).
std::variant<SendFolders, QString> prepareSendFolders(core::Session &session, const SendKind &kind);

} // namespace vexa::edocuments

#pragma once

#include <QString>

#include <variant>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The e-invoice folders under `EFPATHX`: "paket" (the documents and
/// packages being sent), "arsiv" (copies of the sent packages) and "gelen"
/// (received documents).
struct SendFolders
{
    QString paket;
    QString arsiv;
    QString gelen;
};

/// The folders, each made when missing; the warning that stops the form
/// when `EFPATHX` is blank or a folder cannot be made (its path and
/// " dizinini oluşturunuz", tested in the order paket, arsiv, gelen).
std::variant<SendFolders, QString> prepareSendFolders(core::Session &session);

} // namespace vexa::edocuments

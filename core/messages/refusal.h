#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

/// How a check refuses, the same for a form and for a poster. Before any
/// transaction on `connection` the text is shown through the message
/// service (`UyariGoster`; with a caption, one OK button under it) and the
/// silent platform::Abort follows. Inside one nothing may speak (an SQLite
/// write transaction holds the whole file): a platform::UserError carries
/// the text and caption to whoever ends the transaction, which tells it
/// once it has rolled back.
[[noreturn]] void refuse(const platform::Database &connection, const QString &text, const QString &caption = QString());
/// The same on the session's connection.
[[noreturn]] void refuse(const Session &session, const QString &text, const QString &caption = QString());

/// The answer of a check that tells its own refusal and returns false
/// (DonemKontrol, KodKontrol, MuhasebeFisKontrol …): a refusal becomes the
/// silent platform::Abort.
void abortUnless(bool passed);

} // namespace vexa::core

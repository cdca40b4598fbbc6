#pragma once

#include "core/registry/typedparts.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <memory>

namespace vexa::core {

class InstallationSettings;
class Registry;

/// The working session of one running program: the one connection `DBConn`
/// to the firm's database, who is logged in to which firm, the working date
/// and period, the installation and its folders. The routines of the core
/// take it as their first argument (`ParlOku(session, "CAR_DEC")`); nothing
/// of it is process-wide, so tests hold several sessions side by side.
/// Creating it opens nothing.
///
/// What else a session holds (the firm's formats, the skin, caches of what
/// was read over the connection) lives in typed slots, one type per kind,
/// so that no subsystem adds a member here: `session.slot<Formats>()`.
class Session
{
public:
    /// `settingsFile` is the installation's settings file; empty means the
    /// user's config folder. `registry` is the application's; without one
    /// the session has an empty registry of its own.
    explicit Session(const QString &settingsFile = QString(), Registry *registry = nullptr);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    InstallationSettings &installation() { return *m_installation; }
    const InstallationSettings &installation() const { return *m_installation; }

    /// What the subsystems registered at start-up; the application's, not
    /// the session's, so a const session reaches it too.
    Registry &registry() const { return *m_registry; }

    /// The session's part of type `Slot`, made empty on first use.
    template<typename Slot>
    Slot &slot()
    {
        return m_slots.get<Slot>();
    }
    template<typename Slot>
    const Slot &slot() const
    {
        return m_slots.get<Slot>();
    }

    platform::Database DBConn;

    QString KullaniciKodu;
    QString KullaniciAdi;
    QString AktifFirma;
    QDate Bugun;

    QString ExeYolu;
    QString SistemYolu;
    QString GenelYol;
    QString MailTempYolu;

    QDate DonemBaslangic;
    QDate DonemBitis;

private:
    // Behind a pointer, so that the many files that take a session do not
    // recompile when the installation's settings change.
    std::unique_ptr<InstallationSettings> m_installation;
    std::unique_ptr<Registry> m_ownRegistry;
    Registry *m_registry;
    // A slot is made on first use, a read included.
    mutable TypedParts m_slots;
};

} // namespace vexa::core

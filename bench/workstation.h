#pragma once

#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "platform/db/database.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace vexa::bench {

/// A session of user "99" on a firm database (working date 5 March 2024, in
/// the active period of 2024),
/// with its settings file, and the message boxes recorded when `messages`
/// is given: a benchmark that meets one reports it.
struct Workstation
{
    Workstation(platform::Database &db, core::ScriptedMessages *messages = nullptr)
        : messages(messages)
    {
        session.DBConn.open(db.settings());
        session.KullaniciKodu = QStringLiteral("99");
        session.Bugun = QDate(2024, 3, 5);
        session.DonemBaslangic = QDate(2024, 1, 1);
        session.DonemBitis = QDate(2024, 12, 31);
    }

    /// Whether a message was shown since the last call, which then fails `state`.
    bool failed(benchmark::State &state)
    {
        if (!messages || messages->shown().isEmpty())
            return false;
        const std::string text = "a message was shown: " + messages->lastText().toStdString();
        state.SkipWithError(text.c_str());
        messages->clear();
        return true;
    }

    /// What the benchmark `key` builds before its runs (a stored document
    /// and its form), made by `make` at its first call and kept for the later
    /// ones: the library calls a benchmark once or more to size its runs and
    /// once for every further repetition, and each call would build it again.
    template<class T, class Make>
    T &kept(const std::string &key, Make &&make)
    {
        std::shared_ptr<void> &held = m_kept[key];
        if (!held)
            held = std::shared_ptr<T>(make());
        return *static_cast<T *>(held.get());
    }

    QTemporaryDir settings;
    core::Session session{settings.filePath(QStringLiteral("vexa.ini"))};
    core::ScriptedMessages *messages = nullptr;

private:
    // Last, so that it goes before the session its objects use.
    std::map<std::string, std::shared_ptr<void>> m_kept;
};

} // namespace vexa::bench

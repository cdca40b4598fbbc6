#pragma once

#include "core/session/session.h"
#include "platform/db/connectionsettings.h"
#include "platform/db/transaction.h"

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace vexa::testing {

/// Another workstation in the middle of its save: on a thread and a session
/// of its own, connected to the firm `settings`, it runs `work` in a
/// transaction and commits it `hold` later. The constructor returns once
/// `work` has run, so what the test does next meets the open transaction;
/// join() (or the destructor) waits for the commit.
class HoldingWorkstation
{
public:
    HoldingWorkstation(const platform::ConnectionSettings &settings, std::function<void(core::Session &)> work,
                       std::chrono::milliseconds hold = std::chrono::milliseconds(800))
    {
        std::promise<void> holding;
        std::future<void> held = holding.get_future();
        m_thread = std::thread([this, settings, work = std::move(work), hold, holding = std::move(holding)]() mutable {
            core::Session s(m_config.filePath(QStringLiteral("ws.ini")));
            try {
                s.DBConn.open(settings);
                platform::Transaction tx(s.DBConn);
                work(s);
                holding.set_value();
                std::this_thread::sleep_for(hold);
                tx.commit();
            } catch (...) {
                holding.set_exception(std::current_exception());
            }
        });
        try {
            held.get();
        } catch (...) {
            join();
            throw;
        }
    }
    ~HoldingWorkstation() { join(); }
    HoldingWorkstation(const HoldingWorkstation &) = delete;
    HoldingWorkstation &operator=(const HoldingWorkstation &) = delete;

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    QTemporaryDir m_config;
    std::thread m_thread;
};

} // namespace vexa::testing

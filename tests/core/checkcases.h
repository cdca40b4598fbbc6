#pragma once

#include "core/messages/scriptedmessages.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

namespace vexa::testing {

/// One call of a check that tells its own refusal: what it returns, and the
/// one text it shows (none when empty).
struct CheckCase
{
    const char *name;
    std::function<bool()> check;
    bool result;
    QString shown;
};

/// Runs the cases in their order, each against what it returns and shows.
inline void expectCheckCases(core::ScriptedMessages &messages, std::initializer_list<CheckCase> cases)
{
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(), c.result);
        EXPECT_EQ(messages.takeTexts(), c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
    }
}

} // namespace vexa::testing

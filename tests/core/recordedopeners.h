#pragma once

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"

#include <QVariantHash>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vexa::testing {

/// What a form's opener was called with.
struct RecordedCall
{
    QString opener;
    bool lsorgu;
    bool lyeni;
    QString csorgu;
    QString page;
    QObject *sender;
    QVariantHash extras;
};

/// Openers that record their calls in place of the forms, registered under
/// the names given (replacing the forms' own). Lives as long as the registry
/// may call them.
class RecordedOpeners
{
public:
    RecordedOpeners(core::Registry &registry, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            const QString opener = QLatin1String(name);
            registry.part<core::FormOpeners>().registerOpener(opener, [this, opener](const core::OpenerCall &c) {
                calls.push_back({opener, c.lsorgu, c.lyeni, c.csorgu.sql(), c.cActivePage, c.sender, c.extras});
            });
        }
    }
    RecordedOpeners(const RecordedOpeners &) = delete;
    RecordedOpeners &operator=(const RecordedOpeners &) = delete;

    std::vector<RecordedCall> calls;
};

/// An opener call's extras by name.
inline QVariantHash openerExtras(std::initializer_list<std::pair<const char *, const char *>> values)
{
    QVariantHash hash;
    for (const auto &[name, value] : values)
        hash.insert(QLatin1String(name), QString::fromUtf8(value));
    return hash;
}

/// Checks the one call a definition card made: its opener, no filter
/// dialog, no fixed condition, and the record, page, sender and extras given.
inline void expectCardCall(const std::vector<RecordedCall> &calls, const char *opener, bool lyeni, const char *page,
                           QObject *sender, const QVariantHash &extras)
{
    ASSERT_EQ(calls.size(), 1u);
    const RecordedCall &call = calls.front();
    EXPECT_EQ(call.opener, QLatin1String(opener));
    EXPECT_FALSE(call.lsorgu);
    EXPECT_EQ(call.lyeni, lyeni);
    EXPECT_TRUE(call.csorgu.isEmpty());
    EXPECT_EQ(call.page, QLatin1String(page));
    EXPECT_EQ(call.sender, sender);
    EXPECT_EQ(call.extras, extras);
}

} // namespace vexa::testing

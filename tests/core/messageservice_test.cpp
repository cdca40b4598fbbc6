/*
 * Checks the message functions through a ScriptedMessages object, which answers in place of a user
 * and records what was shown; a queued answer wins, and without one the kind of message decides
 * the result.
 */
#include "core/messages/scriptedmessages.h"

#include <gtest/gtest.h>

using namespace vexa::core;

TEST(MessageService, EscAnswersByKindWhenNoAnswerIsQueued)
{
    ScriptedMessages messages;
    const struct { int kind; int expected; } cases[] = {
        {1, mesajSonucu::Hayir}, {2, mesajSonucu::Tamam}, {3, mesajSonucu::Iptal}, {4, mesajSonucu::Iptal}, {0, mesajSonucu::Iptal},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MesajGoster(QStringLiteral("?"), QString(), c.kind), c.expected) << "kind " << c.kind;
}

TEST(MessageService, RecordsTextsAndCaptionsAndUsesQueuedAnswers)
{
    ScriptedMessages messages;
    messages.answer(mesajSonucu::Evet);
    EXPECT_EQ(MesajGoster(QStringLiteral("Silinsin mi?"), QStringLiteral("Soru"), MesajTipi::EvetHayir), mesajSonucu::Evet);
    UyariGoster(QStringLiteral("Önce kaydetmelisiniz"));
    ASSERT_EQ(messages.shown().size(), 2);
    // UyariGoster is given only a text, so the caption and kind 2 expected here are its own.
    EXPECT_EQ(messages.shown()[1].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(messages.shown()[1].kind, 2);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Önce kaydetmelisiniz"));
}

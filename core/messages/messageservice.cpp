/*
 * Routes message boxes to one process-wide service and implements the two services that answer
 * without a user. The MesajGoster overloads and UyariGoster all end in show() of the service in
 * use, which is the batch one while none is installed. A ScriptedMessages object puts itself in
 * front of the current service and restores that one when it goes, so nested ones must end in
 * reverse order.
 */
#include "core/messages/messageservice.h"

#include "core/messages/batchmessages.h"
#include "core/messages/scriptedmessages.h"

#include <cstdio>

namespace vexa::core {

namespace {

MessageService *g_service = nullptr;

MessageService &fallback()
{
    static BatchMessages batch;
    return batch;
}

} // namespace

MessageService::~MessageService() = default;

MessageService &messageService()
{
    return g_service ? *g_service : fallback();
}

void setMessageService(MessageService *service)
{
    g_service = service;
}

int MesajGoster(const QString &text, const QString &caption, int kind)
{
    return messageService().show(text, caption, kind);
}

int MesajGoster(const QString &text, const QString &caption, MesajTipi kind)
{
    return MesajGoster(text, caption, static_cast<int>(kind));
}

void UyariGoster(const QString &text)
{
    MesajGoster(text, QStringLiteral("Uyarı"), MesajTipi::Tamam);
}

int BatchMessages::escapeResult(int kind)
{
    // Kind 1 gives 7 and kind 2 gives 1; kinds 3 and 4, and unknown ones, give 2.
    switch (kind) {
    case 1: return mesajSonucu::Hayir;
    case 2: return mesajSonucu::Tamam;
    default: return mesajSonucu::Iptal;
    }
}

int BatchMessages::show(const QString &text, const QString &caption, int kind)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    return escapeResult(kind);
}

ScriptedMessages::ScriptedMessages()
    : m_previous(&messageService())
{
    // The initializer has already saved the previous service; saved after this call, it would be
    // this object itself.
    setMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    // The fallback goes back as nullptr, so a null pointer keeps meaning that nothing is
    // installed.
    setMessageService(m_previous == &fallback() ? nullptr : m_previous);
}

int ScriptedMessages::show(const QString &text, const QString &caption, int kind)
{
    m_shown.append({text, caption, kind});
    return m_answers.isEmpty() ? BatchMessages::escapeResult(kind) : m_answers.dequeue();
}

} // namespace vexa::core

#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::orders::requests {

class Tftalepgiris;
class Tftalepgiristek;
class Tftalepyonetim;

/// How the request entry opens (`talepgirisAc`).
struct RequestEntryOpening
{
    bool lyeni = false;
    bool lsorgu = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *SenderForm = nullptr;

    static RequestEntryOpening fromCall(const core::OpenerCall &call);
};

/// talepgirisAc: with `lsorgu` the filter dialog "Talep Girişi" first
/// (cancelled: nullptr); the entry on its page, new when asked.
Tftalepgiris *talepgirisAc(core::Session &session, const RequestEntryOpening &opening);

/// How one stored request opens in its editor (`talepgiristekAc`).
struct SingleRequestOpening
{
    double REFNO = 0;
    QObject *SenderForm = nullptr;
};
Tftalepgiristek *talepgiristekAc(core::Session &session, const SingleRequestOpening &opening);

/// How the request list opens (`talepyonetimAc`): the caller's fixed
/// condition, and with `lsorgu` the filter dialog "Talep Yönetimi" first.
struct RequestListOpening
{
    platform::SqlCondition csorgu{};
    bool lsorgu = false;

    static RequestListOpening fromCall(const core::OpenerCall &call);
};
Tftalepyonetim *talepyonetimAc(core::Session &session, const RequestListOpening &opening);

/// The menu codes and openers of the request windows.
void registerRequestWindows(core::Registry &registry);

} // namespace vexa::orders::requests

#pragma once

#include "tests/edocuments/services/fakeintegrator.h"

#include <QByteArray>

#include <functional>
#include <map>

namespace vexa::testing {

/// A sent document's state as the fake integrator answers it.
struct StatusAnswer
{
    int code = 0;
    QByteArray name;
    QByteArray description;
    QByteArray note;
    /// The response member ("Accepted", "CompletelyRejected" …).
    QByteArray response = "None";
};

/// The integrator's answers to GetInvoiceStatus and GetDespatchStatus by
/// the UUID each request names: the state in `states`, a fault for the
/// UUID `faultFor`, and an answer without its record for any other.
struct StatusAnswers
{
    std::map<QByteArray, StatusAnswer> states;
    QByteArray faultFor;
    /// Called on each request, on the integrator's thread, while the
    /// program waits for the answer.
    std::function<void()> asked;

    void install(FakeIntegrator &integrator)
    {
        for (const char *name : {"Invoice", "Despatch"})
            integrator.answerWith("Get" + QByteArray(name) + "Status", [this, kind = QByteArray(name)](const QByteArray &body) -> QByteArray {
                if (asked)
                    asked();
                const QByteArray tag = kind.toLower() + "UUID";
                const qsizetype from = body.indexOf(QByteArray("<" + tag + ">")) + tag.size() + 2;
                const QByteArray uuid = body.mid(from, body.indexOf(QByteArray("</" + tag + ">")) - from);
                if (uuid == faultFor)
                    return FakeIntegrator::faultAnswer(1020, "Belge yok", "Belge bulunamadı");
                const auto found = states.find(uuid);
                if (found == states.end())
                    return QByteArray();
                const StatusAnswer &a = found->second;
                const auto element = [&kind](const char *name, const QByteArray &value) {
                    return QByteArray("<" + kind + name + ">" + value + "</" + kind + name + ">");
                };
                return QByteArray("<Get" + kind + "StatusResult>") + element("StatusCode", QByteArray::number(a.code))
                       + element("StatusName", a.name) + element("StatusDescription", a.description)
                       + element("ResponseStatus", a.response) + element("ResponseNote", a.note)
                       + QByteArray("</Get" + kind + "StatusResult>");
            });
    }
};

} // namespace vexa::testing

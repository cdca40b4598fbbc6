#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// What a message sent to an account records as its activity (a
/// GORUSMELER row), the values as they are to be stored.
struct ActivityRecord
{
    QString KODU;
    QString ISLAH;
    QString AKTIVITE;
    QString HANGI_YOLLA;
    QString ACIKLAMA;
    double TEKLIFNO = 0;
    double SIPNO = 0;
    double PAZPRJMNO = 0;
};

/// Writes `record` into GORUSMELER and returns its GORUSNO (counter
/// "GORUSNO"): dated the working date, GORUSEN the user's personnel code
/// (its first 15 characters, the column's width), MAILID 0, followed by its
/// "I" history row. Joins the caller's transaction.
double writeActivity(core::Session &session, const ActivityRecord &record);

} // namespace vexa::messaging

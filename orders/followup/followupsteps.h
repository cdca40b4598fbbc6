#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// The order line whose follow-up steps are recorded, with the process type
/// (STOK.UGRUBU) that gives its step list (SIPTISLEM).
struct FollowUpLine
{
    QString cIslemTipi;
    QString cStokkod;
    double nSipNo = 0;
    double nSipHNo = 0;
};

/// "Yapılacak İşlemler": the steps of the line's process type not recorded
/// for the line (:ISLEMTIPI, :SIPHNO), by ISLEMSIRA.
QString stepsToDoStatement();
/// "Yapılan İşlemler": the line's recorded steps (:SIPHNO) by ISLEMSIRA.
QString stepsDoneStatement();

/// The step recorded for the line (SIPTAKIPH, a new REFNO, the name cut to
/// 50 characters, KAPALI "H", the session's date and the server's time of
/// day); a step numbered 0 or less records nothing.
void recordFollowUpStep(core::Session &session, const FollowUpLine &line, int sira, const QString &name, int percent);
/// The recorded step `refno` removed.
void removeFollowUpStep(core::Session &session, double refno);

} // namespace vexa::orders

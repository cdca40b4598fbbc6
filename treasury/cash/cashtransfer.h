#pragma once

#include <QDateTime>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// A transfer between two cash desks as the transfer window holds it: the
/// outgoing desk's currency and amounts (C…) and the incoming desk's (G…).
struct CashTransfer
{
    QDateTime HTARIH;
    QString CKASAKOD;
    QString CDOVKOD;
    double CTUTAR = 0;
    double CTUTARTL = 0;
    QString GKASAKOD;
    QString GDOVKOD;
    double GTUTAR = 0;
    double GTUTARTL = 0;
    QString YETKIKODU;
    QString CEVRAK;
    QString CACIKLAMA;
};

/// A new transfer: the working date, the user's first desk going out, the
/// local currency on both sides, the user's authorisation code.
CashTransfer newCashTransfer(core::Session &session);

/// Local-currency amounts copied as the user types: the outgoing amount
/// gives its local amount and, when both sides are local, the incoming
/// amounts; the incoming amount its own local amount.
void outgoingAmountChanged(core::Session &session, CashTransfer &transfer);
void incomingAmountChanged(core::Session &session, CashTransfer &transfer);

/// Saves the transfer as two cash lines of source "K", the outgoing one
/// ("B", movement "02") and the incoming one ("A", "01"), described
/// "Virman " + the description cut to 50. The period, the authorisation code
/// and both desks are checked and the values required first, each refusal
/// told. Both lines are written in one transaction: when either cannot be
/// written, its failure and "Kayıt işlemi yapılamadı" are told and neither
/// stays. Success says "Kayıt işlemi tamamlanmıştır" and returns true.
bool KasaVirman(core::Session &session, CashTransfer &transfer);

} // namespace vexa::treasury

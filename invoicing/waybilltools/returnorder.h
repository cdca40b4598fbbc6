#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// What a waybill gives the header of its received-return order; every
/// line call repeats it.
struct ReturnOrderHeader
{
    QString cFisTuru;
    /// The order and dispatch dates: the working date. No delivery date.
    QDate dTarih;
    QDate dSevkTar;
    QDateTime dfVade;
    QString cTakipRefNo;
    QString cKodu;
    /// The waybill's number as the order's description.
    QString cAciklama;
    QString cDovKod;
    double nFkdv = 0;
    double nKkdv = 0;
    double nFiskonto = 0;
    double nSiskonto = 0;
    double nFiskonto2 = 0;
    double nFiskonto3 = 0;
    double nFiskonto4 = 0;
    double nFiskonto5 = 0;
    double nGentopc = 0;
    double nPrjNo = 0;
    /// The waybill's key: the order's IFISNO, by which the waybill finds
    /// the order again.
    double nIrsFisNo = 0;
};

/// What one waybill line gives its line of the order.
struct ReturnOrderLine
{
    QString cStokkod;
    QString cRafKodu;
    QString cBarkod;
    /// The account's code.
    QString cKullanici;
    QString cBirim;
    QString cDovKod;
    QString cKdvDah;
    double nMiktar = 0;
    double nBcarpan = 1;
    double nFiyat = 0;
    double nDovKur = 0;
    double nIskonto = 0;
    double nIskonto2 = 0;
    double nIskonto3 = 0;
    int nKdv = 0;
    /// The header's project, the line's too.
    double nPrjNo = 0;
};

/// The order form a received-return order is built on (`Tfsiparis`),
/// opened new for kind "İade alınan".
class ReturnOrderTarget
{
public:
    virtual ~ReturnOrderTarget() = default;
    /// Appends one order line and brings the header to `header`.
    virtual void SatirEkleSiparis(const ReturnOrderHeader &header, const ReturnOrderLine &line) = 0;
    /// Re-totals the order.
    virtual void sipHesapla() = 0;
    /// Saves the order through the form's own save.
    virtual void save() = 0;
};

/// A registry part filled by the orders subsystem: opens a new order of
/// `kind` with `sender` as its sending form. Unset, the return order is not
/// available yet.
struct ReturnOrderForms
{
    std::function<ReturnOrderTarget *(core::Session &, const QString &kind, QObject *sender)> openNew;
};

/// The received-return order kind.
inline const QString ReturnOrderKind = QStringLiteral("İade alınan");

/// The received-return order made from the waybill `waybillKey`: the SIPNO
/// of the SIPM row whose IFISNO is the key, as a whole number; 0 for none.
double linkedReturnOrder(core::Session &session, double waybillKey);

/// The order's header from the waybill's header: the working date, the
/// waybill's due date, currency, VAT rates, discounts, GENTOPC and project,
/// its number as the description, a new follow-up reference of its account
/// (`ZamanliAdAl`) and its key.
ReturnOrderHeader returnOrderHeader(core::Session &session, const platform::Dataset &waybill);
/// The current line of `lines` as an order line of `header`'s account and
/// project.
ReturnOrderLine returnOrderLine(const ReturnOrderHeader &header, const platform::Dataset &lines);

} // namespace vexa::invoicing

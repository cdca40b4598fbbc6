#pragma once

#include <QString>

namespace vexa::platform {
class SqlCondition;
}

namespace vexa::orders::requests {

/// The four lists of the request list, by their place in its filter menu.
enum class RequestFilter {
    /// "Onay Bekleyenler": not closed and "Öneri".
    AwaitingApproval = 0,
    /// "Onaylanmayanlar": not closed and "Onaylanmadı".
    Rejected = 1,
    /// "Açık Talepler": not closed and "Onaylandı".
    Open = 2,
    /// "Kapalı Talepler": closed, whatever the approval.
    Closed = 3,
};

QString filterCaption(RequestFilter filter);
/// The list's condition on TALEP, its state bound.
platform::SqlCondition filterCondition(RequestFilter filter);

/// The list column TDURUM of a delivery state KAPALI: "Açık", "Kapalı",
/// "Kısmi teslimat"; empty for anything else.
QString deliveryLabel(const QString &kapali);
/// The description of a proposed way of meeting (KARSILAMATURU).
QString fulfilmentDescription(const QString &kind);

/// What is still to be met: the quantity less the met and the cancelled
/// quantity, each rounded at the stock quantity decimals.
double remainingQuantity(double miktar, double met, double cancelled, int decimals);
/// The delivery state met and cancelled give a quantity, compared at the
/// stock quantity decimals: "E" once they reach it, "K" while above 0,
/// else "H".
QString deliveryState(double miktar, double met, double cancelled, int decimals);
/// Whether met and cancelled together pass the quantity (at the decimals).
bool exceedsQuantity(double miktar, double met, double cancelled, int decimals);

/// The file name the list's PDF is mailed under: "<KODU>-TF<TAKIPREFNO>.pdf"
/// ("TF<TAKIPREFNO>.pdf" without an account), every character a file name
/// cannot hold blanked, so no code reaches another folder.
QString requestPdfFileName(const QString &kodu, const QString &takipRefNo);

} // namespace vexa::orders::requests

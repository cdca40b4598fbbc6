#pragma once

#include <QString>
#include <QStringList>

namespace vexa::messaging {

/// The recipients of a mail or a text message: three lists of equal length,
/// element i of each describing one recipient. The codes decide which
/// accounts get an activity, the addresses who receives the mail; one
/// address element may hold several addresses separated by ";" (an
/// account's EMAIL and EMAIL2). The names have no effect on mail.
struct AliciListesi
{
    QStringList aKodlar;
    QStringList aAdlar;
    QStringList aAdresler;

    void add(const QString &code, const QString &name, const QString &address)
    {
        aKodlar << code;
        aAdlar << name;
        aAdresler << address;
    }
};

/// Whether a mail is put before the user or leaves at once (`lGonder`).
enum class SendMode {
    Compose, ///< the compose dialog, for the user to complete and send
    AtOnce,  ///< sent without a window
};

/// What the body text is (`lHtml`).
enum class BodyFormat { Plain, Html };

/// One mail a form of the program hands to MailGonder.
struct MailRequest
{
    AliciListesi recipients;
    QString subject;                       ///< cKonu
    QString body;                          ///< cIcerik; may be empty
    BodyFormat format = BodyFormat::Plain; ///< lHtml
    /// The activity code (a code of the list "AKTIVITE" in OKOD) the mailed
    /// accounts' activities get; may be empty.
    QString activity;
    double quotationNo = 0;  ///< nTeklifNo, for the activities; 0 when none
    double projectNo = 0;    ///< nPazprjMno, the marketing project
    double orderNo = 0;      ///< nSipNo
    QStringList attachments; ///< full paths (cEk1, cEk2, …)
    SendMode mode = SendMode::Compose;
};

} // namespace vexa::messaging

#pragma once

#include <QString>

/// The message texts and captions of the quotations that are shown in more
/// than one place or that tests compare (docs/conventions.md, "Messages").
namespace vexa::quotations::messages {

using namespace Qt::StringLiterals;

/// The two kinds and the titles of their lists.
inline const QString Given = u"Verilen"_s;
inline const QString Received = u"Alınan"_s;
inline const QString GivenTitle = u"Satış Teklif Yönetimi"_s;
inline const QString ReceivedTitle = u"Satınalma Teklif Yönetimi"_s;

/// The approval state that lets a quotation out, and the refusal of an
/// output or conversion of one not in it.
inline const QString Approved = u"Onaylandı"_s;
inline const QString NotApproved = u"Teklif onaylanmamış"_s;

/// The document number could not be completed; the text stays as typed.
inline const QString NoDocumentNumber = u"Evrak numarası alınamadı"_s;

} // namespace vexa::quotations::messages

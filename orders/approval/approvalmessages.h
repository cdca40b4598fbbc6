#pragma once

#include <QString>

/// The texts of an order's approval request and its mails.
namespace vexa::orders::messages {

using namespace Qt::StringLiterals;

/// The approval states the request moves an order between.
inline const QString NewRecord = u"Yeni Kayıt"_s;
inline const QString AwaitingApproval = u"Onay Bekliyor"_s;

inline const QString NotNewRecord = u"Sipariş onay durum yeni kayıt değil"_s;
/// Followed by two line breaks and the database's text.
inline const QString RequestNotSaved = u"Sipariş onay talebi kaydedilemedi"_s;

/// After the user's code: the user's personnel card has no address.
inline const QString NoSenderAddress =
    u" kullanıcısına bağlı personel kartının e-mail bilgisi boş. Onay bilgi için e-mail gönderilemedi."_s;
inline const QString NoApproverAddress = u"Sipariş onaylayacak kullanıcıların bağlı personel kartlarının e-mail bilgisi "
                                         "boş. Onay bilgi için e-mail gönderilemedi."_s;
inline const QString NoNoticeAddress =
    u"Parametrelerden onaylanan sipariş için mail giriniz. Onay bilgi için e-mail gönderilemedi."_s;

} // namespace vexa::orders::messages

#pragma once

#include <QString>

/// The message texts of messaging that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::messaging::messages {

using namespace Qt::StringLiterals;

/// Told after a mail went out, followed by its subject.
inline const QString MailSent = u"Mail gönderildi.\r\n"_s;

/// The SMS account and the message before a send or a report.
inline const QString LoginMissing = u"Kullanıcı kodu ve şifre giriniz"_s;
inline const QString AccountIncomplete = u"SMS hesap bilgilerinde eksik bilgi var"_s;
inline const QString MessageMissing = u"Mesaj giriniz"_s;
inline const QString NoDateRange = u"Tarih aralığı belirtilmemiş"_s;
inline const QString NoActivity = u"Aktivite belirtilmemiş, aktivite kaydı oluşturulmayacaktır\r\nDevam edecek misiniz?"_s;
inline const QString AllSent = u"Mesaj gönderimi tamamlanmıştır"_s;
inline const QString NoCreditLeft = u"Hesabınızda kredi kalmamıştır"_s;

/// The ready messages of the send form.
inline const QString AddToReadyMessages = u"Bu mesaj metni hazır mesajlara eklensin mi?"_s;
inline const QString ReadyMessageEmpty = u"Hazır mesaj için mesaj metni girilmemiş"_s;
inline const QString AddedToReadyMessages = u"Mesaj metni hazır mesajlara eklenmiştir"_s;

/// What the HTTP gateways tell the user when a message is refused, and when
/// they cannot be reached or refuse the account.
inline const QString SendFailed = u"Sms gönderim hata oluştu."_s;
inline const QString NoConnection = u"Lütfen internet bağlantısını ve kullanıcı bilgilerinizi kontrol ediniz"_s;
inline const QString CreditCheckFailed = u"Kredi kontrol hata oluştu."_s;
/// The refusals both gateways answer with a code of their own.
inline const QString NotEnoughCredit = u"Yetersiz kredi"_s;
inline const QString NotSent = u"SMS gönderilemedi"_s;
inline const QString UnknownError = u"Tanımlanamayan hata"_s;

} // namespace vexa::messaging::messages

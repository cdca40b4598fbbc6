#pragma once

#include <QString>

/// The message texts of the shell that are shown in more than one place or that tests compare
/// (docs/conventions.md, "Messages").
namespace vexa::shell::messages {

using namespace Qt::StringLiterals;

/// The login and its change of password.
inline const QString FirmAndUserMissing = u"Firma ve Kullanıcı bilgileri girilmelidir"_s;
inline const QString FirmNotFound = u"Firma bulunamadı"_s;
inline const QString NewPasswordEmpty = u"Yeni şifre boş olamaz"_s;
inline const QString PasswordsDiffer = u"Şifre farklı girilmiş"_s;
inline const QString NewPasswordSameAsOld = u"Yeni şifre eski şifreden farklı olmalıdır"_s;

/// The creation of a firm and its card.
inline const QString FirmInformationMissing = u"Eksik bilgi girilmiş"_s;
/// %1: the database asked for.
inline const QString NoSuchFirm = u"Bu sunucuda \"%1\" adında bir firma yok"_s;
inline const QString CreateFailed = u"Firma oluşturulurken bir hata oluştu.\r\nBu firma önceden tanımlanmış olabilir\r\n"_s;
inline const QString FirmCreated = u"Firma oluşturuldu"_s;
inline const QString UserCreated = u"Kullanıcı oluşturuldu"_s;
inline const QString AdministratorPasswordMissing = u"Yönetici şifresi girilmelidir"_s;
inline const QString AdministratorPasswordsDiffer = u"Yönetici şifresi ile tekrarı aynı değil"_s;
/// Followed by the reason.
inline const QString FirmNotPrepared = u"Firma hazırlanamadı\r\n\r\n"_s;
inline const QString PersonalFirmYesOrNo = u"Şahıs firması için <E> veya <H> giriniz"_s;

/// The version upgrade.
inline const QString BackUpFirst = u"!!! Dikkat veritabanı yedeği alınmalıdır !!!\r\nDevam etmek istediğinize emin misiniz?"_s;
inline const QString RestartUpgrade = u"Yarım kalmış bir sürüm güncellemesi var. Güncelleme yeniden başlatılsın mı?"_s;
inline const QString UpgradeDone = u"Sürüm değişikliği işlemi tamamlandı."_s;

/// The change of a code and the version tables.
inline const QString Proceed = u"Devam etmek istediğinize emin misiniz?"_s;
inline const QString Done = u"İşlem tamamlanmıştır"_s;
/// Followed by the reason.
inline const QString RenameFailed = u"!!! İşlem tamamlanamadı !!!\r\n\r\n"_s;
inline const QString OldCodeMissing = u"Değiştirilecek kodu girin"_s;
inline const QString NewCodeMissing = u"Yeni kodu girin"_s;
inline const QString CountyCodeMissing = u"İlçe kodu girin"_s;
inline const QString SameCode = u"Aynı kodu girdiniz"_s;
inline const QString NoNinetyNine = u"99 kullanmayınız"_s;
inline const QString OldCodeNotFound = u"Belirttiğiniz eski kod bulunamadı. Devam edilsin mi?"_s;
inline const QString BothCardsHaveNotes = u"Her iki cari kartta not bilgileri var, birini boşaltınız"_s;
inline const QString NothingRenamed = u"Kod değiştirme yapılmadı"_s;

/// The users, their rights and their card index.
inline const QString MissingInformation = u"Eksik bilgi girdiniz"_s;
inline const QString PasswordMissing = u"Şifre giriniz"_s;
inline const QString UserUnlocked = u"Kullanıcının kilidi kaldırıldı"_s;
inline const QString UserNotLocked = u"Kullanıcı kilitli değil"_s;
inline const QString VoucherDetailHoldsUser = u"Muhasebe fişi detay bölümünde kullanıcı kayıtları var! Devam edecekmisiniz?"_s;
inline const QString DeleteCardIndexToo = u"Kullanıcı kartoteks bilgileride silinsin mi?"_s;
inline const QString PasswordRefused = u"Şifre kabul edilmedi"_s;
inline const QString SaveFirst = u"Önce kaydetmelisiniz"_s;
inline const QString RightsFailed = u"Hata oluştu"_s;

/// The backup and its schedule.
inline const QString WrongInformation = u"Hatalı bilgi girdiniz"_s;
inline const QString BackupFolderMissing = u"Yedek dizini mevcut değil"_s;
inline const QString WrongBackupNames = u"Yedek dosya adı, dizin adı veya database adı hatalı"_s;
inline const QString SaveScheduleFirst = u"Önce Kaydetmelisiniz"_s;

/// The parameter window, the main window and its desktop.
inline const QString NotANumber = u"Geçerli bir sayı giriniz"_s;
inline const QString ExitQuestion = u"Programdan çıkmak istediğinize emin misiniz?"_s;
inline const QString MakeShortcutFromMenu = u"Menü den kısayol oluşturunuz"_s;
inline const QString InstallRemoteSupport = u"Uzak destek programını yükleyiniz"_s;
inline const QString ReportDateMissing = u"Rapor tarihi giriniz"_s;

} // namespace vexa::shell::messages

#pragma once

#include <QString>

namespace vexa::core {

/// Button sets of a message box.
enum class MesajTipi : int {
    EvetHayir = 1,      ///< "&Evet" 6, "&Hayır" 7 (Esc)
    Tamam = 2,          ///< "&Tamam" 1 (Esc)
    EvetHayirIptal = 3, ///< "&Evet" 6, "&Hayır" 7, "&Vazgeç" 2 (Esc)
    TamamIptal = 4,     ///< "&Tamam" 1, "&Vazgeç" 2 (Esc)
};

/// The standard dialog results a message box returns.
namespace mesajSonucu {
constexpr int Tamam = 1;
constexpr int Iptal = 2;
constexpr int Evet = 6;
constexpr int Hayir = 7;
} // namespace mesajSonucu

/// Shows a message and returns the pressed button's result. The program
/// installs Qt dialogs, tests a scripted service, batch runs one that answers
/// without asking. Called on the user-interface thread only.
class MessageService
{
public:
    virtual ~MessageService();
    /// `kind` is a MesajTipi value; any other kind shows no button.
    virtual int show(const QString &text, const QString &caption, int kind) = 0;
};

/// The service in use (a non-interactive one until another is installed).
MessageService &messageService();
/// Installs `service` (not owned; nullptr restores the non-interactive one).
void setMessageService(MessageService *service);

/// Shows `text` with `caption` and the buttons of `kind`; returns the result.
int MesajGoster(const QString &text, const QString &caption, int kind);
int MesajGoster(const QString &text, const QString &caption, MesajTipi kind);
/// The common warning: caption "Uyarı", one OK button.
void UyariGoster(const QString &text);

} // namespace vexa::core

#pragma once

#include <QLocale>
#include <memory>

class QCoreApplication;
class QTranslator;

namespace vexa::framework {

/// The program speaks Turkish whatever the workstation's locale: while it
/// lives, the default locale is Turkish (calendars, sizes and dates in Qt's
/// dialogs) and Qt's own texts come from its Turkish translation (file and
/// colour dialogs, standard buttons, edit menus), which Debian installs with
/// qt6-translations-l10n into Qt's translations folder.
class TurkishInterface
{
public:
    /// Qt's file dialog writes dates in the workstation's locale
    /// (QLocale::system()), which Qt reads from the environment once: unless
    /// LC_ALL decides every category, its dates are Turkish whatever LANG
    /// says. Called first thing, before the application is made.
    static void useTurkishDates();

    explicit TurkishInterface(QCoreApplication &application);
    ~TurkishInterface();
    TurkishInterface(const TurkishInterface &) = delete;
    TurkishInterface &operator=(const TurkishInterface &) = delete;

    /// False when Qt's translation was not found: its texts stay English,
    /// as the log says.
    bool hasQtTexts() const { return m_installed; }

private:
    QCoreApplication &m_application;
    QLocale m_previousLocale;
    std::unique_ptr<QTranslator> m_qtTexts;
    bool m_installed = false;
};

} // namespace vexa::framework

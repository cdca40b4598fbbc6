#include "framework/dialogs/turkishinterface.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

namespace vexa::framework {

namespace {

/// Qt 6 names the file dialog's kinds of entry ("Folder", "Drive") under
/// QAbstractFileIconProvider; Qt 6.4's Turkish catalogue has them only
/// under QFileDialog, where Qt 5 looked them up.
class QtTexts final : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return QTranslator::translate("QFileDialog", sourceText, nullptr, n);
        return text;
    }
};

} // namespace

void TurkishInterface::useTurkishDates()
{
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        return;
    // Qt reads the variables at its first look at the system's locale and
    // keeps what it read; the C library never sees the Turkish value, so a
    // workstation without that locale installed starts as before.
    const bool hadTime = qEnvironmentVariableIsSet("LC_TIME");
    const QByteArray time = qgetenv("LC_TIME");
    qputenv("LC_TIME", "tr_TR.UTF-8");
    QLocale::system();
    if (hadTime)
        qputenv("LC_TIME", time);
    else
        qunsetenv("LC_TIME");
}

TurkishInterface::TurkishInterface(QCoreApplication &application)
    : m_application(application)
    , m_qtTexts(std::make_unique<QtTexts>())
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    m_installed = m_qtTexts->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)
                  && m_application.installTranslator(m_qtTexts.get());
    if (!m_installed)
        qWarning().noquote() << "Qt'nin Türkçe metinleri bulunamadı (qtbase_tr.qm):" << folder;
}

TurkishInterface::~TurkishInterface()
{
    if (m_installed)
        m_application.removeTranslator(m_qtTexts.get());
    QLocale::setDefault(m_previousLocale);
}

} // namespace vexa::framework

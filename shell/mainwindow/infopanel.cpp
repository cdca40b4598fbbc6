/*
 * Builds the information panel and opens what its tiles and link stand for. setTexts fills the
 * labels and keeps the link and the partner address in members; the click handlers read those
 * members, so until it has been called both are empty and open nothing. Both addresses pass
 * through openWebAddress, and every click runs inside framework::runControlEvent.
 */
#include "shell/mainwindow/infopanel.h"

#include "core/messages/messageservice.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "framework/widgets/controlevent.h"
#include "shell/desktop/tfyardimdosyalari.h"
#include "shell/shellmessages.h"
#include "shell/startup/startupsequence.h"
#include "shell/startup/supportsettings.h"

#include <QDesktopServices>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProcess>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

QLabel *namedLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Lets the user mark and copy the text, such as the version.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QToolButton *tile(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // A dynamic property that a style sheet can select on, to give the tiles a look apart from
    // other tool buttons.
    button->setProperty("tile", true);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(95);
    return button;
}

/// Only web addresses: a setting naming a file or another scheme opens nothing.
void openWebAddress(const QString &address)
{
    if (address.trimmed().isEmpty())
        return;
    // fromUserInput adds http to a host name typed without a scheme, so such a setting still
    // opens. An absolute file path becomes a file URL and fails the scheme test below.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        QDesktopServices::openUrl(url);
}

// Caption of the third tile, shown alone while no partner address is known; setTexts puts the
// address under it.
const QString ThirdTile = QStringLiteral("Çözüm Ortağınız");

} // namespace

InfoPanel::InfoPanel(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("InfoPanel"));
    lbl_prgadi = namedLabel(this, "lbl_prgadi");
    lbl_surum = namedLabel(this, "lbl_surum");
    lbl_kullanici = namedLabel(this, "lbl_kullanici");
    lbl_firma = namedLabel(this, "lbl_firma");
    // Not made by namedLabel: this label acts as a link, so its text is not selectable by mouse.
    lblInternetLink = new QLabel(this);
    lblInternetLink->setObjectName(QStringLiteral("lblInternetLink"));
    // The text comes from outside the panel; as plain text, any markup in it is shown literally
    // and not rendered.
    lblInternetLink->setTextFormat(Qt::PlainText);
    lblInternetLink->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter picks the mouse release out of the label's
    // events.
    lblInternetLink->installEventFilter(this);
    dxTileControl1Item1 = tile(this, "dxTileControl1Item1", QStringLiteral("Yardım"));
    dxTileControl1Item2 = tile(this, "dxTileControl1Item2", QStringLiteral("Uzak Destek"));
    dxTileControl1Item3 = tile(this, "dxTileControl1Item3", ThirdTile);
    connect(dxTileControl1Item1, &QToolButton::clicked, this,
            [this] { framework::runControlEvent([this] { dxTileControl1Item1Click(); }); });
    connect(dxTileControl1Item2, &QToolButton::clicked, this,
            [this] { framework::runControlEvent([this] { dxTileControl1Item2Click(); }); });
    connect(dxTileControl1Item3, &QToolButton::clicked, this,
            [this] { framework::runControlEvent([this] { dxTileControl1Item3Click(); }); });

    auto *facts = new QFormLayout;
    facts->addRow(QStringLiteral("Sürüm :"), lbl_surum);
    facts->addRow(QStringLiteral("Aktif Kullanıcı :"), lbl_kullanici);
    facts->addRow(QStringLiteral("Aktif Firma :"), lbl_firma);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl_prgadi);
    layout->addLayout(facts);
    layout->addWidget(lblInternetLink);
    layout->addSpacing(8);
    for (QToolButton *button : {dxTileControl1Item1, dxTileControl1Item2, dxTileControl1Item3})
        layout->addWidget(button);
    // Takes up the spare height, so the labels and tiles stay together at the top.
    layout->addStretch(1);
}

void InfoPanel::setTexts(const InformationTexts &texts)
{
    lbl_prgadi->setText(texts.lbl_prgadi);
    lbl_surum->setText(texts.lbl_surum);
    lbl_kullanici->setText(texts.lbl_kullanici);
    lbl_firma->setText(texts.lbl_firma);
    m_link = texts.lblInternetLink;
    lblInternetLink->setText(m_link);
    m_cDestek = texts.cDestek;
    // Built from ThirdTile on each call and not from the tile's present text, so repeated calls do
    // not pile up addresses.
    dxTileControl1Item3->setText(m_cDestek.isEmpty() ? ThirdTile : ThirdTile + QLatin1Char('\n') + m_cDestek);
}

void InfoPanel::dxTileControl1Item1Click()
{
    YardimDosyalariAc(m_session);
}

void InfoPanel::dxTileControl1Item2Click()
{
    const SupportSettings support = SupportSettings::read(m_session.installation());
    // A relative program name is resolved against ExeYolu and an absolute one is kept. An empty
    // setting stays empty, since absoluteFilePath would turn it into the folder itself.
    const QString program =
        support.remoteProgram.isEmpty() ? QString() : QDir(m_session.ExeYolu).absoluteFilePath(support.remoteProgram);
    // The tests run from left to right and stop at the first that fails, so the start is tried
    // only for an existing executable file. A failed start gives the same message as a missing
    // program.
    if (program.isEmpty() || !QFileInfo(program).isFile() || !QFileInfo(program).isExecutable() || !QProcess::startDetached(program, support.remoteArguments))
        core::UyariGoster(messages::InstallRemoteSupport);
}

void InfoPanel::dxTileControl1Item3Click()
{
    openWebAddress(m_cDestek);
}

void InfoPanel::lblInternetLinkClick()
{
    openWebAddress(m_link);
}

bool InfoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to the release of any mouse button. Returning true ends the event here, so the label
    // does not handle it as well.
    if (watched == lblInternetLink && event->type() == QEvent::MouseButtonRelease) {
        framework::runControlEvent([this] { lblInternetLinkClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vexa::shell

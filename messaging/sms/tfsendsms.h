#pragma once

#include "messaging/mailrequest.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QToolBar;
class QToolButton;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
}

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaComboEdit;
} // namespace vexa::framework

namespace vexa::messaging {

struct SmsCredit;

/// "SMS Gönder": one text to the numbers of its recipient list
/// (`tmpRecipient`: MUSKOD, RECIPIENTNAME, CEPTEL, KARTTIP) through the
/// firm's gateway, with the credit left, ready-made texts, a template
/// merged with each account's data, a scheduled send and the activities of
/// the accounts. What a send does is SmsService's; the window gathers the
/// list, the text and the choices and shows the progress.
class Tfsendsms : public QWidget
{
public:
    explicit Tfsendsms(core::Session &session, QWidget *parent = nullptr);
    ~Tfsendsms() override;

    /// The quotation, marketing-project and order keys the message is
    /// about (0 when none), copied into each activity.
    double FnTeklifNo = 0;
    double FnPazprjMno = 0;
    double FnSipNo = 0;
    /// The kind of the recipients the caller passed: "K" or "P".
    QString FcKartTipi;
    /// Send at once and close.
    bool FlKapat = false;
    /// The form that opened this one.
    QObject *FSenderForm = nullptr;

    /// Fills the recipient list with the caller's entries (normalised
    /// numbers, ten digits each, each number once).
    void setRecipients(const AliciListesi &recipients);

    void MasterShow();
    /// "Sms Gönder": sends to every row of the list.
    void tbGonderClick();
    /// Asks the credit; fills "Kalan Kredi" and the sender labels.
    void SmsKrediKontrol();
    /// The account chosen: its login, then the credit.
    void Edit1Change();
    void edtMsgChange();
    void sbSilClick();
    void sbKartEkleClick();
    void sbPersEkleClick();
    /// "Hazır mesaj seç", "Hazır mesaj ekle", "Hazır mesaj sil".
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    /// A template file chosen: its text becomes the message.
    void edtSablonAfterDialog(const QString &fileName);
    void edtSablonChange();
    /// "İncele": the template merged for the current recipient.
    void Button1Click();
    /// "Çıkış".
    void ToolButton4Click();

    platform::MemoryDataset &tmpRecipient() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    QToolBar *ToolBar1;
    QAction *tbGonder;
    QAction *ToolButton4;
    framework::TaComboEdit *Edit1;
    QLabel *lblOriginator;
    QLabel *lblKimlik;
    QLineEdit *edtKredi;
    framework::TaComboEdit *edtAktivite;
    QCheckBox *chkIleriTarih;
    QDateEdit *dtTarih;
    QTimeEdit *dtSaat;
    framework::TaComboEdit *edtSablon;
    QToolButton *Button1;
    framework::DataGrid *cxGrid1;
    QToolButton *sbSil;
    QToolButton *sbKartEkle;
    QToolButton *sbPersEkle;
    QPlainTextEdit *edtMsg;
    QLabel *lblAdet;
    QLabel *lblToplam;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void AliciEkle(const QString &kind);
    void showCredit(const SmsCredit &credit);
    void recountTotal();
    /// The text field as a memo holds it: lines ended by CR LF.
    QString messageText() const;

    struct Private;
    std::unique_ptr<Private> d;
};

/// How "SMS Gönder" is opened: for the recipients (the call's `aKodlar`,
/// `aAdlar`, `aTelefonlar`) of kind `cKartTipi` ("K" accounts, "P"
/// personnel), the activity `cAktivite`, the text `cMesaj` and the keys the
/// message is about; with `lKapat` it sends at once without showing the
/// window and closes.
struct SmsOpening
{
    AliciListesi recipients{};
    QString cKartTipi{};
    QString cAktivite{};
    QString cMesaj{};
    double nTeklifNo = 0;
    double nPazprjMno = 0;
    double nSipNo = 0;
    QObject *sender = nullptr;
    bool lKapat = false;

    static SmsOpening fromCall(const core::OpenerCall &call);
};

/// Opens "SMS Gönder" (`sendsmsAc`). Returns the window, nullptr after a
/// send without one.
Tfsendsms *sendsmsAc(core::Session &session, const SmsOpening &opening);

/// Registers the opener "sendsmsAc" (menu code "3202" and every "SMS" of
/// the program), its extras named as its parameters.
void registerSendSms(core::Registry &registry);

} // namespace vexa::messaging

#pragma once

#include <QString>
#include <QStringList>

namespace vexa::edocuments {

/// What the kinds of outgoing e-document differ in on the send road; the
/// one send form, numbering, folders, checks, claim and send take it. The
/// column names and statement pieces are the program's own texts, never a
/// user's.
struct SendKind
{
    /// The kind's name, its form's object name and caption.
    QString name{};
    QString objectName{};
    QString caption{};
    /// The document table, also the event rows' `DOSYA`.
    QString table{};
    /// The list's condition marking a document of this kind (on "S").
    QString markSql{};
    QString uuidColumn{};
    /// The document's design number (2, 3, 4; else the default design).
    QString designColumn{};
    /// The document's e-document currency (ISO code).
    QString currencyColumn{};
    /// The column of `STOKHAR` that holds the document's key on its lines.
    QString lineKeyColumn{};
    /// The parameters of the number's prefix and counter, and of an export
    /// scenario's pair (blank: none).
    QString prefixKey{};
    QString counterKey{};
    QString exportPrefixKey{};
    QString exportCounterKey{};
    /// The folder under which "paket", "arsiv" and the third folder lie.
    QString folderKey{};
    QString thirdFolder{};
    /// The stylesheets of the designs 2, 3 and 4.
    QStringList designKeys{};
    /// The list layout, the list's `XEFATSEN` and its order (empty: none).
    QString layout{};
    QString scenarioSql{};
    QString orderSql{};
    /// Whether numbering writes the number into the account movements too.
    bool numbersAccountMovements = false;
    /// Whether an amount in two VAT rates is checked (invoices).
    bool checksVatRates = false;
    /// Whether the transfer carries the document's UUID.
    bool transferCarriesUuid = false;
    /// Whether the opening with a tax number asks the registered-taxpayer
    /// question.
    bool taxpayerCheck = true;
    /// Whether the archive keeps the document beside its package.
    bool archiveKeepsXml = false;
    /// Whether the identifier stored on the document is the one the service
    /// returns rather than the document's UUID.
    bool serviceIdentifier = false;

    /// The texts that differ; the warnings follow the document's key.
    struct Texts
    {
        QString listButton{};
        QString sendButton{};
        /// The list of sent documents and of received ones; blank: no button.
        QString outgoingButton{};
        QString incomingButton{};
        bool taxpayersButton = true;
        bool listDesignButton = true;
        QString noAccount{};
        QString numberQuestion{};
        QString designGiven{};
        QString sendQuestion{};
        QString loggedSent{};
        QString sent{};
        QString notSent{};
        QString sendFailed{};
        QString sentBefore{};
        QString sendAgain{};
        QString beingSent{};
        QString sentNotRecorded{};
        /// The last verdict that lets a sent document go again.
        QString rejected{};
    } texts;

    /// "e-Fatura" (`Tfefatura`): sales invoices marked `EFATKES` "1".
    static const SendKind &invoices();
    /// "e-İrsaliye" (`Tfeirsaliye`): sales waybills marked `EIRSKES` "1".
    static const SendKind &waybills();
};

} // namespace vexa::edocuments

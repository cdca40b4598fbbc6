#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

namespace vexa::messaging {

/// The operations of the POSTAGUVERCINI gateway's client library, the
/// object through which that gateway is driven: a session (Start … End)
/// gathers calls, and after End the library tells whether an error
/// occurred and what the calls gave. Names are the library's.
class PostaGuverciniGate
{
public:
    virtual ~PostaGuverciniGate();

    virtual void Start(const QString &user, const QString &password) = 0;
    virtual void End() = 0;
    /// One message; `sendTime` is the scheduled date-time, or the integer 0
    /// for at once.
    virtual void SMSInsert(const QString &number, const QString &text, const QVariant &sendTime) = 0;
    virtual void CreditBalance() = 0;
    virtual void IdentityCheck() = 0;
    virtual void SmsStatus(const QString &identifier) = 0;

    /// The error of the last session, 0 when none.
    virtual int ErrorOccurred() = 0;
    virtual QString ErrorString(int error) = 0;
    /// The identifier the `index`th SMSInsert was given.
    virtual QString ResultOfInsert(int index) = 0;
    virtual double ResultOfBalance() = 0;
    virtual QString ResultOfIdentity() = 0;
    /// How many states SmsStatus gave (the library's ResultOfStatus(-1, …)).
    virtual int ResultOfStatusCount() = 0;
    /// One state: the identifier and its state text ("400|…").
    virtual std::pair<QString, QString> ResultOfStatus(int index) = 0;
};

/// Where the POSTAGUVERCINI library comes from, a part of the application's
/// registry. The library exists only for another platform, so nothing
/// registers one here and the gateway answers "Sms sunucusuna bağlantı
/// sağlanamadı"; an installation that has a client with these operations
/// registers its factory.
class PostaGuverciniLibrary
{
public:
    using Factory = std::function<std::unique_ptr<PostaGuverciniGate>()>;

    void setFactory(Factory factory) { m_factory = std::move(factory); }
    /// A new object of the library; nullptr when there is none.
    std::unique_ptr<PostaGuverciniGate> create() const { return m_factory ? m_factory() : nullptr; }

private:
    Factory m_factory;
};

} // namespace vexa::messaging

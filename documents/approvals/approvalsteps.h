#pragma once

#include <QList>
#include <QString>
#include <utility>

/// The step codes of an approval chain (KAYITONAY.ONAYKOD) and what the
/// approval pages show for each. A pending step waits for its addressee
/// (PKODU, or any finance user for "FB"); a finished one records what its
/// PKODU did.
namespace vexa::documents::steps {

using namespace Qt::StringLiterals;

inline const QString Created = u"Y"_s;          ///< the document was created
inline const QString Pending = u"-"_s;          ///< awaiting approval by PKODU
inline const QString Approved = u"O"_s;         ///< approved (or forwarded)
inline const QString FinanceApproved = u"F"_s;  ///< approved by a finance user
inline const QString FinancePending = u"FB"_s;  ///< awaiting any finance user
inline const QString Rejected = u"R"_s;         ///< rejected; the note holds why
inline const QString TakenBack = u"V"_s;        ///< a step taken back; the note holds why
inline const QString PrintPending = u"BB"_s;
inline const QString Printed = u"B"_s;
inline const QString SendPending = u"GB"_s;
inline const QString Sent = u"G"_s;
inline const QString OrderPending = u"SB"_s;
inline const QString Ordered = u"S"_s;

/// The codes and their texts, in the table's order.
const QList<std::pair<QString, QString>> &texts();
/// The text of a code; empty for a code outside the table (a revision's
/// empty one).
QString textOf(const QString &code);
/// Whether the code is a pending step ("-", "FB", "BB", "GB", "SB").
bool isPending(const QString &code);

} // namespace vexa::documents::steps

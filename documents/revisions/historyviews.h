#pragma once

namespace vexa::framework {
class LogViewExtensions;
}

namespace vexa::documents {

/// What the history viewer shows of the documents' histories: the lookup
/// fields, pages and line rules of a quotation's, a waybill's, an account
/// movement's and a bank movement's history rows, and the two actions on a
/// quotation's revisions (copy into a new quotation, put back in place of
/// the quotation).
void registerHistoryViews(framework::LogViewExtensions &extensions);

} // namespace vexa::documents

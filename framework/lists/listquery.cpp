/*
 * Opens a list's dataset only after its SQL has been tokenized and found to be a single SELECT;
 * other text throws before anything reaches the database.
 */
#include "framework/lists/listquery.h"

#include "core/dictionary/designstatement.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqllexer.h"
#include "platform/usererror.h"

namespace vexa::framework {

namespace {

bool isSingleSelect(const QString &sql)
{
    const platform::SqlTokens tokens = platform::tokenizeSql(sql);
    bool first = true;
    for (const platform::SqlToken &t : tokens) {
        // A semicolon is refused wherever it stands, even at the very end.
        if (t.unterminated || t.kind == platform::SqlToken::Kind::Comment
            || t.kind == platform::SqlToken::Kind::Semicolon)
            return false;
        if (t.kind == platform::SqlToken::Kind::Space)
            continue;
        if (first && !t.isWord(sql, QLatin1StringView("SELECT")))
            return false;
        first = false;
    }
    // Still true when the text was empty or held only spaces, which is refused as well.
    return !first;
}

} // namespace

void openListQuery(platform::QueryDataset &dataset)
{
    if (!isSingleSelect(dataset.sql()))
        throw platform::UserError(QStringLiteral("Liste sorgusu tek bir SELECT olmalıdır"));
    // Has to precede open(), so that the read-only scope and time limit apply to this query.
    dataset.setReadOnlyScope(core::DesignStatementTimeLimit);
    dataset.open();
}

} // namespace vexa::framework

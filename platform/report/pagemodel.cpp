/*
 * Derives plain text from a placed text's lines, and from a whole model the copy that goes to
 * paper.
 */
#include "platform/report/pagemodel.h"

#include <QStringList>
#include <algorithm>

namespace vexa::platform::report {

QString PlacedText::text() const
{
    QStringList parts;
    parts.reserve(qsizetype(lines.size()));
    for (const TextLine &line : lines)
        parts << line.text;
    return parts.join(QLatin1Char('\n'));
}

PageModel paperPages(const PageModel &model)
{
    // Works on a copy, so the caller's model keeps its screen-only texts; a page left without
    // texts still counts as a page.
    PageModel paper = model;
    for (Page &page : paper.pages)
        page.texts.erase(std::remove_if(page.texts.begin(), page.texts.end(),
                                        [](const PlacedText &text) { return !text.printable; }),
                         page.texts.end());
    return paper;
}

} // namespace vexa::platform::report

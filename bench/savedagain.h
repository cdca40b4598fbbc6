#pragma once

// The runs of a stored document saved again through its headless editor,
// shared by the document-save benchmarks.

#include "bench/benchmain.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

namespace vexa::bench {

/// Each run puts the stored document's header into edit (its lock taken),
/// writes run `change` into the header's ACIKLAMA and, with `noChange`
/// held, the first line's, all untimed, then times `save`. A refused save
/// ends the runs with an error; returns whether every run saved.
inline bool saveAgain(benchmark::State &state, platform::Dataset &header, platform::Dataset &lines, bool &noChange,
                      int &change, const std::function<void()> &save)
{
    for (auto _ : state) {
        bench::pauseTiming(state);
        header.edit();
        header.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Kayıt %1").arg(++change));
        noChange = true;
        lines.first();
        lines.edit();
        lines.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Düzeltildi %1").arg(change));
        lines.post();
        noChange = false;
        bench::resumeTiming(state);
        try {
            save();
        } catch (const platform::Abort &) {
            state.SkipWithError("the save was refused");
            return false;
        }
    }
    return true;
}

} // namespace vexa::bench

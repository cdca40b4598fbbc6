/*
 * A thin variant of Tfmastdet2i that fixes the button sender to View and hands an in-memory master
 * on to the base unchanged.
 */
#include "framework/forms/tfbaseformdbmd2.h"

namespace vexa::framework {

TfBaseFormDBMD2::TfBaseFormDBMD2(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent, ButtonSender::View)
{
    setObjectName(QStringLiteral("fBaseFormDBMD2"));
}

TfBaseFormDBMD2::~TfBaseFormDBMD2() = default;

void TfBaseFormDBMD2::setMaster(platform::MemoryDataset &master, const QString &componentName)
{
    Tfmastdet2i::setMaster(master, componentName);
}

} // namespace vexa::framework

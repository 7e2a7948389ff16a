/*
 * Logs every address requested, then refuses it while refusal holds text.
 */
#include "fakewebview.h"

#include "platform/apperror.h"

void FakeWebView::navigate(const QString &address)
{
    navigated.append(address);
    if (!refusal.isEmpty())
        throw AppError(refusal);
}

#pragma once

#include <QString>

// An address as it may be shown to the user (title, tool tips, messages):
// the user name and password that a protected station page needs are left
// out, whatever else the address holds. Stored settings keep the address as
// typed; only what is shown passes through here. A file path comes back as
// it is.
QString addressForDisplay(const QString &address);

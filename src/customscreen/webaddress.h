#pragma once

#include <QString>

// What the web panel opens for an address as the menus and the settings
// hold it: the file URL of an existing file, the blank page for an empty
// address, and otherwise the address as a browser reads one typed by hand
// ("www.example.com" is a web site). An address that gives no valid URL
// raises AppError saying so; nothing is to be opened then.
QString webPanelTarget(const QString &address);

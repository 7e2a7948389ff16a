#pragma once

#include <QString>

// What a web view opens for an address as the menus, the bookmarks and the
// settings hold it; the browser window and the custom screen's web panel
// both read addresses this way. An existing file gives its file URL, an
// empty address the blank page; anything else is read as a browser reads an
// address typed by hand ("www.example.com" and "192.168.1.20/cam.jpg" are
// web addresses, not files in the working folder). Only http, https and
// file addresses and the blank page are opened: an address of any other
// scheme, or one that gives no valid URL, raises AppError saying so.
QString webPanelTarget(const QString &address);


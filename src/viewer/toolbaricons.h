#pragma once

#include <QIcon>

// The tool bar's pictures, drawn rather than shipped so they stay crisp at
// any scale: 0 settings, 1 web cam, 2 graphs, 3 lightning, 4 image viewer,
// 5 web browser, 6 custom screen.
QIcon toolBarIcon(int picture);

// The program's own icon: a round dial with its needle.
QIcon applicationIcon();

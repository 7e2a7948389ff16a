#pragma once

class QWidget;

// Our windows are drawn in one style of their own, whatever style the
// desktop names. A desktop style may paint button faces, tabs and frames in
// its own colours, whatever the palette says (a dark style's dark grey under
// the design's black captions), so keeping the design palette alone does not
// keep the design look. The window and every control in it, those made
// later included, take the style; windows it opens (dialogs, menus) do not,
// and keep the desktop's style. Call once, after the form is set up.
void useDesignStyle(QWidget *window);

// The style our windows are drawn in.
class QStyle;
QStyle *designStyle();

#ifndef SCHRIFTEN_H
#define SCHRIFTEN_H

// The forms name the fonts of the original desktop ("Arial", "Courier New",
// "Courier", "MS Shell Dlg 2") at its 8 pt dialog size. Here they are mapped
// to metric-compatible free fonts so texts fit their widgets.
class Schriften
{
public:
    static void Einrichten();
};

#endif

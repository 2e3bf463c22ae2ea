/*
 * Builds the function-key pad and turns its buttons and the keys typed on it into code texts.
 * Einreihen appends each text as one Befehl to the Befehle list of VykDatenInstanz. Buttons reach
 * their slots through a table in the constructor, and keys reach keyPressEvent because no button
 * takes focus. Most paths meet in Senden, which looks up the text with FunktionstastenText. The
 * exceptions are F11 alone, which closes the pad, and the fixed texts for some Ctrl letters, the
 * navigation keys and the question mark.
 */
#include "VykAnzeigen.h"

#include "seams/Hauptfenster.h"
#include "state/VykDaten.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {

// The PC keyboard's extended key codes of F1..F10 alone, with Shift and with
// Ctrl. F11 and F12 have no keys of their own in the control program: they
// send the F10 codes.
const int Codes[3][10] = {
    {59, 60, 61, 62, 63, 64, 65, 66, 67, 68},
    {84, 85, 86, 87, 88, 89, 90, 91, 92, 93},
    {94, 95, 96, 97, 98, 99, 100, 101, 102, 103},
};

} // namespace

// Puts the pad at the fixed position (10, 455) and connects the 31 buttons listed below: F1 to F11
// alone, and F1 to F10 with Shift and with Ctrl.
VykAnzeigen::VykAnzeigen(QWidget* parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    move(10, 455);

    using Slot = void (VykAnzeigen::*)();
    // Each entry pairs a button with the slot its clicked signal goes to, and the loop connects
    // them in one pass, so a new button needs only a new entry here.
    const struct {
        QPushButton* knopf;
        Slot slot;
    } knoepfe[] = {
        {ui.pushButtonF1, &VykAnzeigen::SlotF1},           {ui.pushButtonF2, &VykAnzeigen::SlotF2},
        {ui.pushButtonF3, &VykAnzeigen::SlotF3},           {ui.pushButtonF4, &VykAnzeigen::SlotF4},
        {ui.pushButtonF5, &VykAnzeigen::SlotF5},           {ui.pushButtonF6, &VykAnzeigen::SlotF6},
        {ui.pushButtonF7, &VykAnzeigen::SlotF7},           {ui.pushButtonF8, &VykAnzeigen::SlotF8},
        {ui.pushButtonF9, &VykAnzeigen::SlotF9},           {ui.pushButtonF10, &VykAnzeigen::SlotF10},
        {ui.pushButtonF11, &VykAnzeigen::SlotF11},
        {ui.pushButtonShiftF1, &VykAnzeigen::SlotShiftF1}, {ui.pushButtonShiftF2, &VykAnzeigen::SlotShiftF2},
        {ui.pushButtonShiftF3, &VykAnzeigen::SlotShiftF3}, {ui.pushButtonShiftF4, &VykAnzeigen::SlotShiftF4},
        {ui.pushButtonShiftF5, &VykAnzeigen::SlotShiftF5}, {ui.pushButtonShiftF6, &VykAnzeigen::SlotShiftF6},
        {ui.pushButtonShiftF7, &VykAnzeigen::SlotShiftF7}, {ui.pushButtonShiftF8, &VykAnzeigen::SlotShiftF8},
        {ui.pushButtonShiftF9, &VykAnzeigen::SlotShiftF9}, {ui.pushButtonShiftF10, &VykAnzeigen::SlotShiftF10},
        {ui.pushButtonCtrlF1, &VykAnzeigen::SlotCtrlF1},   {ui.pushButtonCtrlF2, &VykAnzeigen::SlotCtrlF2},
        {ui.pushButtonCtrlF3, &VykAnzeigen::SlotCtrlF3},   {ui.pushButtonCtrlF4, &VykAnzeigen::SlotCtrlF4},
        {ui.pushButtonCtrlF5, &VykAnzeigen::SlotCtrlF5},   {ui.pushButtonCtrlF6, &VykAnzeigen::SlotCtrlF6},
        {ui.pushButtonCtrlF7, &VykAnzeigen::SlotCtrlF7},   {ui.pushButtonCtrlF8, &VykAnzeigen::SlotCtrlF8},
        {ui.pushButtonCtrlF9, &VykAnzeigen::SlotCtrlF9},   {ui.pushButtonCtrlF10, &VykAnzeigen::SlotCtrlF10},
    };
    for (const auto& k : knoepfe)
        connect(k.knopf, &QPushButton::clicked, this, k.slot);

    // A focused button would take Space and Return as a click and send its
    // key: every key goes to the pad's own handler, the buttons take the mouse.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFocusPolicy(Qt::NoFocus);
}

// Example: Shift+F3 gives row 1 and k 3, so Codes[1][2] = 86 and the text "^86". std::min clamps
// 11 and 12 to 10, so Ctrl+F12 gives "^103", the same as Ctrl+F10. A row outside 0..2 or a k
// outside 1..12 gives an empty text.
QString VykAnzeigen::FunktionstastenText(int reihe, int k)
{
    if (reihe < 0 || reihe > 2 || k < 1 || k > 12)
        return QString();
    // F11 alone has no code text because it closes the pad (see SlotF11).
    if (reihe == 0 && k == 11)
        return QString();
    return QStringLiteral("^%1").arg(Codes[reihe][std::min(k, 10) - 1]);
}

// Static, because the queue lives in VykDatenInstanz rather than in the pad; the second Befehl
// argument is 0 for every text queued here.
void VykAnzeigen::Einreihen(const QString& text)
{
    VykDatenInstanz->Befehle.append(Befehl(text, 0));
}

void VykAnzeigen::Senden(int reihe, int k)
{
    Einreihen(FunktionstastenText(reihe, k));
}

// Replaces the dialog's own keys entirely: Escape does not close the pad.
void VykAnzeigen::keyPressEvent(QKeyEvent* e)
{
    const int taste = e->key();
    const bool fTaste = taste >= Qt::Key_F1 && taste <= Qt::Key_F12;
    // Only used when fTaste holds. Qt's F1..F12 key codes are consecutive, so F1 gives 1 and F12
    // gives 12.
    const int k = taste - Qt::Key_F1 + 1;
    // Keypad keys carry KeypadModifier, and masking it lets keypad Home, End, PageUp and PageDown
    // match the cases below. Any other combination, such as Ctrl+Shift or Alt, matches neither
    // test and falls to the last branch.
    const Qt::KeyboardModifiers mod = e->modifiers() & ~Qt::KeypadModifier;

    // With Shift, anything but a function key queues nothing.
    if (mod == Qt::ShiftModifier) {
        if (fTaste)
            Senden(1, k);
    } else if (mod == Qt::ControlModifier) {
        if (fTaste) {
            Senden(2, k);
        } else {
            // Ctrl with one of these six letters queues a fixed code text; every other Ctrl letter
            // is ignored.
            switch (taste) {
            case Qt::Key_B: Einreihen(QStringLiteral("^2")); break;
            case Qt::Key_F: Einreihen(QStringLiteral("^6")); break;
            case Qt::Key_R: Einreihen(QStringLiteral("^18")); break;
            case Qt::Key_S: Einreihen(QStringLiteral("^19")); break;
            case Qt::Key_V: Einreihen(QStringLiteral("^22")); break;
            case Qt::Key_W: Einreihen(QStringLiteral("^23")); break;
            default: break;
            }
        }
    } else {
        switch (taste) {
        case Qt::Key_Home: Einreihen(QStringLiteral("^71")); break;
        case Qt::Key_End: Einreihen(QStringLiteral("^79")); break;
        case Qt::Key_PageUp: Einreihen(QStringLiteral("^73")); break;
        case Qt::Key_PageDown: Einreihen(QStringLiteral("^81")); break;
        // Either key code queues the same question-mark text.
        case Qt::Key_Question:
        case Qt::Key_ssharp: Einreihen(QStringLiteral("?")); break;
        // This case must come before default, or F11 would reach Senden(0, 11), whose text is
        // empty.
        case Qt::Key_F11: SlotF11(); break;
        default:
            if (fTaste)
                Senden(0, k);
            break;
        }
    }
    // Runs after every key, handled or not, but only when a main window instance exists.
    if (Hauptfenster::Instanz)
        Hauptfenster::Instanz->FokusGeneralNothalt();
}

void VykAnzeigen::SlotF1() { Senden(0, 1); }
void VykAnzeigen::SlotF2() { Senden(0, 2); }
void VykAnzeigen::SlotF3() { Senden(0, 3); }
void VykAnzeigen::SlotF4() { Senden(0, 4); }
void VykAnzeigen::SlotF5() { Senden(0, 5); }
void VykAnzeigen::SlotF6() { Senden(0, 6); }
void VykAnzeigen::SlotF7() { Senden(0, 7); }
void VykAnzeigen::SlotF8() { Senden(0, 8); }
void VykAnzeigen::SlotF9() { Senden(0, 9); }
void VykAnzeigen::SlotF10() { Senden(0, 10); }
// The F11 button and the F11 key both close the pad instead of sending a code.
void VykAnzeigen::SlotF11() { close(); }
// F12 sends "^68", the F10 code, through the clamp in FunktionstastenText.
void VykAnzeigen::SlotF12() { Senden(0, 12); }
void VykAnzeigen::SlotShiftF1() { Senden(1, 1); }
void VykAnzeigen::SlotShiftF2() { Senden(1, 2); }
void VykAnzeigen::SlotShiftF3() { Senden(1, 3); }
void VykAnzeigen::SlotShiftF4() { Senden(1, 4); }
void VykAnzeigen::SlotShiftF5() { Senden(1, 5); }
void VykAnzeigen::SlotShiftF6() { Senden(1, 6); }
void VykAnzeigen::SlotShiftF7() { Senden(1, 7); }
void VykAnzeigen::SlotShiftF8() { Senden(1, 8); }
void VykAnzeigen::SlotShiftF9() { Senden(1, 9); }
void VykAnzeigen::SlotShiftF10() { Senden(1, 10); }
// Shift+F11 sends the Shift+F10 code "^93".
void VykAnzeigen::SlotShiftF11() { Senden(1, 11); }
void VykAnzeigen::SlotShiftF12() { Senden(1, 12); }
void VykAnzeigen::SlotCtrlF1() { Senden(2, 1); }
void VykAnzeigen::SlotCtrlF2() { Senden(2, 2); }
void VykAnzeigen::SlotCtrlF3() { Senden(2, 3); }
void VykAnzeigen::SlotCtrlF4() { Senden(2, 4); }
void VykAnzeigen::SlotCtrlF5() { Senden(2, 5); }
void VykAnzeigen::SlotCtrlF6() { Senden(2, 6); }
void VykAnzeigen::SlotCtrlF7() { Senden(2, 7); }
void VykAnzeigen::SlotCtrlF8() { Senden(2, 8); }
void VykAnzeigen::SlotCtrlF9() { Senden(2, 9); }
void VykAnzeigen::SlotCtrlF10() { Senden(2, 10); }
// Ctrl+F11 and Ctrl+F12 both send "^103", the Ctrl+F10 code.
void VykAnzeigen::SlotCtrlF11() { Senden(2, 11); }
void VykAnzeigen::SlotCtrlF12() { Senden(2, 12); }

#ifndef VYKANZEIGEN_H
#define VYKANZEIGEN_H

#include "ui_VykAnzeigen.h"

#include <QDialog>
#include <QString>

class QKeyEvent;

// The function-key pad: one button per function key of the control
// program's keyboard, alone, with Shift and with Ctrl. A button or a key on
// the pad queues the key's code text for the control program.
class VykAnzeigen : public QDialog
{
    Q_OBJECT
public:
    explicit VykAnzeigen(QWidget* parent = nullptr);

    // The code text of function key k (1..12) in a row (0 alone, 1 Shift,
    // 2 Ctrl); empty for the key that closes the pad.
    static QString FunktionstastenText(int reihe, int k);

    Ui::VykAnzeigen ui;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void SlotF1();
    void SlotF2();
    void SlotF3();
    void SlotF4();
    void SlotF5();
    void SlotF6();
    void SlotF7();
    void SlotF8();
    void SlotF9();
    void SlotF10();
    void SlotF11();
    void SlotF12();
    void SlotShiftF1();
    void SlotShiftF2();
    void SlotShiftF3();
    void SlotShiftF4();
    void SlotShiftF5();
    void SlotShiftF6();
    void SlotShiftF7();
    void SlotShiftF8();
    void SlotShiftF9();
    void SlotShiftF10();
    void SlotShiftF11();
    void SlotShiftF12();
    void SlotCtrlF1();
    void SlotCtrlF2();
    void SlotCtrlF3();
    void SlotCtrlF4();
    void SlotCtrlF5();
    void SlotCtrlF6();
    void SlotCtrlF7();
    void SlotCtrlF8();
    void SlotCtrlF9();
    void SlotCtrlF10();
    void SlotCtrlF11();
    void SlotCtrlF12();

private:
    void Senden(int reihe, int k);
    static void Einreihen(const QString& text);
};

#endif

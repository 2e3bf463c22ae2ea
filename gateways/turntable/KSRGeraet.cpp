/*
 * Owns the turntable's serial link, its state machine and three timers that drive them. The
 * constructor creates the timers stopped, and Starten starts them all. The link is created first
 * because the machine is built on it, and the destructor removes the machine before the link. The
 * time-out slot is connected to no timer here.
 */
#include "KSRGeraet.h"

#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"

#include <QTimer>

KSRGeraet::KSRGeraet(QObject* parent)
    : QObject(parent), Link(new KSRVerbindung()), Maschine(new KSRStadeMaschine(*Link))
{
    // The link connects at program start without a click.
    Maschine->KSRStade = KSRStadeMaschine::SetupUsb;
    struct Zeile {
        int nr;
        int intervall;
        void (KSRGeraet::*slot)();
    };
    // Each row gives a timer number, its interval in ms and its slot. Each timer is stored under
    // its own number.
    const Zeile zeilen[] = {
        {T_Ablauf, 200, &KSRGeraet::TimerSlotKSRAblauf},
        {T_Stade, 200, &KSRGeraet::TimerSlotKSRStade},
        {T_PruefeStartDrehen, 1000, &KSRGeraet::TimerKSRStadePruefeStartDrehen},
    };
    for (const Zeile& z : zeilen) {
        auto* t = new QTimer(this);
        t->setInterval(z.intervall);
        connect(t, &QTimer::timeout, this, z.slot);
        mTimer[z.nr] = t;
    }
}

KSRGeraet::~KSRGeraet()
{
    delete Maschine;
    delete Link;
}

void KSRGeraet::Starten()
{
    for (QTimer* t : mTimer)
        t->start();
}

void KSRGeraet::Anhalten()
{
    for (QTimer* t : mTimer)
        t->stop();
}

QTimer* KSRGeraet::Timer(int nr) const
{
    // A number out of range gives null.
    return (nr >= 0 && nr < T_Anzahl) ? mTimer[nr] : nullptr;
}

void KSRGeraet::TimerSlotKSRAblauf()
{
    Link->TimerSlotKSRAblauf();
}

void KSRGeraet::TimerSlotKSRStade()
{
    Maschine->TimerSlotKSRStade();
}

void KSRGeraet::TimerKSRStadePruefeStartDrehen()
{
    Maschine->TimerKSRStadePruefeStartDrehen();
}

void KSRGeraet::TimerSlotKSRTimeOut()
{
    Maschine->TimerSlotKSRTimeOut();
}

/*
 * Owns a thread whose anchor object runs every call on the simulator, so the simulator is made,
 * used and destroyed in that thread. Each call blocks until it has run there.
 */
#include "VykProgrammFaden.h"

#include "SimVykProgramm.h"

VykProgrammFaden::VykProgrammFaden(const QString& pfad)
{
    mFaden.start();
    mAnker.moveToThread(&mFaden);
    QMetaObject::invokeMethod(&mAnker, [this, pfad] {
        int ergebnis = 0;
        mSim = SimVykProgramm::AufGeraet(pfad, ergebnis);
        if (mSim) {
            mSim->Status = 0x80;
            mSim->Starten(20, 300);
        }
    }, Qt::BlockingQueuedConnection);
}

VykProgrammFaden::~VykProgrammFaden()
{
    // The simulator is destroyed in its own thread before that thread's loop is stopped and
    // joined.
    QMetaObject::invokeMethod(&mAnker, [this] { mSim.reset(); }, Qt::BlockingQueuedConnection);
    mFaden.quit();
    mFaden.wait();
}

void VykProgrammFaden::Schweigen(bool still)
{
    QMetaObject::invokeMethod(&mAnker, [this, still] { mSim->Schweigen(still); }, Qt::BlockingQueuedConnection);
}

#ifndef NEUBEGINN_H
#define NEUBEGINN_H

#include "DateiStand.h"

#include <QString>

class TestUmgebung;

// What a window shared by several cases needs to start each case over: the
// files below the test's folder as they were when the window was built, and
// none of the answers, boxes or choosers of the case before.
class Neubeginn
{
public:
    void Merken(const QString& wurzel);
    void Zuruecksetzen(TestUmgebung& u) const;

private:
    DateiStand mStand;
};

#endif

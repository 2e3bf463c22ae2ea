/*
 * Chooses between the real clocks and a frozen test time. While test time is on, the monotonic
 * milliseconds and the calendar time come from file-scope values that TestzeitVorstellen moves
 * together.
 */
#include "seams/Uhr.h"

#include <QElapsedTimer>

namespace {
bool testzeit = false;
QDateTime testJetzt;
qint64 testMs = 0;

// The timer starts on first use, so the scale counts from the first call.
QElapsedTimer& monoton()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}
}

qint64 Uhr::Millisekunden()
{
    if (testzeit)
        return testMs;
    return monoton().elapsed();
}

qint64 Uhr::Sekunden()
{
    return Jetzt().toSecsSinceEpoch();
}

QDateTime Uhr::Jetzt()
{
    if (testzeit)
        return testJetzt;
    return QDateTime::currentDateTime();
}

void Uhr::TestzeitSetzen(const QDateTime& jetzt)
{
    testzeit = true;
    testJetzt = jetzt;
    testMs = 1000000;
}

void Uhr::TestzeitVorstellen(qint64 ms)
{
    if (!testzeit)
        TestzeitSetzen(QDateTime::currentDateTime());
    testMs += ms;
    testJetzt = testJetzt.addMSecs(ms);
}

void Uhr::TestzeitAus()
{
    testzeit = false;
}

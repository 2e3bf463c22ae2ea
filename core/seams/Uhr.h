#ifndef UHR_H
#define UHR_H

#include <QDateTime>
#include <QtGlobal>

// The program's clock. Everything that ages entries or times out on wall time
// asks here, so tests can move time forward instead of sleeping.
class Uhr
{
public:
    // Milliseconds on a monotonic scale (only differences are meaningful).
    static qint64 Millisekunden();
    // Calendar time in whole seconds (the C library's time()).
    static qint64 Sekunden();
    // Local date and time.
    static QDateTime Jetzt();

    // Test control: freeze the clock at a given point and move it by hand.
    static void TestzeitSetzen(const QDateTime& jetzt);
    static void TestzeitVorstellen(qint64 ms);
    static void TestzeitAus();
};

#endif

/*
 * Helpers the benchmarks share: thread CPU time, the run length from the environment, the single
 * application object, and a wait that keeps the event loop running.
 */
#include "BenchStuetze.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <ctime>

namespace BenchStuetze {

double ThreadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int Dauer(const char* variable, int vorgabe)
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue(variable, &ok);
    // A value of zero, a negative number, or text that is not a number falls back to vorgabe.
    return ok && ms > 0 ? ms : vorgabe;
}

QApplication& App(const char* name)
{
    static int argc = 1;
    // The application keeps argv for its lifetime, which is the program's.
    static QByteArray programm(name);
    static char* argv[] = {programm.data(), nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool Warten(const std::function<bool()>& fertig, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (uhr.elapsed() > ms)
            return false;
        // Each round handles events for up to 20 ms and then sleeps 5 ms, so the timeout can be
        // passed by about that much.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace BenchStuetze

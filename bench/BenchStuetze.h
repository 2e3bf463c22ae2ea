#ifndef BENCHSTUETZE_H
#define BENCHSTUETZE_H

#include <functional>

class QApplication;

// What the benchmarks that run the program's event loop share.
namespace BenchStuetze {

// CPU time of the calling thread so far, in ms.
double ThreadCpuMs();

// How long a run lasts, in ms: the environment variable `variable` when it
// holds a positive number, else `vorgabe`.
int Dauer(const char* variable, int vorgabe);

// The one application object of the program, made on the first call with
// `name` as the program's name; later calls return it as it is.
QApplication& App(const char* name);

// Runs the window thread's events until `fertig` holds, at most `ms`;
// whether it came to hold.
bool Warten(const std::function<bool()>& fertig, int ms);

} // namespace BenchStuetze

#endif

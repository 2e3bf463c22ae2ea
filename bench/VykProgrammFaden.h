#ifndef VYKPROGRAMMFADEN_H
#define VYKPROGRAMMFADEN_H

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class SimVykProgramm;

// The simulated control program on a serial device, in a thread of its own:
// its answers do not wait for the window's thread, and its work is not
// counted as the window thread's. It announces its status often enough to
// keep the link up.
class VykProgrammFaden
{
public:
    explicit VykProgrammFaden(const QString& pfad);
    ~VykProgrammFaden();
    VykProgrammFaden(const VykProgrammFaden&) = delete;
    VykProgrammFaden& operator=(const VykProgrammFaden&) = delete;

    // Whether the device opened.
    bool Bereit() const { return mSim != nullptr; }
    // Silent, it sends nothing: no frames pile up while the program's
    // timers are stopped, to be worked off when they run again.
    void Schweigen(bool still);

private:
    QThread mFaden;
    QObject mAnker;
    std::unique_ptr<SimVykProgramm> mSim;
};

#endif
